// zabtool and replays: play --replay checks a replay's outcome and refuses a
// changed level; convert-replay turns an action script into a replay and a
// replay back into a script that repeats it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "build_level_tool.h"
#include "format/replayfile.h"
#include "tests/creatures/play_levels.h"

namespace {

namespace fs = std::filesystem;

class ReplayTool : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::LevelRecipe l = play::walkersLevel(6, 3);
    l.rate = 30;
    level = play::writeLevel(box, l);
    tooltest::writeText(box.root + "/acts.txt", "300 assign 0 builder\n320 rate 80\n500 assign 1 climber\n");
    fs::create_directories(box.root + "/Replays");
    replay = box.root + "/Replays/run.zrp";
  }
  tooltest::Run zabtool(const std::vector<std::string>& args) const { return tooltest::zabtool(box.root, args); }
  // The replay of the actions, made by the tool.
  void record() {
    const tooltest::Run r = zabtool({"convert-replay", box.root + "/acts.txt", replay, "--level-file", level,
                                     "--seed", "11", "--player", "Tess"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("won with 6 of 6 saved"), std::string::npos) << r.out;
  }

  lb::Sandbox box;
  std::string level, replay;
};

TEST_F(ReplayTool, PlayChecksAReplayAndFindsItsLevel) {
  record();
  // The level is found in the Levels folder beside the replay's folder.
  tooltest::Run r = zabtool({"play", "--replay", replay});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* want : {"ended: won", "replay of \"Untitled\" (run.lev, level 1), recorded by Tess: ",
                           "replay check: the same outcome"})
    EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
  r = zabtool({"play", "--replay", replay, level, "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"same\": true"), std::string::npos) << r.out;

  // The same trace as the actions played from the same seed.
  const std::string a = box.root + "/a.txt", b = box.root + "/b.txt";
  ASSERT_EQ(zabtool({"play", level, "--actions", box.root + "/acts.txt", "--seed", "11", "--trace", a}).code, 0);
  ASSERT_EQ(zabtool({"play", "--replay", replay, "--trace", b}).code, 0);
  EXPECT_TRUE(tooltest::text(a) == tooltest::text(b)) << "the traces part";
}

TEST_F(ReplayTool, PlayRefusesAChangedLevelAndTellsADifferentOutcome) {
  record();
  ReplayFile file;
  std::string error;
  const std::vector<uint8_t> bytes = zabtest::readFile(replay);
  ASSERT_TRUE(parseReplayFile(bytes, file, error)) << error;

  // Another outcome than the one written in the file.
  ReplayFile other = file;
  other.endSaved = file.endSaved - 1;
  std::vector<uint8_t> otherBytes;
  ASSERT_TRUE(buildReplayFile(other, otherBytes));
  zabtest::writeFile(box.root + "/other.zrp", otherBytes);
  tooltest::Run r = zabtool({"play", "--replay", box.root + "/other.zrp", level});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("replay check: a different outcome"), std::string::npos) << r.out;

  lb::LevelRecipe changed = play::walkersLevel(7, 3);
  box.write("Levels", "run.lev", lb::buildLevel(changed));
  r = zabtool({"play", "--replay", replay});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("the level \"Untitled\" has changed since the replay was recorded"), std::string::npos) << r.err;

  fs::remove(level);
  r = zabtool({"play", "--replay", replay});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot find run.lev"), std::string::npos) << r.err;
  r = zabtool({"play", "--replay", replay, level, "--seed", "3"});
  EXPECT_EQ(r.code, 2) << "the replay brings its own random numbers";
}

TEST_F(ReplayTool, AReplayBecomesAScriptThatRepeatsIt) {
  record();
  const std::string script = box.root + "/back.txt";
  tooltest::Run r = zabtool({"convert-replay", replay, script});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("the script repeats the replay exactly"), std::string::npos) << r.out;
  const std::string text = tooltest::text(script);
  for (const char* line : {"300 assign 0 builder\n", "320 rate 80\n", "500 assign 1 climber\n", "# seed 11\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  // And the script makes the same replay again.
  const std::string again = box.root + "/again.zrp";
  ASSERT_EQ(zabtool({"convert-replay", script, again, "--level-file", level, "--seed", "11", "--player", "Tess"}).code, 0);
  EXPECT_EQ(zabtest::readFile(again), zabtest::readFile(replay));

  // Without its level the script is written but not checked.
  fs::remove(level);
  r = zabtool({"convert-replay", replay, script});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("was not found: the script is not checked"), std::string::npos) << r.out;
  r = zabtool({"convert-replay", box.root + "/acts.txt", again});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("needs --level-file"), std::string::npos) << r.err;
}

}  // namespace
