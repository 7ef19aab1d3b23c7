// The headless runner: action files, a whole level played to its end, the
// refusals, the trace, and the same trace run after run.
#include "play_fixture.h"

namespace play {
namespace {

// ---- action files ------------------------------------------------------------------

TEST(PlayActions, ReadsActionsInTickOrder) {
  std::vector<PlayAction> a;
  std::string error;
  // Out of order on purpose: 500 comes first and 10 last, so the sorting shows. The carriage
  // return after the builder comment checks Windows line ends.
  ASSERT_TRUE(parseActions("# a comment\n\n500 nuke\n300 assign 2 Builder  # give a builder\r\n"
                           "300 rate 80\n10 assign 0 7\n",
                           a, error))
      << error;
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].tick, 10);
  // The skill was written as the number 7, so a skill may be given by number as well as by name.
  EXPECT_EQ(a[0].skill, SKILL_DIGGER);
  EXPECT_EQ(a[1].kind, PlayAction::Assign);
  EXPECT_EQ(a[1].id, 2);
  EXPECT_EQ(a[1].skill, SKILL_BUILDER);
  EXPECT_EQ(a[1].line, 4);
  EXPECT_EQ(a[1].text, "300 assign 2 Builder");
  EXPECT_EQ(a[2].kind, PlayAction::Rate);  // equal ticks keep their order
  EXPECT_EQ(a[2].rate, 80);
  EXPECT_EQ(a[3].kind, PlayAction::Nuke);
}

// One malformed action line and the exact message the parser must give for it.
struct BadLine {
  const char* text;
  const char* error;
};

class BadActions : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadActions, AreRefusedWithTheirLine) {
  std::vector<PlayAction> a;
  std::string error;
  EXPECT_FALSE(parseActions(std::string("1 nuke\n") + GetParam().text, a, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadActions,
    ::testing::Values(BadLine{"x nuke", "line 2: the tick must be a number from 0"},
                      BadLine{"-4 nuke", "line 2: the tick must be a number from 0"},
                      BadLine{"12", "line 2: an action must follow the tick"},
                      BadLine{"12 jump", "line 2: unknown action 'jump'"},
                      BadLine{"12 assign 3", "line 2: assign takes a pibbet id and a skill"},
                      BadLine{"12 assign a digger", "line 2: the pibbet id must be a number from 0"},
                      BadLine{"12 assign 3 flyer", "line 2: unknown skill 'flyer'"},
                      BadLine{"12 assign 3 8", "line 2: unknown skill '8'"},
                      BadLine{"12 rate fast", "line 2: the rate must be a number"},
                      BadLine{"12 nuke now", "line 2: nuke takes nothing more"}));

// ---- runs -------------------------------------------------------------------------------

class PlayRun : public ::testing::Test {
 protected:
  // Each call writes run.lev anew, so a later recipe replaces the earlier one under the same path.
  std::string levelPath(const lb::LevelRecipe& recipe) { return writeLevel(box, recipe); }
  void load(HeadlessPlay& play, const lb::LevelRecipe& recipe) {
    std::string error;
    ASSERT_TRUE(play.load(levelPath(recipe), 1, error)) << error;
    play.seed(7);
  }
  std::vector<PlayAction> actions(const char* text) {
    std::vector<PlayAction> a;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(parseActions(text, a, error)) << error;
    return a;
  }

  lb::Sandbox box;
};

TEST_F(PlayRun, PlaysToTheEndAndReportsAWin) {
  HeadlessPlay play;
  load(play, walkersLevel());
  // Without a tick limit the run goes on until the level ends.
  play.run(std::nullopt);
  const PlayReport r = play.report();
  EXPECT_TRUE(r.ended);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.released, 5);
  EXPECT_EQ(r.saved, 5);
  EXPECT_EQ(r.total, 5);
  EXPECT_EQ(r.toSave, 3);
  EXPECT_EQ(r.out, 0);
  EXPECT_TRUE(r.pibbets.empty());
  EXPECT_GT(r.timeLeft, 200);
  EXPECT_LT(r.timeLeft, 300);
  // The last pibbet leaves with its exit animation; 30 ticks later the level closes.
  EXPECT_GT(r.ticks, 240 + 4 * 16 + 4 * 160);
}

TEST_F(PlayRun, StopsAtTheTickLimitAndListsThePibbets) {
  HeadlessPlay play;
  load(play, walkersLevel());
  play.run(300);
  const PlayReport r = play.report();
  EXPECT_EQ(r.ticks, 300);
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.released, 4);  // ticks 240, 256, 272 and 288
  ASSERT_EQ(r.pibbets.size(), 4u);
  EXPECT_EQ(r.pibbets[0].id, 0);
  EXPECT_EQ(r.pibbets[0].behaviour, "Walker");
  // The ground starts at row 150, so a pibbet standing on it has y 149.
  EXPECT_EQ(r.pibbets[0].y, 149);
  EXPECT_TRUE(r.pibbets[0].facingRight);
  // A pibbet falls one pixel a tick from y 130. Released at 288, this one is traced at 130 in tick
  // 289 and so has only reached 141 by tick 300.
  EXPECT_EQ(r.pibbets[3].behaviour, "Faller");
}

