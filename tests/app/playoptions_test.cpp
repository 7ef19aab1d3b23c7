// The comforts of play and the last level played, kept in zabrun2-play.cfg
// beside the settings file, which keeps its own layout: written at exit and
// read at start, in the user's data folder when the program folder cannot
// take it, the copy saved last winning, and a damaged file ignored.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixtures.h"
#include "common/paths.h"
#include "format/playoptions.h"
#include "game/app/systemvars.h"

namespace fs = std::filesystem;

namespace {

class PlayOptions : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(userDataFolder("zabrun2"), ec);
  }
  // A start and an exit with the comforts on and a level played.
  void playOnce(const std::string& lastFile, int lastLevel) {
    SystemVars s(dir.path());
    s.skillKeepsPause = 1;
    s.wheelChoosesSkill = 1;
    s.mapClickMovesView = 1;
    s.lastFile = lastFile;
    s.lastLevel = lastLevel;
  }
  TempDir dir;
};

TEST_F(PlayOptions, AreReadBackAfterARestartAndTheSettingsFileKeepsItsLayout) {
  {
    SystemVars fresh(dir.path());
    EXPECT_EQ((std::array<int, 5>{fresh.skillKeepsPause, fresh.stepKey, fresh.wheelChoosesSkill,
                                  fresh.mapClickMovesView, fresh.lastLevel}),
              (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(fresh.lastFile, "");
  }
  playOnce("road.set", 2);
  EXPECT_TRUE(isRegularFile(dir / "zabrun2-play.cfg"));
  // Version 6, eight ints, the counted name "Anonymous": nothing more.
  const std::vector<uint8_t> cfg = readBytes(dir / "zabrun2.cfg");
  EXPECT_EQ(cfg.size(), 1u + 8 * 4 + 1 + 10);
  EXPECT_EQ(cfg[0], 6);
  SystemVars back(dir.path());
  EXPECT_EQ((std::array<int, 4>{back.skillKeepsPause, back.stepKey, back.wheelChoosesSkill, back.mapClickMovesView}),
            (std::array<int, 4>{1, 0, 1, 1}));
  EXPECT_EQ(back.lastFile, "road.set");
  EXPECT_EQ(back.lastLevel, 2);
}

TEST_F(PlayOptions, GoToTheUsersDataFolderWhenTheProgramFolderCannotTakeThem) {
  // Something that is no file under the name.
  fs::create_directory(dir / "zabrun2-play.cfg");
  playOnce("pack.set", 3);
  EXPECT_TRUE(isRegularFile(SystemVars::userPlayOptionsPath()));
  SystemVars back(dir.path());
  EXPECT_EQ(back.lastFile, "pack.set");
  EXPECT_EQ(back.skillKeepsPause, 1);
}

TEST_F(PlayOptions, OfTwoCopiesTheOneSavedLastCounts) {
  auto copy = [](uint32_t saves, const char* lastFile) {
    PlayOptionsFile f;
    f.saveCount = saves;
    f.lastFile = lastFile;
    f.lastLevel = 1;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(buildPlayOptionsFile(f, bytes));
    return bytes;
  };
  fs::create_directories(userDataFolder("zabrun2"));
  struct Case {
    uint32_t here, user;
    const char* read;
  };
  for (const Case& c : {Case{5, 6, "user.set"}, Case{6, 5, "here.set"}, Case{5, 5, "here.set"}}) {
    writeBytes(dir / "zabrun2-play.cfg", copy(c.here, "here.set"));
    writeBytes(SystemVars::userPlayOptionsPath(), copy(c.user, "user.set"));
    {
      SystemVars back(dir.path());
      EXPECT_EQ(back.lastFile, c.read) << c.here << " " << c.user;
    }
    // The next save counts on from the copy read, into the program folder.
    PlayOptionsFile saved;
    std::string error;
    ASSERT_TRUE(parsePlayOptionsFile(readBytes(dir / "zabrun2-play.cfg"), saved, error)) << error;
    EXPECT_EQ(saved.saveCount, std::max(c.here, c.user) + 1);
  }
}

TEST_F(PlayOptions, ADamagedFileIsIgnoredAndReplaced) {
  playOnce("road.set", 2);
  std::vector<uint8_t> bytes = readBytes(dir / "zabrun2-play.cfg");
  bytes[bytes.size() / 2] ^= 0x10;
  writeBytes(dir / "zabrun2-play.cfg", bytes);
  {
    SystemVars back(dir.path());
    EXPECT_EQ(back.lastFile, "");
    EXPECT_EQ(back.skillKeepsPause, 0);
    back.stepKey = 1;
  }
  SystemVars again(dir.path());
  EXPECT_EQ(again.stepKey, 1);
}

}  // namespace
