// The crash log is written like every other file: its name in the program
// folder is replaced, whatever a link there names stays as it was.
#include <filesystem>

#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "game/app/systemvars.h"
#include "game/core/crash.h"
#include "game/core/world.h"

namespace fs = std::filesystem;

namespace {

TEST(CrashLog, ReplacesALinkAndNeverWritesThroughIt) {
  struct Case {
    const char* what;
    bool targetExists;
  };
  const Case cases[] = {{"a link to a file elsewhere", true}, {"a dangling link", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir top;
    const std::string folder = top / "game";
    fs::create_directories(folder);
    const std::string elsewhere = top / "elsewhere.txt";
    if (c.targetExists) writeBytes(elsewhere, {'k', 'e', 'e', 'p'});
    const std::string log = folder + "/zabrun2-error.txt";
    fs::create_symlink(elsewhere, log);

    SystemVars sys(folder);
    sys.writeOnExit = false;
    RecordingUi ui;
    const GameWorld saved = G;
    G.sys = &sys;
    G.ui = &ui;
    resetCrashState();
    EXPECT_TRUE(crashCheck("Broken", 0, 0, 1));
    G = saved;
    resetCrashState();

    EXPECT_FALSE(fs::is_symlink(log));
    EXPECT_EQ(readText(log), "Main Game Crash Info:\nBroken\n\n");
    if (c.targetExists) {
      EXPECT_EQ(readText(elsewhere), "keep");
    } else {
      EXPECT_FALSE(fs::exists(elsewhere));
    }
  }
}

}  // namespace
