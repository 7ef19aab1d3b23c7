// The editor's music test: which style's piece plays for a number, the
// temporary file's life, the failures, and the piece sounding through the
// synthesiser the game uses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "editor/editorstyle_builder.h"
#include "editor/view/musictest.h"
#include "recording_output.h"
#include "tests/media/sound_fixtures.h"

namespace fs = std::filesystem;
using sndtest::makeTune;
using Bytes = std::vector<uint8_t>;

namespace {

// Every piece has its own notes, so comparing bytes tells which style a piece came from. Number 5
// is in both styles to show which one wins.
const Bytes kDefault1 = makeTune({60}), kDefault5 = makeTune({61}), kDefault7 = makeTune({62});
const Bytes kLevel5 = makeTune({70}), kLevel9 = makeTune({71, 72});

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zabtest::StyleBuilder def;
    def.text(0, kIdentificationText);
    def.musicList({{1, kDefault1}, {5, kDefault5}, {7, kDefault7}});
    zabtest::writeFile(box.styles("Default.sty"), def.finish());
    zabtest::StyleBuilder level;
    level.text(0, kIdentificationText);
    level.musicList({{5, kLevel5}, {9, kLevel9}});
    zabtest::writeFile(box.styles("Level.sty"), level.finish());
    std::string p = box.styles("Level.sty");
    // The two numbers passed with the path are the length of the styles folder and the index where
    // the extension "sty" begins.
    ASSERT_TRUE(box.style.loadStyle(p, static_cast<int>(box.env.vars.stylesFolder.size()),
                                    static_cast<int>(p.size()) - 3));
  }
  std::string temp() const { return box.env.vars.programFolder + MusicPlayer::kTempName; }

  zabtest::DocSandbox box;
  RecordingOutput out;
};

