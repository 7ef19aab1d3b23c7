// The bundled tunes played the way the game plays them: the default style's
// pieces opened through MusicCl (TempMidi.mid in the program folder), played on
// the sound system and rendered through FluidSynth into the shared output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/app/systemvars.h"
#include "game/core/world.h"
#include "game/data/level.h"
#include "game/data/levelstats.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/media/music.h"
#include "game/media/sound.h"
#include "platform/audio/midisynth.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStyles = fs::path(ZAB_BINARY_DIR) / "content/out/Styles";
const fs::path kSets = fs::path(ZAB_BINARY_DIR) / "content/out/Sets";

double rms(const std::vector<int16_t>& v) {
  double sum = 0;
  for (int16_t s : v) sum += double(s) * s;
  return std::sqrt(sum / static_cast<double>(v.size()));
}

std::vector<uint8_t> bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A whole piece rendered from its first event to its last.
struct Rendition {
  double seconds = 0;
  double peak = 0;     // of the float output, 1 = full scale
  double rmsDb = -200; // whole piece, dB below full scale
  double loudestDb = -200, quietestDb = 0;  // one-second windows
};

Rendition renderWhole(zaudio::MidiSynth& synth, const std::vector<uint8_t>& midi, int rate) {
  Rendition r;
  if (!synth.load(midi.data(), midi.size()) || !synth.start()) return r;
  std::vector<float> block(2 * static_cast<size_t>(rate));
  double sum = 0;
  long frames = 0;
  auto db = [](double ms) { return ms > 0 ? 10 * std::log10(ms) : -200.0; };
  // Stops at the end or after four minutes, which no tune may need.
  for (int second = 0; synth.playing() && second < 240; ++second) {
    synth.render(block.data(), rate);
    double window = 0;
    for (float s : block) {
      r.peak = std::max(r.peak, double(std::fabs(s)));
      window += double(s) * s;
    }
    sum += window;
    frames += rate;
    window /= double(block.size());
    r.loudestDb = std::max(r.loudestDb, db(window));
    if (synth.playing()) r.quietestDb = std::min(r.quietestDb, db(window));
  }
  synth.unload();
  r.seconds = double(frames) / rate;
  r.rmsDb = db(sum / (2.0 * double(frames)));
  return r;
}

class BundledMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kStyles / "Default.sty")) GTEST_SKIP() << "no compiled content in " << kStyles;
    if (zaudio::MidiSynth::findSoundFont("").empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    folder = fs::temp_directory_path() / ("zab-music-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Styles");
    fs::copy_file(kStyles / "Default.sty", folder / "Styles/Default.sty", fs::copy_options::overwrite_existing);
    sys = std::make_unique<SystemVars>(folder.string());
    sys->writeOnExit = false;
    G.sys = sys.get();
    ASSERT_TRUE(sound.init(kGameEffectSlots));
    G.sound = &sound;
    ASSERT_TRUE(sound.prepareSynth());
    ASSERT_TRUE(style.open("Default.sty", 0));
    ASSERT_TRUE(style.loadMedia());
  }
  void TearDown() override {
    style.reset();
    G.sound = nullptr;
    sound.shutdown();
    G.sys = nullptr;
    sys.reset();
    if (!folder.empty()) fs::remove_all(folder);
  }

  fs::path folder;
  std::unique_ptr<SystemVars> sys;
  SoundSystem sound;
  StyleCl style;
};

TEST_F(BundledMusic, TitleAndLevelTunesSound) {
  // Piece 1 is the title music; the level tunes follow it.
  ASSERT_TRUE(style.music[1].loaded);
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    MusicCl& piece = style.music[static_cast<size_t>(n)];
    if (!piece.loaded) continue;
    ASSERT_TRUE(piece.open());
    EXPECT_TRUE(fs::exists(folder / "TempMidi.mid"));
    piece.play();
    EXPECT_EQ(piece.status(), 2);
    // Four seconds in blocks of a tenth of a second: the loudest block must be
    // clearly audible, none may clip hard.
    std::vector<int16_t> block(2 * 4800);
    double loudest = 0;
    int clipped = 0;
    for (int i = 0; i < 40; ++i) {
      sound.mixInto(block.data(), 4800);
      loudest = std::max(loudest, rms(block));
      for (int16_t s : block) clipped += (s == 32767 || s == -32768);
    }
    EXPECT_GT(loudest, 300.0) << "the tune is silent";
    EXPECT_LT(clipped, 100) << "the tune clips";
    piece.close();
    EXPECT_FALSE(fs::exists(folder / "TempMidi.mid"));
  }
}