TEST_F(PlayRun, TimeRunningOutEndsALostLevel) {
  lb::LevelRecipe recipe = walkersLevel();
  recipe.minutes = 0;
  recipe.seconds = 5;
  HeadlessPlay play;
  load(play, recipe);
  play.run(std::nullopt);
  const PlayReport r = play.report();
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.ticks, 360);
  EXPECT_EQ(r.timeLeft, 0);
  EXPECT_EQ(r.saved, 0);
  // All five are out by tick 304, but the exit lies 160 pixels from the hatch, too far to walk
  // before tick 360.
  EXPECT_EQ(r.out, 5);
}

TEST_F(PlayRun, AppliesActionsAsClicksAndRefusesWhatAClickCouldNot) {
  HeadlessPlay play;
  load(play, walkersLevel());
  play.setActions(actions(
      "260 assign 0 blocker\n"
      "261 assign 0 blocker\n"    // a blocker already
      "262 assign 9 climber\n"    // nobody with id 9 yet
      "263 rate 20\n"             // below the level's rate
      "264 rate 99\n"
      "270 assign 1 bomber\n"
      "271 assign 1 floater\n"));
  play.run(280);
  const PlayReport r = play.report();
  ASSERT_EQ(r.refused.size(), 3u);
  // The line in the action text, not the tick: the second blocker order.
  EXPECT_EQ(r.refused[0].action.line, 2);
  EXPECT_EQ(r.refused[0].reason, "pibbet 0 cannot take blocker now");
  EXPECT_EQ(r.refused[1].reason, "no pibbet 9 in play");
  // The lower bound is the level's own rate, 99 here, which leaves 99 as the one rate accepted.
  EXPECT_EQ(r.refused[2].reason, "the rate must lie in 99..99");
  EXPECT_EQ(r.pibbets[0].behaviour, "Blocker");
  // walkersLevel gives five of each tool. One accepted order leaves 4, so the refused second
  // blocker cost nothing.
  EXPECT_EQ(play.playing().skillCounts[SKILL_BLOCKER], 4);
  EXPECT_EQ(play.playing().skillCounts[SKILL_BOMBER], 4);
  EXPECT_EQ(play.playing().skillCounts[SKILL_FLOATER], 4);
  // As with a click, an assignment leaves its skill selected; the floater at 271 was the last.
  EXPECT_EQ(play.playing().selectedSkill, SKILL_FLOATER);
}

TEST_F(PlayRun, CountsAndTheNukeAreHonoured) {
  lb::LevelRecipe recipe = walkersLevel(8, 3);
  recipe.tools = {{SKILL_DIGGER, 1}};
  HeadlessPlay play;
  load(play, recipe);
  // Pibbet 0 uses up the only digger at 262, so the order at 270 fails. Tick 900000 is never
  // reached, and its nuke is reported as refused when the level ends.
  play.setActions(actions("262 assign 0 digger\n270 assign 1 digger\n300 nuke\n900000 nuke\n"));
  play.run(std::nullopt);
  const PlayReport r = play.report();
  ASSERT_EQ(r.refused.size(), 2u);
  EXPECT_EQ(r.refused[0].reason, "no digger left");
  EXPECT_EQ(r.refused[1].reason, "the level had ended");
  // The nuke stopped the releases after four pibbets and blew them up.
  EXPECT_EQ(r.released, 8);
  // Ids go only to pibbets really made: those of ticks 240, 256, 272 and 288. The nuke at 300 came
  // before the release due at 304, yet the released count still rises to all eight.
  EXPECT_EQ(play.playing().nextId, 4);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.saved, 0);
  EXPECT_FALSE(r.won);
}

