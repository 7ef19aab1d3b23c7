// The title's music: the default style's title piece plays while the title
// exists, only with "Music On", and is stopped and closed with the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/data/style.h"
#include "game/media/music.h"
#include "game/media/sound.h"
#include "game/screens/title.h"
#include "screen_fixture.h"
#include "tests/media/sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

class TitleMusicTest : public scrtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writeDefaultStyle();
    ASSERT_TRUE(sound.initSilent(41));
    G.sound = &sound;
    // The title piece: a music record inside a style-like file.
    const std::string file = box.root + "/Styles/tune.bin";
    const scrtest::Bytes record = sndtest::makeRecord(sndtest::makeTune());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(record.data()),
                                                static_cast<std::streamsize>(record.size()));
    ASSERT_TRUE(box.defaultStyle->music[1].set(file, 0));
  }
  void TearDown() override {
    G.sound = nullptr;
    sound.shutdown();
    ScreenTest::TearDown();
  }
  bool tempFileExists() const { return fs::exists(box.sys->programFolder + kTempMidiName); }

  SoundSystem sound;
};

TEST_F(TitleMusicTest, PlaysWhileTheTitleExistsOnlyWithMusicOn) {
  if (!sound.prepareSynth()) GTEST_SKIP() << "no soundfont for the synthesiser";
  for (int musicOn : {1, 0}) {
    SCOPED_TRACE(musicOn);
    box.sys->musicOn = musicOn;
    {
      TitleProcCl title(1);
      EXPECT_EQ(sound.musicOpen, musicOn);
      EXPECT_EQ(sound.musicPlaying, musicOn);
      EXPECT_EQ(tempFileExists(), musicOn == 1);
      runTimes(title, 10);
      EXPECT_EQ(sound.musicPlaying, musicOn);
    }
    // Gone with the screen: stopped, closed and its temporary file deleted.
    EXPECT_EQ(sound.musicOpen, 0);
    EXPECT_EQ(sound.musicPlaying, 0);
    EXPECT_FALSE(tempFileExists());
  }
}

}  // namespace