// Every piece played through from start to end: how long it lasts (the
// level loops restart at the end), that it never clips, and that the pieces
// sit at much the same loudness so no level is startlingly loud or faint.
TEST_F(BundledMusic, EveryTuneLastsItsLengthWithoutClippingAtOneLoudness) {
  zaudio::MidiSynth synth;
  constexpr int kRate = 22050;
  ASSERT_TRUE(synth.init(kRate, zaudio::MidiSynth::findSoundFont("")));
  std::vector<std::pair<int, Rendition>> all;
  for (int n = 1; n <= 40; ++n) {
    MusicCl& piece = style.music[static_cast<size_t>(n)];
    if (!piece.loaded) continue;
    SCOPED_TRACE("tune " + std::to_string(n));
    ASSERT_TRUE(piece.open());
    const std::vector<uint8_t> midi = bytesOf(folder / "TempMidi.mid");
    piece.close();
    Rendition r = renderWhole(synth, midi, kRate);
    std::printf("tune %2d: %6.1f s, peak %.3f, rms %6.1f dB, loudest second %6.1f dB, quietest %6.1f dB\n", n,
                r.seconds, r.peak, r.rmsDb, r.loudestDb, r.quietestDb);
    EXPECT_GE(r.seconds, 60.0);
    EXPECT_LE(r.seconds, 121.0);
    EXPECT_LT(r.peak, 0.99) << "the tune clips";
    EXPECT_GT(r.quietestDb, -45.0) << "a second of near silence inside the tune";
    all.push_back({n, r});
  }
  ASSERT_FALSE(all.empty());
  std::vector<double> levels;
  for (const auto& [n, r] : all) levels.push_back(r.rmsDb);
  std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
  const double median = levels[levels.size() / 2];
  for (const auto& [n, r] : all) EXPECT_NEAR(r.rmsDb, median, 4.0) << "tune " << n << " against the others";
}

// A level names its tune by number; the game takes the piece from the level's
// style and falls back to the default style. Every bundled level must find one,
// or it plays in silence.
TEST_F(BundledMusic, EveryBundledLevelFindsItsTune) {
  for (const auto& e : fs::directory_iterator(kStyles))
    fs::copy_file(e.path(), folder / "Styles" / e.path().filename(), fs::copy_options::overwrite_existing);
  G.defaultStyle = &style;
  int levels = 0;
  for (const auto& e : fs::directory_iterator(kSets)) {
    SetCl set;
    set.setFolderOverride(kSets.string());
    ASSERT_TRUE(set.openSet(e.path().filename().string())) << e.path();
    for (int n = 1; n <= set.levelCount(); ++n, ++levels) {
      SCOPED_TRACE(e.path().filename().string() + " level " + std::to_string(n));
      LevelStatsCl stats;
      std::string styleName;
      ASSERT_TRUE(set.readStats(stats, n));
      ASSERT_TRUE(set.readStyleName(n, styleName));
      StyleCl levelStyle;
      ASSERT_TRUE(levelStyle.open(styleName, 0)) << styleName;
      ASSERT_TRUE(levelStyle.loadMedia());
      LevelCl level;
      ASSERT_TRUE(level.buildMusicTable(levelStyle));
      ASSERT_GE(stats.music, 1) << "a level without music";
      MusicCl* piece = level.music(stats.music);
      EXPECT_TRUE(piece && piece->loaded) << styleName << " has no tune " << stats.music;
    }
  }
  G.defaultStyle = nullptr;
  EXPECT_GT(levels, 0);
}

}  // namespace
