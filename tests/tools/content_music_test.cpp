// The bundled tunes played the way the game plays them: the default style's
// pieces opened through MusicCl (TempMidi.mid in the program folder), played on
// the sound system and rendered through FluidSynth into the shared output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/data/style.h"
#include "game/media/music.h"
#include "game/media/sound.h"
#include "platform/audio/midisynth.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStyles = fs::path(ZAB_BINARY_DIR) / "content/out/Styles";

double rms(const std::vector<int16_t>& v) {
  double sum = 0;
  for (int16_t s : v) sum += double(s) * s;
  return std::sqrt(sum / static_cast<double>(v.size()));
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
  for (int n : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(n);
    MusicCl& piece = style.music[static_cast<size_t>(n)];
    ASSERT_TRUE(piece.loaded);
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

}  // namespace
