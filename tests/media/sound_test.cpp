/*
 * Drives the sound system through its slot table, from raw WAVE images up to effects that are
 * loaded from a style file and played by number. An effect reads its compressed record at the
 * stream's position, takes a slot for the decoded sound, and keeps the path and offset so that it
 * can rebuild a lost buffer. Most tests start from the fixture's 41 empty slots and look at the
 * result through the playing state and gains of a slot's copies. The placement rule is pure
 * arithmetic and is tested without a sound system.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "game/media/sound.h"
#include "sound_env.h"

using namespace sndtest;

namespace {

// One second of sound, long enough that a copy is still playing when a test asks right after
// starting it.
Bytes longTone() { return monoWave16(sine(48000, 1, 440, 48000)); }

TEST_F(SoundSystemTest, InitClampsTheSlotCount) {
  struct {
    int asked, made;
  } cases[] = {{5, 10}, {10, 10}, {41, 41}, {kGameEffectSlots, 82}, {1000, 1000}, {5000, 1000}, {-3, 10}};
  // Each round calls init again without a shutdown between, so init has to replace the table of
  // the round before. Requests below 10 give 10 slots and requests above 1000 give 1000.
  for (auto c : cases) {
    ASSERT_TRUE(sound.init(c.asked));
    EXPECT_EQ(sound.slotCount, c.made) << c.asked;
    EXPECT_EQ(sound.enabled, 1);
    EXPECT_EQ(sound.ready, 1);
    EXPECT_TRUE(sound.deviceRate() == 48000 || sound.deviceRate() == 44100);
    EXPECT_FALSE(sound.hasSynth()) << "made when music is first opened";
  }
  // TearDown calls shutdown once more after this, so a second call has to be harmless.
  sound.shutdown();
  EXPECT_EQ(sound.enabled, 0);
  EXPECT_EQ(sound.ready, 0);
  EXPECT_EQ(sound.slotCount, 0);
  Bytes wave = longTone();
  EXPECT_EQ(sound.loadEffect(wave.data(), wave.size()), -1) << "no table after shutdown";
  EXPECT_EQ(sound.playEffect(0, 100, 0), 1);
}

TEST_F(SoundSystemTest, FallsBackToTheDummyDriver) {
  sound.shutdown();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  bool ok = sound.init(41);
  // The variable is restored before the assertion on ok, because a failed ASSERT leaves the
  // function at once and later tests would inherit the bad driver name.
  if (old)
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(sound.silentDevice());
  // The silent device plays like any other.
  Bytes wave = longTone();
  int slot = sound.loadEffect(wave.data(), wave.size());
  ASSERT_GE(slot, 0);
  EXPECT_EQ(sound.playEffect(slot, 100, 0), 1);
  // The first play of a freshly loaded effect is heard on copy 1, not copy 0, which is why the
  // tests here ask for copy 1 after a single play.
  EXPECT_TRUE(sound.copyPlaying(slot, 1));
}

TEST_F(SoundSystemTest, SilentInitNeverTriesTheDefaultDriver) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  ::unsetenv("SDL_AUDIODRIVER");
  bool ok = sound.initSilent(5);
  // No else branch is needed: if the variable was not set before, it is still unset here.
  if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(sound.silentDevice());
  EXPECT_EQ(sound.slotCount, 10);
  EXPECT_EQ(sound.ready, 1);
}

TEST_F(SoundSystemTest, LoadAndPlayResults) {
  Bytes wave = longTone();
  int a = sound.loadEffect(wave.data(), wave.size());
  int b = sound.loadEffect(wave.data(), wave.size());
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  WaveLayout adpcm;
  adpcm.tag = 2;
  Bytes compressed = makeWave(adpcm, pcm16({1, 2, 3}));
  EXPECT_EQ(sound.loadEffect(compressed.data(), compressed.size()), -1);
  // Twenty bytes hold the 12-byte RIFF header and the 8-byte header of "fmt ", with none of the
  // format fields.
  EXPECT_EQ(sound.loadEffect(wave.data(), 20), -1) << "cut short";

  EXPECT_EQ(sound.playEffect(a, 100, 0), 1);
  EXPECT_TRUE(sound.copyPlaying(a, 1));
  EXPECT_EQ(sound.playEffect(5, 100, 0), 1) << "empty slot: nothing to do";
  EXPECT_EQ(sound.playEffect(41, 100, 0), 1);
  EXPECT_EQ(sound.playEffect(-1, 100, 0), 1);

  sound.releaseEffect(a);
  EXPECT_FALSE(sound.copyPlaying(a, 1));
  EXPECT_EQ(sound.loadEffect(wave.data(), wave.size()), a) << "lowest free slot again";

  // Four copies of one effect at once; the fifth play restarts copy 0.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(sound.playEffect(b, 100, 0), 1);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(sound.copyPlaying(b, c)) << c;
}

TEST_F(SoundSystemTest, FullTableRefusesTheLoad) {
  // The second init shrinks the table to the minimum of 10, so that ten loads fill it. A loaded
  // effect holds its slot without ever being played.
  ASSERT_TRUE(sound.init(10));
  Bytes wave = monoWave16({1, 2});
  for (int i = 0; i < 10; ++i) ASSERT_EQ(sound.loadEffect(wave.data(), wave.size()), i);
  EXPECT_EQ(sound.loadEffect(wave.data(), wave.size()), -1);
}

TEST_F(SoundSystemTest, EffectLoadsItsRecordAndRemembersWhereItLies) {
  // The record starts behind 37 filler bytes, so a load that ignored the stream's position, or an
  // offset counted from the record, would show up.
  uint64_t at = writeStyle("a.sty", makeRecord(longTone()));
  FileInStream in;
  ASSERT_TRUE(in.open((folder / "a.sty").string()));
  ASSERT_TRUE(in.seek(at));
  {
    EffectCl e;
    ASSERT_TRUE(e.load(in, (folder / "a.sty").string()));
    EXPECT_EQ(e.loaded, 1);
    EXPECT_EQ(e.slot, 0);
    EXPECT_EQ(e.fileOffset, at);
    e.play(100, 0);
    EXPECT_TRUE(sound.copyPlaying(0, 1));
    // Loading again gives the first slot back before taking one.
    ASSERT_TRUE(in.seek(at));
    ASSERT_TRUE(e.load(in, (folder / "a.sty").string()));
    // Slot 0 proves the order inside load: taking the new slot before releasing the old one would
    // have given 1.
    EXPECT_EQ(e.slot, 0);
  }
  Bytes wave = longTone();
  EXPECT_EQ(sound.loadEffect(wave.data(), wave.size()), 0) << "the destructor released the slot";
}

TEST_F(SoundSystemTest, BrokenRecordsLeaveTheEffectSilent) {
  Bytes good = makeRecord(longTone());
  // Overwrites four bytes in little-endian order. In a record the version is byte 0, C is bytes 1
  // to 4, U is bytes 5 to 8, and the zlib data starts at 9.
  auto patched = [&](size_t at, uint32_t v) {
    Bytes b = good;
    for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  WaveLayout adpcm;
  adpcm.tag = 2;
  // The last 10 bytes are gone while C still states the full length.
  Bytes truncated(good.begin(), good.end() - 10);
  // C and U are each tried just past their limits. With C equal to the whole record's size, it
  // claims 9 bytes more than follow the header. The true U is 96044, a 44-byte WAVE header and
  // 96000 bytes of samples, so 96045 is one too many.
  const struct {
    const char* what;
    Bytes record;
  } cases[] = {
      {"version 2", makeRecord(longTone(), 2)},
      {"C beyond the data", patched(1, static_cast<uint32_t>(good.size()))},
      {"C of 4 GiB", patched(1, 0xFFFFFFFF)},
      {"U too small", patched(5, 100)},
      {"U too large", patched(5, static_cast<uint32_t>(longTone().size() + 1))},
      {"U above the cap", patched(5, kMaxEffectBytes + 1)},
      {"truncated zlib data", truncated},
      {"not PCM", makeRecord(makeWave(adpcm, pcm16({1, 2, 3, 4})))},
      {"not a WAVE file", makeRecord({'h', 'e', 'l', 'l', 'o'})},
  };
  for (const auto& c : cases) {
    MemInStream in(c.record);
    EffectCl e;
    EXPECT_FALSE(e.load(in, "x.sty")) << c.what;
    EXPECT_EQ(e.loaded, 0) << c.what;
    EXPECT_EQ(e.slot, -1) << c.what;
    // Playing an effect without a slot must pass quietly, since slot is -1 here.
    e.play(100, 0);
  }
  EXPECT_EQ(sound.loadEffect(longTone().data(), longTone().size()), 0) << "no slot was kept";
}

TEST_F(SoundSystemTest, LostBufferIsRebuiltFromTheStyleAndPlayedInTheSameCall) {
  std::string style = (folder / "b.sty").string();
  uint64_t at = writeStyle("b.sty", makeRecord(longTone()));
  FileInStream in;
  ASSERT_TRUE(in.open(style));
  ASSERT_TRUE(in.seek(at));
  EffectCl e;
  ASSERT_TRUE(e.load(in, style));
  // With the stream closed, the rebuild below has to open the style again by its path and seek to
  // the remembered offset.
  in.close();
  int before = e.slot;

  sound.injectLostBuffer(e.slot);
  // Result 2 reports the lost buffer. playEffect does not repair it, so the e.play that follows
  // still finds it lost and does the rebuild itself.
  EXPECT_EQ(sound.playEffect(e.slot, 100, 0), 2);
  e.play(80, 0);
  EXPECT_EQ(e.loaded, 1);
  EXPECT_EQ(e.slot, before);
  EXPECT_TRUE(sound.copyPlaying(e.slot, 1)) << "played after the rebuild";
  EXPECT_EQ(sound.playEffect(e.slot, 100, 0), 1);

  // Without the style file the rebuild fails and the effect stays silent.
  std::filesystem::remove(style);
  sound.injectLostBuffer(e.slot);
  e.play(100, 0);
  EXPECT_EQ(e.loaded, 0);
  // The failed rebuild has also given up the slot, so the effect is in the same state as one that
  // never loaded.
  EXPECT_EQ(e.slot, -1);
  EXPECT_FALSE(e.reload());
}

TEST(EffectPlacement, DistanceRule) {
  // The view is 320 x 200, so its centre is (1160, 600). Volume drops by 1 for every full 24 px
  // beyond an edge, with the horizontal and vertical parts added: (1368, 476) is 48 px right and
  // 24 px above, which gives 100 - 2 - 1 = 97. Pan looks at x alone and jumps to 100 or -100 once
  // the object is more than 160 px from the centre. The extreme coordinates would overflow a
  // 32-bit subtraction.
  const Point view{1000, 500};
  const struct {
    const char* what;
    Point object;
    bool play;
    int volume, pan;
  } cases[] = {
      {"view centre", {1160, 600}, true, 100, 0},
      {"on the right edge", {1320, 600}, true, 100, 0},
      {"1 px beyond the right edge", {1321, 600}, true, 100, 100},
      {"160 px right of the centre, inside", {1320, 700}, true, 100, 0},
      {"161 px left of the centre", {999, 600}, true, 100, -100},
      {"160 px left of the centre", {1000, 600}, true, 100, 0},
      {"23 px left of the view", {977, 600}, true, 100, -100},
      {"24 px left of the view", {976, 600}, true, 99, -100},
      {"48 px above", {1160, 452}, true, 98, 0},
      {"48 px below", {1160, 748}, true, 98, 0},
      {"both parts add up", {1368, 476}, true, 97, 100},
      {"2399 px right", {1320 + 2399, 600}, true, 1, 100},
      {"2400 px right", {1320 + 2400, 600}, false, 0, 100},
      {"far below", {1160, 100000}, false, 0, 0},
      {"extreme coordinates", {-2147483647, 2147483647}, false, 0, -100},
  };
  for (const auto& c : cases) {
    EffectPlacement p = placeEffect(view, c.object);
    EXPECT_EQ(p.play, c.play) << c.what;
    // The volume is left unchecked for an object too far away to be played.
    if (c.play) {
      EXPECT_EQ(p.volume, c.volume) << c.what;
    }
    EXPECT_EQ(p.pan, c.pan) << c.what;
  }
}

TEST_F(SoundSystemTest, PlayingByNumberHonoursTheSettings) {
  std::string style = (folder / "c.sty").string();
  uint64_t at = writeStyle("c.sty", makeRecord(longTone()));
  FileInStream in;
  ASSERT_TRUE(in.open(style));
  ASSERT_TRUE(in.seek(at));
  EffectCl e;
  ASSERT_TRUE(e.load(in, style));
  EffectTable table{};
  table[12] = &e;
  const Point view{0, 0};
  // x = 1520 lies 1200 px beyond the right edge at 320, and 1200 / 24 takes 50 off the volume. y =
  // 100 is the centre line and takes nothing.
  const Point far{320 + 1200, 100};  // volume 50, panned right
  const float half = volumeGain(50);

  struct Case {
    const char* what;
    int soundOn, fadeEffects;
    void (*play)(const EffectTable&, const SystemVars&, Point, Point);
    bool heard;
    float left, right;
  };
  // Each step of pan lowers the opposite channel by 1 dB: pan 100 leaves 1e-5 of the left gain,
  // and pan -20 leaves 0.1 of the right. With fading off, volume and pan are ignored and both
  // gains are 1, even for a distant object.
  const Case cases[] = {
      {"at, fading", 1, 1, [](const EffectTable& t, const SystemVars& s, Point o, Point v) { playSoundAt(t, 12, o, v, s); },
       true, half * 1e-5f, half},
      {"at, no fading", 1, 0, [](const EffectTable& t, const SystemVars& s, Point o, Point v) { playSoundAt(t, 12, o, v, s); },
       true, 1, 1},
      {"at, too far", 1, 1, [](const EffectTable& t, const SystemVars& s, Point, Point v) { playSoundAt(t, 12, {5000, 0}, v, s); },
       false, 0, 0},
      {"given, fading", 1, 1, [](const EffectTable& t, const SystemVars& s, Point, Point) { playSound(t, 12, 50, -20, s); },
       true, half, half * 0.1f},
      {"given, no fading", 1, 0, [](const EffectTable& t, const SystemVars& s, Point, Point) { playSound(t, 12, 50, -20, s); },
       true, 1, 1},
      {"sound off", 0, 1, [](const EffectTable& t, const SystemVars& s, Point, Point) { playSound(t, 12, 100, 0, s); },
       false, 0, 0},
      {"sound off, at", 0, 0, [](const EffectTable& t, const SystemVars& s, Point o, Point v) { playSoundAt(t, 12, o, v, s); },
       false, 0, 0},
      {"number 41", 1, 1, [](const EffectTable& t, const SystemVars& s, Point, Point) { playSound(t, 41, 100, 0, s); },
       false, 0, 0},
      {"number -1", 1, 1, [](const EffectTable& t, const SystemVars& s, Point o, Point v) { playSoundAt(t, -1, o, v, s); },
       false, 0, 0},
      {"no effect with that number", 1, 1, [](const EffectTable& t, const SystemVars& s, Point, Point) { playSound(t, 13, 100, 0, s); },
       false, 0, 0},
  };
  for (const Case& c : cases) {
    // The comma expression seeks before load reads. Loading anew for every case drops the copies
    // still sounding from the case before, so copy 1 is again the first to play.
    ASSERT_TRUE(e.load((in.seek(at), in), style));
    sys->soundOn = c.soundOn;
    sys->fadeEffects = c.fadeEffects;
    c.play(table, *sys, far, view);
    EXPECT_EQ(sound.copyPlaying(e.slot, 1), c.heard) << c.what;
    if (!c.heard) continue;
    float l = 0, r = 0;
    ASSERT_TRUE(sound.copyGains(e.slot, 1, l, r));
    EXPECT_NEAR(l, c.left, 1e-6) << c.what;
    EXPECT_NEAR(r, c.right, 1e-6) << c.what;
  }
}

}  // namespace