TEST_F(MusicTest, EachNumberPlaysThePieceOfItsStyle) {
  // The level style's piece wins for number 5, and the default style fills in 1 and 7. Number 0
  // means silence and succeeds without opening anything, while a number found in neither style
  // fails.
  const struct {
    int number;
    bool result;
    const Bytes* piece;  // null: nothing opened
  } cases[] = {
      {1, true, &kDefault1}, {5, true, &kLevel5}, {7, true, &kDefault7}, {9, true, &kLevel9},
      {0, true, nullptr},    {2, false, nullptr}, {40, false, nullptr},  {41, false, nullptr},
      {-1, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // A new player for every case makes the destructor part of the test: the cases that open
    // nothing expect no file, so the player before must have removed its own.
    MusicPlayer player(box.env, out);
    out.calls.clear();
    EXPECT_EQ(player.play(c.number), c.result);
    EXPECT_EQ(player.playing, c.piece ? 1 : 0);
    if (c.piece) {
      EXPECT_EQ(out.calls, "open play ");
      EXPECT_EQ(out.opened, *c.piece);
      EXPECT_EQ(zabtest::readFile(temp()), *c.piece);  // the file stays while the piece plays
    } else {
      EXPECT_EQ(out.calls, "");
      EXPECT_FALSE(fs::exists(temp()));
    }
  }
  EXPECT_FALSE(fs::exists(temp())) << "the player's end stops the piece";
}

TEST_F(MusicTest, EveryPlayStopsTheMusicBeforeIt) {
  MusicPlayer player(box.env, out);
  const struct {
    int number;
    const char* calls;
    // The old piece is stopped and closed before the new one is opened. Number 41 fails, yet it
    // still ends the music that was playing.
    bool result;
  } steps[] = {
      {5, "open play ", true},
      {7, "stop close open play ", true},
      {0, "stop close ", true},
      {0, "", true},
      {9, "open play ", true},
      {41, "stop close ", false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.number);
    out.calls.clear();
    EXPECT_EQ(player.play(s.number), s.result);
    EXPECT_EQ(out.calls, s.calls);
  }
  EXPECT_EQ(player.playing, 0);
  EXPECT_FALSE(fs::exists(temp()));
  out.calls.clear();
  player.stop();
  EXPECT_EQ(out.calls, "") << "nothing plays: stop does nothing";
}

TEST_F(MusicTest, FailuresLeaveNoFileAndNothingPlaying) {
  const struct {
    const char* what;
    std::function<void()> before;
    const char* calls;
  } cases[] = {
      {"the output cannot open it", [this] { out.openWorks = false; }, "open "},
      {"the output cannot play it", [this] { out.playWorks = false; }, "open play close "},
      {"the level style is gone", [this] { fs::remove(box.styles("Level.sty")); }, ""},
      {"the record does not inflate",
       [this] {
         Bytes style = zabtest::readFile(box.styles("Level.sty"));
         // The style was loaded before this change, so its list in memory still points at the
         // piece and the damage is met only when play reads the file.
         uint64_t at = box.style.music[5].position + 8;
         style[at] ^= 0xFF;
         style[at + 1] ^= 0xFF;
         zabtest::writeFile(box.styles("Level.sty"), style);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases delete or damage Level.sty, so both styles are written and loaded afresh. The new
    // output below resets its failure switches and its call list.
    SetUp();
    out = RecordingOutput();
    c.before();
    MusicPlayer player(box.env, out);
    EXPECT_FALSE(player.play(5));
    EXPECT_EQ(player.playing, 0);
    EXPECT_EQ(out.calls, c.calls);
    EXPECT_FALSE(fs::exists(temp()));
  }
}

TEST_F(MusicTest, ALinkNamedLikeTheTemporaryFileIsReplacedNotFollowed) {
  const std::string mine = box.root + "/mine.txt";
  zabtest::writeFile(mine, {1, 2, 3});
  // If the player wrote through the link, the piece would end up in mine.txt, so the link itself
  // has to be replaced by a plain file.
  fs::create_symlink(mine, temp());
  MusicPlayer player(box.env, out);
  ASSERT_TRUE(player.play(5));
  EXPECT_FALSE(fs::is_symlink(temp()));
  EXPECT_EQ(zabtest::readFile(temp()), kLevel5);
  player.stop();
  EXPECT_FALSE(fs::exists(temp()));
  EXPECT_EQ(zabtest::readFile(mine), (Bytes{1, 2, 3}));
}

double rms(const std::vector<int16_t>& v) {
  double sum = 0;
  // The product is taken in double, because a sum of squares of 16-bit samples soon exceeds an
  // int.
  for (int16_t s : v) sum += double(s) * s;
  return std::sqrt(sum / double(v.size()));
}

TEST_F(MusicTest, ThePieceSoundsThroughTheSynthesiser) {
  // With false no audio device pulls the sound, so the test advances the music itself through
  // render and does not depend on real time.
  SynthMusicOutput synth(false);
  MusicPlayer player(box.env, synth);
  if (!player.play(9)) GTEST_SKIP() << "no soundfont";
  ASSERT_TRUE(synth.hasSynth());
  EXPECT_TRUE(synth.playing());
  // Sound is stereo, so a second takes two samples for each of the kRate frames.
  std::vector<int16_t> second(2 * SynthMusicOutput::kRate);
  synth.render(second.data(), SynthMusicOutput::kRate);
  EXPECT_GT(rms(second), 300.0);
  // Two half-second notes: the piece ends by itself and plays once.
  synth.render(second.data(), SynthMusicOutput::kRate);
  synth.render(second.data(), SynthMusicOutput::kRate);
  EXPECT_FALSE(synth.playing());
  // The player does not notice that the synthesiser reached the end. It counts as playing and
  // keeps its file until stop is called.
  EXPECT_EQ(player.playing, 1);
  EXPECT_TRUE(fs::exists(temp()));
  player.stop();
  EXPECT_FALSE(fs::exists(temp()));

  // Stopping in the middle cuts the note (what is left fades within moments).
  ASSERT_TRUE(player.play(1));
  // A quarter of a second falls inside the half-second note of piece 1, so the level is measured
  // while the note sounds.
  std::vector<int16_t> quarter(2 * SynthMusicOutput::kRate / 4);
  synth.render(quarter.data(), SynthMusicOutput::kRate / 4);
  double level = rms(quarter);
  player.stop();
  synth.render(quarter.data(), SynthMusicOutput::kRate / 4);
  // The second render overwrites the first, so the quarter second in which the note fades is not
  // measured.
  synth.render(quarter.data(), SynthMusicOutput::kRate / 4);
  EXPECT_LT(rms(quarter), level / 50);
}

TEST_F(MusicTest, PlaysOnTheAudioDevice) {
  SynthMusicOutput device(true);
  MusicPlayer player(box.env, device);
  if (!player.play(7)) GTEST_SKIP() << "no soundfont";
  EXPECT_TRUE(device.playing());
  player.stop();
  EXPECT_FALSE(device.playing());
}

TEST(MusicOutput, RefusesWhatIsNotAMidiFile) {
  zabtest::Sandbox box;
  SynthMusicOutput synth(false);
  const std::string file = box.root + "/x.mid";
  // The file ends right after a header that promises 6 more bytes, so a correct signature alone
  // must not be enough.
  zabtest::writeFile(file, {'M', 'T', 'h', 'd', 0, 0, 0, 6});
  EXPECT_FALSE(synth.open(file));
  EXPECT_FALSE(synth.open(box.root + "/missing.mid"));
  // Both opens failed, so there is nothing to play and play has to report that.
  EXPECT_FALSE(synth.play());
}

}  // namespace
