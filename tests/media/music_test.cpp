/*
 * Follows a piece of music from raw MIDI bytes to mixed output. Hand-built files go through the
 * MIDI check first, then the synthesiser is rendered directly, and last come pieces stored in
 * style files, whose tune is copied to a temporary file that the sound system opens. The sound
 * system has one music device and the pieces share one temporary file name, so opening a second
 * piece takes both from the first. The status numbers tested throughout are 0 closed, 1 open but
 * not playing, 2 playing, 3 ended and 4 nothing assigned.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "game/data/style.h"
#include "format/midifile.h"
#include "game/media/music.h"
#include "platform/audio/midisynth.h"
#include "sound_env.h"

using namespace sndtest;
namespace fs = std::filesystem;

namespace {

// ---- The MIDI file check ----------------------------------------------------

Bytes tuneWith(const Bytes& track, uint16_t format = 0, uint16_t tracks = 1, uint16_t division = 96) {
  // The header fields are written as given and exactly one track chunk follows, whatever the track
  // count says. The refusal cases use this to make headers that disagree with the contents.
  Bytes f = midiHeader(format, tracks, division);
  appendChunk(f, "MTrk", track);
  return f;
}

// Key 60 goes on at delta 0 and off 0x60 = 96 ticks later, one quarter note at the default
// division. There is no end-of-track event; withEnd adds it where a case wants one.
Bytes note() { return {0x00, 0x90, 60, 0x7F, 0x60, 0x80, 60, 0x40}; }

Bytes withEnd(Bytes t) {
  endOfTrack(t);
  return t;
}

Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(MidiCheck, AcceptsWhatThePlayerPlays) {
  Bytes twoTracks = midiHeader(1, 2, 480);
  appendChunk(twoTracks, "MTrk", melodyTrack({60, 62}));
  appendChunk(twoTracks, "MTrk", melodyTrack({64, 65}));
  Bytes format2 = twoTracks;
  // Bytes 8 and 9 of the file hold the format, high byte first, so this changes format 1 to 2 and
  // leaves the two tracks as they are.
  format2[9] = 2;
  Bytes trailing = makeTune();
  appendChunk(trailing, "XFIH", {1, 2, 3});
  Bytes many = midiHeader(1, kMaxMidiTracks, 96);
  for (int i = 0; i < kMaxMidiTracks; ++i) appendChunk(many, "MTrk", withEnd({}));
  // The running status cases leave out the second status byte: after 0x90, 60, 0x7F the pair 60,
  // 0x00 is read as another note-on, and velocity 0 ends the note. The check keeps the running
  // status across a meta event too. The delta FF FF FF 7F is the largest that four bytes can hold,
  // 0x0FFFFFFF.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"format 0 tune", makeTune()},
      {"format 1, two tracks", twoTracks},
      {"format 2", format2},
      {"running status", tuneWith(withEnd({0x00, 0x90, 60, 0x7F, 0x60, 60, 0x00}))},
      {"running status across a meta event",
       tuneWith(withEnd({0x00, 0x90, 60, 0x7F, 0x10, 0xFF, 0x01, 0x01, 'a', 0x50, 60, 0x00}))},
      {"sysex", tuneWith(withEnd(cat({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7}, note())))},
      {"no end-of-track event", tuneWith(note())},
      {"bytes after end of track", tuneWith(cat(withEnd(note()), {0x12, 0x34}))},
      {"chunk after the last track", trailing},
      {"four-byte delta", tuneWith(withEnd(cat(note(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 0x7F})))},
      {"the most tracks", many},
  };
  for (const auto& c : cases) EXPECT_EQ(checkMidiFile(c.file.data(), c.file.size()), MidiError::None) << c.what;
}

TEST(MidiCheck, RefusesBrokenTunes) {
  Bytes good = makeTune();
  Bytes longHeader = good;
  // Byte 7 is the low byte of the header length, which has to be 6.
  longHeader[7] = 8;
  Bytes shortTrack = good;
  // The chunk still declares its old length, so the track now claims three bytes more than the
  // file has.
  shortTrack.resize(shortTrack.size() - 3);
  Bytes missing = midiHeader(1, 2, 96);
  appendChunk(missing, "MTrk", note());
  // The same unknown chunk is accepted after the last track; in front of a track the check still
  // owes, it is an error.
  Bytes foreign = midiHeader(0, 1, 96);
  appendChunk(foreign, "XFIH", {1, 2, 3});
  appendChunk(foreign, "MTrk", note());
  Bytes hugeTrack = midiHeader(0, 1, 96);
  // The track data would start at offset 22, and 22 + 0xFFFFFFF0 wraps to 6 in 32 bits. A bounds
  // check that adds in 32 bits would let this chunk through.
  hugeTrack.insert(hugeTrack.end(), {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xF0});
  Bytes tooMany = midiHeader(1, kMaxMidiTracks + 1, 96);
  // The loop really writes kMaxMidiTracks + 1 tracks, so the count alone is at fault and not a
  // missing chunk.
  for (int i = 0; i <= kMaxMidiTracks; ++i) appendChunk(tooMany, "MTrk", withEnd({}));
  // Each case has its own expected error, so a file refused for the wrong reason fails as well. A
  // track may stop after a complete event, as the accepted file without an end-of-track event
  // shows, but not after a lone delta or inside an event. The SMPTE case has the top bit of the
  // division set; the five-byte delta is one byte longer than the format allows.
  const struct {
    const char* what;
    Bytes file;
    MidiError expected;
  } cases[] = {
      {"empty", {}, MidiError::NoHeader},
      {"header only in part", Bytes(good.begin(), good.begin() + 13), MidiError::NoHeader},
      {"RIFF instead of MThd", cat({'R', 'I', 'F', 'F'}, Bytes(good.begin() + 4, good.end())), MidiError::NoHeader},
      {"header length 8", longHeader, MidiError::NoHeader},
      {"format 3", tuneWith(note(), 3), MidiError::BadFormat},
      {"format 0 with two tracks", tuneWith(note(), 0, 2), MidiError::BadFormat},
      {"no tracks", tuneWith(note(), 1, 0), MidiError::BadTrackCount},
      {"65535 tracks", tuneWith(note(), 1, 65535), MidiError::BadTrackCount},
      {"one track too many", tooMany, MidiError::BadTrackCount},
      {"division 0", tuneWith(note(), 0, 1, 0), MidiError::BadDivision},
      {"SMPTE division", tuneWith(note(), 0, 1, 0xE728), MidiError::BadDivision},
      {"second track missing", missing, MidiError::MissingTrack},
      {"track cut short", shortTrack, MidiError::ChunkPastEnd},
      {"track size near 2^32", hugeTrack, MidiError::ChunkPastEnd},
      {"half a chunk header", cat(midiHeader(0, 1, 96), {'M', 'T', 'r'}), MidiError::ChunkPastEnd},
      {"foreign chunk before the track", foreign, MidiError::NotTrack},
      {"five-byte delta", tuneWith(withEnd({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 0x7F})), MidiError::BadEvent},
      {"running status without a status", tuneWith(withEnd({0x00, 60, 0x7F})), MidiError::BadEvent},
      {"meta past the track", tuneWith({0x00, 0xFF, 0x01, 0x10, 'a'}), MidiError::BadEvent},
      {"sysex past the track", tuneWith({0x00, 0xF0, 0x7F, 0x01}), MidiError::BadEvent},
      {"tempo of two bytes", tuneWith(withEnd({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})), MidiError::BadEvent},
      {"tempo 0", tuneWith(withEnd({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})), MidiError::BadEvent},
      {"time signature of three bytes", tuneWith(withEnd({0x00, 0xFF, 0x58, 0x03, 4, 2, 24})), MidiError::BadEvent},
      {"real-time byte", tuneWith(withEnd({0x00, 0xF8})), MidiError::BadEvent},
      {"note cut short", tuneWith({0x00, 0x90, 60}), MidiError::BadEvent},
      {"delta at the end", tuneWith({0x00, 0x90, 60, 0x7F, 0x60}), MidiError::BadEvent},
  };
  for (const auto& c : cases) EXPECT_EQ(checkMidiFile(c.file.data(), c.file.size()), c.expected) << c.what;
}

// ---- The synthesiser without a device ---------------------------------------

double rms(zaudio::MidiSynth& s, int frames) {
  std::vector<float> buf(2 * static_cast<size_t>(frames));
  s.render(buf.data(), frames);
  double sum = 0;
  for (float v : buf) sum += double(v) * v;
  return std::sqrt(sum / buf.size());
}

TEST(MidiSynth, RendersAGeneratedTuneAndStops) {
  zaudio::MidiSynth synth;
  ASSERT_TRUE(synth.init(48000, zaudio::MidiSynth::findSoundFont(""))) << "a soundfont is installed";
  Bytes tune = makeTune();  // four notes, two seconds
  ASSERT_TRUE(synth.load(tune.data(), tune.size()));
  ASSERT_TRUE(synth.start());
  // At 48000 frames a second this covers the first 0.5 s. The next 60000 frames lead to 1.75 s and
  // 24000 more to 2.25 s, past the end of the two-second tune. The level is kept as the yardstick
  // for the silence after stop.
  double level = rms(synth, 24000);
  EXPECT_GT(level, 0.005);
  EXPECT_TRUE(synth.playing());
  rms(synth, 48000 + 12000);
  EXPECT_TRUE(synth.playing()) << "at 1.75 s";
  rms(synth, 24000);
  EXPECT_FALSE(synth.playing()) << "at 2.25 s the piece has ended";

  // A new player plays from the start; stop cuts every note (the reverb
  // fades on its own).
  ASSERT_TRUE(synth.load(tune.data(), tune.size()));
  ASSERT_TRUE(synth.start());
  EXPECT_GT(rms(synth, 9600), 0.005);
  synth.stop();
  EXPECT_FALSE(synth.playing());
  // These 0.2 s are thrown away to let the reverb die down; only the half second after them has to
  // be below a fiftieth of the playing level.
  rms(synth, 9600);
  EXPECT_LT(rms(synth, 24000), level / 50);
}

// After a failed init the synthesiser stays usable in a harmless way: load and start return false,
// and rendering leaves the zeroed buffer at zero.
TEST(MidiSynth, WithoutASoundfontNothingPlays) {
  zaudio::MidiSynth synth;
  EXPECT_FALSE(synth.init(48000, "/nonexistent/none.sf2"));
  EXPECT_FALSE(synth.init(48000, ""));
  Bytes tune = makeTune();
  EXPECT_FALSE(synth.load(tune.data(), tune.size()));
  EXPECT_FALSE(synth.start());
  EXPECT_EQ(rms(synth, 480), 0.0);
}

// Order of choice: a path passed in wins over ZAB_SOUNDFONT, which wins over the installed files.
TEST(MidiSynth, SoundfontChoice) {
  EXPECT_EQ(zaudio::MidiSynth::findSoundFont("/my/own.sf2"), "/my/own.sf2");
  const char* old = std::getenv("ZAB_SOUNDFONT");
  // Copied before the variable is changed, because setenv and unsetenv may invalidate the pointer
  // getenv returned. The checks below are EXPECTs, so a failing one still reaches the line that
  // puts the old value back.
  std::string saved = old ? old : "";
  ::setenv("ZAB_SOUNDFONT", "/from/env.sf2", 1);
  EXPECT_EQ(zaudio::MidiSynth::findSoundFont(""), "/from/env.sf2");
  EXPECT_EQ(zaudio::MidiSynth::findSoundFont("/my/own.sf2"), "/my/own.sf2");
  ::unsetenv("ZAB_SOUNDFONT");
  std::string found = zaudio::MidiSynth::findSoundFont("");
  EXPECT_TRUE(found == "/usr/share/sounds/sf2/FluidR3_GM.sf2" || found == "/usr/share/sounds/sf2/TimGM6mb.sf2" ||
              found == "/usr/share/soundfonts/default.sf2")
      << found;
  if (old) ::setenv("ZAB_SOUNDFONT", saved.c_str(), 1);
}

// The soundfont loads on a worker thread: a piece opened and started before
// it is ready counts as playing at once and sounds when the synthesiser comes.
TEST_F(SoundSystemTest, MusicStartedWhileTheSoundfontLoadsPlaysWhenItIsReady) {
  Bytes tune = makeTune();
  std::string file = (folder / "t.mid").string();
  ASSERT_TRUE(replaceRegularFile(file, tune.data(), tune.size()));
  ASSERT_TRUE(sound.openMusic(file));
  sound.playMusic();
  EXPECT_EQ(sound.musicPlaying, 1);
  // The status already reports playing, whether or not the synthesiser exists yet. prepareSynth
  // then returns once it is ready, and the start asked for earlier must still take effect without
  // a second playMusic.
  EXPECT_EQ(sound.musicStatus(), 2);
  ASSERT_TRUE(sound.prepareSynth()) << "a soundfont is installed";
  EXPECT_EQ(sound.musicStatus(), 2);
  std::vector<int16_t> out(2 * 9600);
  sound.mixInto(out.data(), 9600);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int16_t v) { return v != 0; }));

  // Opened, not started: the piece waits for play.
  ASSERT_TRUE(sound.openMusic(file));
  EXPECT_EQ(sound.musicStatus(), 1);
  sound.closeMusic();
  EXPECT_EQ(sound.musicStatus(), 0);
}

// ---- Pieces of a style on the sound system ----------------------------------

class MusicTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    ASSERT_TRUE(sound.prepareSynth());
  }
  // A style file holding the record of `midi`; the piece set to it.
  void assign(MusicCl& piece, const Bytes& midi, const std::string& name = "m.sty") {
    uint64_t at = writeStyle(name, makeRecord(midi));
    piece.set((folder / name).string(), at);
  }
  fs::path temp() const { return folder / "TempMidi.mid"; }
  Bytes tempBytes() const {
    Bytes b;
    readWholeFile(temp().string(), b);
    return b;
  }
  // Waits (the dummy device plays in real time) until the piece's status is s.
  bool waitForStatus(MusicCl& piece, int s) {
    for (int i = 0; i < 300; ++i) {
      if (piece.status() == s) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(MusicTest, OpenPlayStopClose) {
  MusicCl piece;
  EXPECT_EQ(piece.status(), 4) << "nothing assigned";
  EXPECT_FALSE(piece.open());
  Bytes tune = makeTune();
  assign(piece, tune);
  EXPECT_EQ(piece.status(), 0);

  ASSERT_TRUE(piece.open());
  // Opening copies the tune out of the style record byte for byte; closing deletes the copy again
  // and frees the device.
  EXPECT_EQ(tempBytes(), tune);
  EXPECT_EQ(piece.status(), 1);
  piece.play();
  EXPECT_EQ(piece.status(), 2);
  piece.stop();
  EXPECT_EQ(piece.status(), 1);
  piece.play();
  EXPECT_EQ(piece.status(), 2);

  piece.close();
  EXPECT_FALSE(fs::exists(temp()));
  EXPECT_EQ(piece.status(), 0);
  EXPECT_EQ(sound.musicOpen, 0);
  EXPECT_EQ(sound.musicPlaying, 0);
}

TEST_F(MusicTest, DeviceOperationsFollowTheStateTable) {
  sound.playMusic();
  EXPECT_EQ(sound.musicPlaying, 0) << "play on a closed device does nothing";
  EXPECT_EQ(sound.musicStatus(), 0);
  sound.stopMusic();
  sound.closeMusic();

  Bytes tune = makeTune();
  std::string file = (folder / "t.mid").string();
  ASSERT_TRUE(replaceRegularFile(file, tune.data(), tune.size()));
  ASSERT_TRUE(sound.openMusic(file));
  EXPECT_EQ(sound.musicStatus(), 1);
  sound.playMusic();
  EXPECT_EQ(sound.musicStatus(), 2);
  // Opening again closes first.
  ASSERT_TRUE(sound.openMusic(file));
  EXPECT_EQ(sound.musicPlaying, 0);
  EXPECT_EQ(sound.musicStatus(), 1);
  // The device is closed before the new file is tried, so a failed open also ends the piece that
  // was open until then.
  EXPECT_FALSE(sound.openMusic((folder / "none.mid").string()));
  EXPECT_EQ(sound.musicOpen, 0);
}

TEST_F(MusicTest, BrokenPiecesFailToOpen) {
  const Bytes tune = makeTune();
  Bytes badC = makeRecord(tune);
  badC[4] = 0x7F;  // C far beyond the file
  const struct {
    const char* what;
    Bytes record;
  } cases[] = {
      {"not a MIDI file", makeRecord({'n', 'o', 't', ' ', 'm', 'i', 'd', 'i', 0, 0, 0, 0, 0, 0})},
      {"MIDI file cut short", makeRecord(Bytes(tune.begin(), tune.end() - 5))},
      {"version 2", makeRecord(makeTune(), 2)},
      {"C beyond the file", badC},
  };
  for (const auto& c : cases) {
    uint64_t at = writeStyle("bad.sty", c.record);
    MusicCl piece;
    piece.set((folder / "bad.sty").string(), at);
    EXPECT_FALSE(piece.open()) << c.what;
    // A failed open leaves the piece assigned but closed, 0 rather than 4. Play must then do
    // nothing, and close must cope with a piece that never opened.
    EXPECT_EQ(piece.status(), 0) << c.what;
    piece.play();
    EXPECT_EQ(sound.musicPlaying, 0) << c.what;
    piece.close();
    EXPECT_FALSE(fs::exists(temp())) << c.what;
  }
  MusicCl missing;
  missing.set((folder / "missing.sty").string(), 0);
  EXPECT_FALSE(missing.open());
}

TEST_F(MusicTest, TempFileNeverGoesThroughALink) {
  Bytes tune = makeTune();
  MusicCl piece;
  assign(piece, tune);

  // A stale file of ours is replaced.
  std::ofstream(temp()) << "stale";
  ASSERT_TRUE(piece.open());
  EXPECT_EQ(tempBytes(), tune);
  piece.close();

  // A link under the name: neither it nor what it names is touched.
  fs::path victim = folder / "precious.txt";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, temp());
  EXPECT_FALSE(piece.open());
  // Close after the refused open must not delete what lies under the name, since this piece did
  // not create it.
  piece.close();
  EXPECT_TRUE(fs::is_symlink(temp()));
  Bytes kept;
  readWholeFile(victim.string(), kept);
  EXPECT_EQ(str(kept), "keep me");
  // Removes the link and not its target. The name has to be free again, because create_symlink
  // throws if it is taken.
  fs::remove(temp());

  // A dangling link is not created through either.
  fs::create_symlink(folder / "elsewhere.mid", temp());
  EXPECT_FALSE(piece.open());
  // fs::exists follows links, so the path asked about is the target itself, which must not have
  // come into being.
  EXPECT_FALSE(fs::exists(folder / "elsewhere.mid"));
  fs::remove(temp());

  // A folder of that name stays.
  fs::create_directory(temp());
  EXPECT_FALSE(piece.open());
  piece.close();
  EXPECT_TRUE(fs::is_directory(temp()));
}

TEST_F(MusicTest, OpeningAnotherPieceRewritesTheFileWhileTheFirstPlays) {
  MusicCl first, second;
  // The tunes differ in notes and length, so comparing the temporary file with b proves that it
  // was rewritten.
  Bytes a = makeTune({60, 62}), b = makeTune({72, 74, 76});
  assign(first, a, "a.sty");
  assign(second, b, "b.sty");
  ASSERT_TRUE(first.open());
  first.play();
  ASSERT_EQ(first.status(), 2);
  ASSERT_TRUE(second.open());
  EXPECT_EQ(tempBytes(), b);
  // The second piece reports 1 and not 2: it does not inherit the playing state of the first.
  EXPECT_EQ(second.status(), 1) << "the device was reopened with the new piece";
  second.close();
}

TEST_F(MusicTest, LevelPieceRestartsWhenItHasEnded) {
  MusicCl piece;
  assign(piece, makeTune({60}, 10));  // about 50 ms
  MusicTable table{};
  table[7] = &piece;

  // What a poll does depends on the status: it opens a closed piece without starting it, and
  // restarts one that has ended while music is on. A piece that is open but stopped is left alone,
  // as the check with music off shows.
  pollLevelMusic(table, 7, *sys);
  EXPECT_EQ(piece.status(), 1) << "a poll opens a closed piece without playing it";
  playLevelMusic(table, 7, *sys);
  EXPECT_EQ(piece.status(), 2);
  ASSERT_TRUE(waitForStatus(piece, 3)) << "the piece ends";
  pollLevelMusic(table, 7, *sys);
  EXPECT_EQ(piece.status(), 2) << "and the poll restarts it";

  // "Music On" off: stop, no restarts; on again: play from the start.
  sys->musicOn = 0;
  stopLevelMusic(table, 7);
  EXPECT_EQ(piece.status(), 1);
  // With music off neither call may start anything, so the piece stays open at status 1 and can be
  // started later without opening it again.
  playLevelMusic(table, 7, *sys);
  pollLevelMusic(table, 7, *sys);
  EXPECT_EQ(piece.status(), 1);
  sys->musicOn = 1;
  playLevelMusic(table, 7, *sys);
  EXPECT_EQ(piece.status(), 2);

  closeLevelMusic(table, 7);
  EXPECT_EQ(sound.musicOpen, 0);
  EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(MusicTest, LevelNumbersOutsideTheTableNeverTouchTheDevice) {
  MusicCl piece, unassigned;
  assign(piece, makeTune());
  MusicTable table{};
  table[0] = &piece;
  table[40] = &unassigned;
  // Entry 0 holds a playable piece and is still refused, so levels count from 1. 41 and -1 lie
  // outside the table, 5 is a null entry, and 40 is a valid level whose piece has nothing
  // assigned.
  for (int n : {0, 41, -1, 5, 40}) {
    openLevelMusic(table, n);
    playLevelMusic(table, n, *sys);
    pollLevelMusic(table, n, *sys);
    stopLevelMusic(table, n);
    closeLevelMusic(table, n);
    EXPECT_EQ(sound.musicOpen, 0) << n;
  }
  EXPECT_FALSE(fs::exists(temp()));
}

// The title music is entry 1 of the style's pieces. With music off it is not even opened; stopping
// it closes the device and removes the temporary file, so no separate close is needed.
TEST_F(MusicTest, TitlePiecePlaysOnceWithMusicOn) {
  StyleCl style;
  assign(style.music[1], makeTune());
  sys->musicOn = 0;
  startStylePiece(style, *sys);
  EXPECT_EQ(sound.musicOpen, 0);
  sys->musicOn = 1;
  startStylePiece(style, *sys);
  EXPECT_EQ(style.music[1].status(), 2);
  stopStylePiece(style);
  EXPECT_EQ(sound.musicOpen, 0);
  EXPECT_FALSE(fs::exists(temp()));
}

// Level over both channels together, in 16-bit sample units. The vector must not be empty, or zero
// is divided by zero.
double rms16(const std::vector<int16_t>& v) {
  double sum = 0;
  for (int16_t s : v) sum += double(s) * s;
  return std::sqrt(sum / v.size());
}

TEST_F(MusicTest, EffectsAndMusicShareTheOutput) {
  std::vector<int16_t> out(2 * 4800);
  sound.mixInto(out.data(), 4800);
  EXPECT_EQ(rms16(out), 0.0) << "silence while nothing plays";

  MusicCl piece;
  assign(piece, makeTune());
  ASSERT_TRUE(piece.open());
  piece.play();
  sound.mixInto(out.data(), 4800);
  // The second call overwrites the first result, so the level is measured a little way into the
  // tune and not at its very start.
  sound.mixInto(out.data(), 4800);
  double music = rms16(out);
  EXPECT_GT(music, 100);

  Bytes wave = monoWave16(sine(48000, 1, 440, 48000, 8000));
  int slot = sound.loadEffect(wave.data(), wave.size());
  ASSERT_GE(slot, 0);
  piece.stop();
  // One buffer is mixed and dropped after the stop, giving the tail of the music time to fade
  // before the effect is measured. A sine of amplitude 8000 has a level of 8000 / sqrt(2), about
  // 5657, and the margin of 200 leaves room for what remains.
  sound.mixInto(out.data(), 4800);
  sound.playEffect(slot, 100, 0);
  sound.mixInto(out.data(), 4800);
  EXPECT_NEAR(rms16(out), 8000 / std::sqrt(2.0), 200) << "the effect alone once the music stopped";
  piece.close();
}

TEST(MusicWithoutSoundfont, IsSilentNotFatal) {
  // This test has no fixture, so it builds its own folder; the process id in the name keeps
  // parallel runs apart.
  SystemVars sys((fs::temp_directory_path() / ("zab-nosf-" + std::to_string(::getpid()))).string());
  sys.writeOnExit = false;
  fs::create_directories(sys.programFolder);
  SoundSystem sound;
  sound.soundFont = "/nonexistent/none.sf2";
  ASSERT_TRUE(sound.init(41));
  EXPECT_FALSE(sound.prepareSynth());
  // The pieces reach the system variables and the sound system through these globals, so both must
  // be set before a piece is used.
  G.sys = &sys;
  G.sound = &sound;
  fs::path style = fs::path(sys.programFolder) / "s.sty";
  Bytes record = makeRecord(makeTune());
  std::ofstream(style, std::ios::binary).write(reinterpret_cast<const char*>(record.data()),
                                                static_cast<std::streamsize>(record.size()));
  MusicCl piece;
  piece.set(style.string(), 0);
  // The record itself is valid and starts at offset 0; only the missing synthesiser makes the open
  // fail. The later calls must then leave the piece closed without an error.
  EXPECT_FALSE(piece.open());
  piece.play();
  EXPECT_EQ(piece.status(), 0);
  piece.close();
  // Both globals point at local objects, so they are cleared before shutdown and before those
  // objects go out of scope.
  G.sound = nullptr;
  G.sys = nullptr;
  sound.shutdown();
  fs::remove_all(sys.programFolder);
}

}  // namespace