TEST_F(PlayRun, TraceHasOneLinePerPibbetAfterEveryTick) {
  HeadlessPlay play;
  load(play, walkersLevel());
  std::vector<std::string> lines;
  // One string per tick, empty while nobody is in play. Index n holds tick n + 1, so lines[240] is
  // stamped 241.
  play.afterTick = [&](int) { lines.push_back(play.traceLines()); };
  play.run(258);
  ASSERT_EQ(lines.size(), 258u);
  EXPECT_EQ(lines[239], "");
  // Released during tick 240, it first moves in tick 241.
  EXPECT_EQ(lines[240], "241 0 40 130 Faller 1 1\n");
  // Pibbet 0 has fallen 17 pixels in 17 ticks; pibbet 1, released 16 ticks later, is 16 pixels
  // behind.
  EXPECT_EQ(lines[257], "258 0 40 147 Faller 1 1\n258 1 40 131 Faller 1 1\n");
}

TEST_F(PlayRun, FlippedHatchReleasesLeftAndUpsideDown) {
  lb::LevelRecipe recipe = walkersLevel(1, 1);
  recipe.objects[0].flipLR = 1;
  recipe.objects[0].flipUD = 1;
  HeadlessPlay play;
  load(play, recipe);
  // The run must pass tick 241, the first with a pibbet in the trace: on an empty trace the substr
  // position below would wrap around and throw.
  play.run(242);
  const std::string line = play.traceLines();
  EXPECT_EQ(line.substr(line.size() - 7), " -1 -1\n") << line;
}

// The same level and actions give the same trace, run after run.
TEST_F(PlayRun, IsDeterministic) {
  lb::LevelRecipe recipe = walkersLevel(12, 3);
  recipe.width = 640;
  recipe.objects.push_back(lb::styleObject(DEF_POOL, 500, 145));
  const std::string actionText =
      "300 assign 0 digger\n330 assign 1 bomber\n360 assign 2 basher\n380 assign 3 builder\n"
      "400 assign 4 miner\n420 assign 5 blocker\n430 assign 6 climber\n440 assign 7 floater\n900 nuke\n";
  auto trace = [&](uint32_t seed) {
    // A new runner each time, since loading the same file again in one runner would replay the
    // last attempt instead of starting afresh.
    HeadlessPlay play;
    std::string error;
    EXPECT_TRUE(play.load(levelPath(recipe), 1, error)) << error;
    play.seed(seed);
    play.setActions(actions(actionText.c_str()));
    std::string all;
    play.afterTick = [&](int) { all += play.traceLines(); };
    play.run(3000);
    // No refusals means that all nine actions took part in the trace being compared.
    EXPECT_TRUE(play.report().refused.empty());
    return all;
  };
  const std::string first = trace(1234);
  // Guards against traces that match only because they are empty or very short.
  EXPECT_GT(first.size(), 10000u);
  EXPECT_EQ(trace(1234), first);
  EXPECT_EQ(trace(1234), first);
}

TEST_F(PlayRun, RefusesFilesItCannotPlay) {
  // One runner serves all the loads, so the last one also shows that failed loads leave nothing
  // behind that stops a good one.
  HeadlessPlay play;
  std::string error;
  EXPECT_FALSE(play.load(box.root + "/Levels/none.lev", 1, error));
  EXPECT_EQ(error, "no such file");
  const std::string path = levelPath(walkersLevel());
  EXPECT_FALSE(play.load(path, 2, error));
  EXPECT_EQ(error, "no level 2 (the file has 1)");
  lb::LevelRecipe broken = walkersLevel();
  broken.style = "Missing.sty";
  // Written under its own name: levelPath would overwrite run.lev, which the final load still
  // needs.
  box.write("Levels", "broken.lev", lb::buildLevel(broken));
  EXPECT_FALSE(play.load(box.root + "/Levels/broken.lev", 1, error));
  EXPECT_EQ(error, "Invalid Level (or missing style file)");
  // A good load afterwards plays.
  ASSERT_TRUE(play.load(path, 1, error)) << error;
  // Tick 250 lies between the releases at 240 and 256, so exactly one pibbet is out.
  play.run(250);
  EXPECT_EQ(play.report().released, 1);
}

}  // namespace
}  // namespace play
