// zabtool play: the built program on a level, its JSON report, the trace file
// and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_level_tool.h"
#include "tests/creatures/play_levels.h"

namespace {

// Runs zabtool play on the walkers level in a sandbox and checks the JSON report of a finished
// play, the report and trace of one cut off by a tick limit, the plain summary, and the refusals.
// Each test writes its own copy of the level. The expected ticks and positions belong to that
// level, so changing it moves them.
tooltest::Run zabtool(const lb::Sandbox& box, const std::vector<std::string>& args) {
  return tooltest::zabtool(box.root, args);
}

void writeText(const lb::Sandbox& box, const std::string& name, const std::string& text) {
  box.write("Levels", name, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(ZabtoolPlay, ReportsAWonLevelAsJson) {
  lb::Sandbox box;
  const std::string level = play::writeLevel(box, play::walkersLevel());
  writeText(box, "acts.txt", "# a blocker that is refused, then a floater\n100 assign 0 blocker\n260 assign 1 floater\n");
  tooltest::Run r = zabtool(box, {"play", level, "--json", "--seed", "5", "--actions", box.root + "/Levels/acts.txt"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* want : {"\"released\": 5", "\"saved\": 5", "\"out\": 0", "\"total\": 5", "\"toSave\": 3",
                           "\"ended\": true", "\"won\": true", "\"pibbets\": []", "\"line\": 2", "\"tick\": 100",
                           "\"action\": \"100 assign 0 blocker\"", "\"reason\": \"no pibbet 0 in play\""})
    EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
  for (const char* key : {"\"ticks\": ", "\"timeLeft\": ", "\"refused\": ["})
    EXPECT_NE(r.out.find(key), std::string::npos) << key;
  EXPECT_EQ(r.out.find("\"line\": 3"), std::string::npos);  // the floater was given
}

TEST(ZabtoolPlay, StopsAtTheTickLimitAndWritesTheTrace) {
  lb::Sandbox box;
  const std::string level = play::writeLevel(box, play::walkersLevel());
  const std::string trace = box.root + "/trace.txt";
  tooltest::Run r = zabtool(box, {"play", level, "--ticks", "260", "--json", "--trace", trace});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"ticks\": 260"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"ended\": false"), std::string::npos);
  EXPECT_NE(r.out.find("\"behaviour\": \"Walker\""), std::string::npos);
  EXPECT_NE(r.out.find("\"facingRight\": true"), std::string::npos);
  const std::string t = tooltest::text(trace);
  // Position 0 makes this the first line of the trace: nothing may be logged before pibbet 0
  // appears at tick 241.
  EXPECT_EQ(t.find("241 0 40 130 Faller 1 1\n"), 0u) << t.substr(0, 200);
  // The newline in front ties the match to the start of a line.
  EXPECT_NE(t.find("\n260 1 40 133 Faller 1 1\n"), std::string::npos);
  // Same level, same trace.
  const std::string again = box.root + "/again.txt";
  // This run leaves out --json, so the trace must not depend on the form of the report.
  ASSERT_EQ(zabtool(box, {"play", level, "--ticks", "260", "--trace", again}).code, 0);
  EXPECT_EQ(tooltest::text(again), t);
}

TEST(ZabtoolPlay, PrintsASummaryWithoutJson) {
  lb::Sandbox box;
  const std::string level = play::writeLevel(box, play::walkersLevel());
  tooltest::Run r = zabtool(box, {"play", level, "--ticks", "250"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("ticks: 250\nreleased 1 of 5, saved 0 (to save 3), out 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("still playing"), std::string::npos);
}

struct Refusal {
  const char* label;
  std::vector<std::string> args;  // after "play" and the level; "@" stands for the level
  // 2 when the arguments themselves are wrong, 1 when they are well formed but what they name
  // cannot be used.
  int code;
  const char* err;
};

class ZabtoolPlayRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ZabtoolPlayRefuses, WithAReason) {
  lb::Sandbox box;
  const std::string level = play::writeLevel(box, play::walkersLevel());
  writeText(box, "bad.txt", "10 nuke\n20 fly\n");
  std::vector<std::string> args = {"play"};
  // The level is passed only where a case lists @, so NoFile runs play with no further arguments.
  for (const std::string& a : GetParam().args)
    args.push_back(a == "@" ? level : a == "@bad" ? box.root + "/Levels/bad.txt" : a);
  tooltest::Run r = zabtool(box, args);
  EXPECT_EQ(r.code, GetParam().code);
  EXPECT_NE(r.err.find(GetParam().err), std::string::npos) << r.err;
}

// The labels become part of the test names, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZabtoolPlayRefuses,
    ::testing::Values(Refusal{"NoFile", {}, 2, "usage: zabtool play"},
                      Refusal{"Missing", {"/nonexistent/x.lev"}, 1, "x.lev: no such file"},
                      Refusal{"LevelZero", {"@", "--level", "0"}, 2, "--level takes a number from 1"},
                      Refusal{"LevelTwo", {"@", "--level", "2"}, 1, "no level 2 (the file has 1)"},
                      Refusal{"BadTicks", {"@", "--ticks", "-1"}, 2, "--ticks takes a number from 0"},
                      Refusal{"BadSeed", {"@", "--seed", "x"}, 2, "--seed takes a number"},
                      Refusal{"BadActions", {"@", "--actions", "@bad"}, 1, "line 2: unknown action 'fly'"},
                      Refusal{"UnknownOption", {"@", "--speed", "2"}, 2, "--speed"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
