// Level and set files named relative to the current folder: from the program
// folder ("Levels/x.lev", "Sets/x.set") and from inside the data folder
// ("x.lev"), the tools find the Styles folder beside the data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/build_level_tool.h"

namespace fs = std::filesystem;

namespace {

// Runs zabtool from the program folder and from inside its data folders with level and set names
// relative to each, and expects every run to exit with 0. The fixture skips when the bundled
// levels are not there; otherwise it makes a scratch folder and notes the current folder, which
// runIn changes for one run and puts back.
const fs::path kOut = fs::path(ZAB_BINARY_DIR) / "content/out";

class RelativePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kOut / "Levels/01-down-we-go.lev") || !fs::exists(kOut / "Sets/SproutTrail.set"))
      GTEST_SKIP() << "no bundled levels in " << kOut;
    // The process id keeps test processes running side by side out of each other's folder.
    scratch = fs::temp_directory_path() / ("zab-relpath-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    old = fs::current_path();
  }
  void TearDown() override {
    // Both paths are still empty after a skip, since TearDown runs then too.
    if (!old.empty()) fs::current_path(old);
    if (!scratch.empty()) fs::remove_all(scratch);
  }
  tooltest::Run runIn(const fs::path& dir, const std::vector<std::string>& args) {
    // The current folder belongs to the whole process, so it has to go back before anything else
    // relies on it.
    fs::current_path(dir);
    tooltest::Run r = tooltest::zabtool(scratch.string(), args);
    fs::current_path(old);
    return r;
  }
  fs::path scratch, old;
};

TEST_F(RelativePaths, PlayAndRenderFindTheStyles) {
  struct Case {
    fs::path dir;
    std::vector<std::string> args;
  };
  // A path under scratch, so the frame does not depend on the folder the run starts from.
  const std::string png = (scratch / "frame.png").string();
  const std::vector<Case> cases = {
      {kOut, {"play", "Levels/01-down-we-go.lev", "--ticks", "10"}},
      {kOut / "Levels", {"play", "01-down-we-go.lev", "--ticks", "10"}},
      {kOut, {"play", "Sets/SproutTrail.set", "--level", "2", "--ticks", "10"}},
      {kOut / "Sets", {"play", "./SproutTrail.set", "--level", "2", "--ticks", "10"}},
      {kOut, {"render", "Levels/01-down-we-go.lev", "--tick", "5", "--png", png}},
      {kOut, {"info", "Sets/SproutTrail.set"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.string() + " " + c.args[0] + " " + c.args[1]);
    tooltest::Run r = runIn(c.dir, c.args);
    EXPECT_EQ(r.code, 0) << r.err;
  }
  EXPECT_TRUE(fs::exists(png));
}

}  // namespace
