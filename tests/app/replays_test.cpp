// Replays as files and the records of a level's end, through the headless
// runner: a replay saved and played back (also by a new runner, as after a
// restart) gives the trace of the play it recorded; a replay of a changed
// level is refused; the Save and Load Replay commands; the results of a won
// and a lost level read back after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_fixtures.h"
#include "common/paths.h"
#include "common/rng.h"
#include "game/app/headless_play.h"
#include "game/app/progress.h"
#include "game/app/replayfiles.h"
#include "game/app/replayscript.h"
#include "game/app/systemvars.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/screens/nextlevel.h"
#include "tests/creatures/play_levels.h"

namespace {

namespace fs = std::filesystem;

// A level with room for skills, rate changes and explosions: ten walkers at
// rate 20 towards the exit.
lb::LevelRecipe roomyLevel() {
  lb::LevelRecipe l = play::walkersLevel(10, 4);
  l.rate = 20;
  l.minutes = 1;
  return l;
}

std::vector<PlayAction> actions(const std::string& text) {
  std::vector<PlayAction> a;
  std::string error;
  EXPECT_TRUE(parseActions(text, a, error)) << error;
  return a;
}

struct Played {
  std::string trace;
  PlayReport report;
  ReplayFile replay;
  uint32_t randomState = 0;  // of the game's random numbers at the end
};

// Plays the actions from the seed, keeping the trace of every tick.
Played record(const std::string& path, const std::string& script, uint32_t seed) {
  Played p;
  HeadlessPlay play;
  std::string error;
  EXPECT_TRUE(play.load(path, 1, error)) << error;
  play.seed(seed);
  play.setActions(actions(script));
  play.afterTick = [&](int) { p.trace += play.traceLines(); };
  play.run(std::nullopt);
  p.report = play.report();
  p.replay = replayOfRecorder(play.replay(), "Tess");
  p.randomState = gameRng().state();
  return p;
}

// Plays a replay file in a runner of its own, with other random numbers to begin with.
Played watch(const std::string& replayPath, const std::string& levelPath, std::string* refusal = nullptr) {
  Played p;
  ReplayFile file;
  std::string error;
  EXPECT_TRUE(readReplayFile(replayPath, file, error)) << error;
  HeadlessPlay play;
  gameRng().seed(0xC0FFEE);
  if (!play.loadReplay(file, levelPath, error)) {
    if (refusal) *refusal = error;
    return p;
  }
  play.afterTick = [&](int) { p.trace += play.traceLines(); };
  play.run(std::nullopt);
  p.report = play.report();
  p.replay = file;
  p.randomState = gameRng().state();
  return p;
}

class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override { path = play::writeLevel(box, roomyLevel()); }
  std::string save(const ReplayFile& r, const std::string& name = "r.zrp") {
    const std::string to = box.root + "/" + name;
    std::string error;
    EXPECT_TRUE(writeReplayFile(to, r, error)) << error;
    return to;
  }

  lb::Sandbox box;
  std::string path;
};

TEST_F(ReplayFiles, APlayedBackReplayGivesTheTraceOfThePlayItRecorded) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"skills", "300 assign 0 builder\n450 assign 1 climber\n620 assign 2 digger\n"},
      {"rate changes", "250 rate 90\n400 rate 35\n700 rate 99\n"},
      {"the nuke", "420 assign 0 blocker\n600 nuke\n"},
      // Explosions throw random debris, and a bomber is gone when its debris is.
      {"bombers", "330 assign 0 bomber\n640 assign 2 bomber\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played recorded = record(path, c.script, 4242);
    ASSERT_TRUE(recorded.report.ended);
    ASSERT_TRUE(recorded.report.refused.empty()) << recorded.report.refused[0].reason;
    EXPECT_EQ(recorded.replay.endTick, recorded.report.closingTick);
    EXPECT_EQ(recorded.replay.endSaved, recorded.report.closingSaved);
    const Played again = watch(save(recorded.replay), path);
    EXPECT_TRUE(again.trace == recorded.trace) << "the traces part";
    EXPECT_EQ(again.report.saved, recorded.report.saved);
    EXPECT_EQ(again.report.ticks, recorded.report.ticks);
    EXPECT_EQ(again.report.closingTick, recorded.replay.endTick);
  }
}

TEST_F(ReplayFiles, AReplayOfARetryGivesTheTraceOfTheRetry) {
  // A retry replays at its own timing (a release a tick early); the file of
  // the retry repeats the retry, not the attempt before it.
  struct Case {
    const char* name;
    const char* retryScript;  // the player's part of the retry
  };
  const Case cases[] = {
      {"taken over by a skill", "520 assign 3 blocker\n700 assign 1 bomber\n"},
      {"taken over before the releases", "100 rate 60\n150 assign 0 climber\n"},
      {"watched to the end", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlay play;
    std::string error;
    ASSERT_TRUE(play.load(path, 1, error)) << error;
    play.seed(77);
    play.setActions(actions("300 assign 0 builder\n450 assign 2 bomber\n600 rate 80\n"));
    play.run(std::nullopt);
    ASSERT_TRUE(play.load(path, 1, error)) << error;
    ASSERT_EQ(play.replay().playing, 1);
    play.setActions(actions(c.retryScript));
    std::string trace;
    play.afterTick = [&](int) { trace += play.traceLines(); };
    play.run(std::nullopt);
    ASSERT_TRUE(play.report().ended);
    const ReplayFile retry = replayOfRecorder(play.replay(), "Tess");
    const Played again = watch(save(retry), path);
    EXPECT_TRUE(again.trace == trace) << "the traces part";
    EXPECT_EQ(again.report.saved, play.report().saved);
    EXPECT_EQ(again.report.closingTick, play.report().closingTick);
  }
}

TEST_F(ReplayFiles, TheRandomNumbersOfTheAttemptAreKeptAndRestored) {
  // Explosions draw random numbers for their debris.
  const Played one = record(path, "330 assign 0 bomber\n", 1);
  const Played two = record(path, "330 assign 0 bomber\n", 2);
  EXPECT_EQ(one.replay.seed, 1u);
  EXPECT_EQ(two.replay.seed, 2u);
  ASSERT_NE(one.randomState, two.randomState);
  // Watched from other random numbers, each ends where its attempt ended.
  EXPECT_EQ(watch(save(one.replay, "one.zrp"), path).randomState, one.randomState);
  EXPECT_EQ(watch(save(two.replay, "two.zrp"), path).randomState, two.randomState);
}

TEST_F(ReplayFiles, AReplayOfAChangedLevelIsRefused) {
  const Played recorded = record(path, "300 assign 0 builder\n", 3);
  const std::string file = save(recorded.replay);
  lb::LevelRecipe changed = roomyLevel();
  changed.toSave = 5;
  box.write("Levels", "run.lev", lb::buildLevel(changed));
  std::string refusal;
  watch(file, path, &refusal);
  EXPECT_NE(refusal.find("has changed since the replay was recorded"), std::string::npos) << refusal;

  // The same level in a set is the same level.
  box.write("Levels", "run.lev", lb::buildLevel(roomyLevel()));
  box.write("Sets", "pack.set", lb::buildSet("Pack", {lb::buildLevel(changed), lb::buildLevel(roomyLevel())}));
  const Played inSet = watch(file, box.root + "/Sets/pack.set");
  EXPECT_TRUE(inSet.trace == recorded.trace) << "the traces part";
}

TEST_F(ReplayFiles, AScriptMadeFromAReplayRepeatsIt) {
  const char* scripts[] = {
      "300 assign 0 builder\n",
      // Raised and lowered between releases, and held back past a release.
      "241 rate 99\n250 rate 20\n300 rate 60\n301 rate 25\n430 rate 99\n440 nuke\n",
      "245 rate 99\n256 rate 20\n262 rate 99\n",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    const Played recorded = record(path, script, 9);
    const std::string text = replayToActions(recorded.replay, roomyLevel().rate);
    ReplayFile again;
    PlayReport report;
    std::string error;
    ASSERT_TRUE(actionsToReplay(path, 1, actions(text), recorded.replay.seed, "Tess", again, report, error)) << error;
    EXPECT_EQ(firstDifference(recorded.replay, again), 0) << text;
    EXPECT_TRUE(report.refused.empty()) << text;
    EXPECT_EQ(report.closingTick, recorded.report.closingTick);
  }
}

// ---- the window commands ----------------------------------------------------------------

class FileUi : public RecordingUi {
 public:
  std::string replayFileDialog(bool save, const std::string&, const std::string& name) override {
    log.push_back(save ? "save " + name : "load");
    return answer;
  }
  std::string answer;
};

TEST_F(ReplayFiles, SaveReplayWritesWhatTheCommandWasGivenAndLoadReplayStartsItsLevel) {
  const Played recorded = record(path, "300 assign 0 builder\n420 assign 1 climber\n", 77);
  FileUi ui;
  NextLevelCl next;
  HeadlessPlay play;
  std::string error;
  ASSERT_TRUE(play.load(path, 1, error)) << error;
  play.seed(77);
  play.setActions(actions("300 assign 0 builder\n420 assign 1 climber\n"));
  play.run(std::nullopt);
  G.ui = &ui;
  G.nextLevel = &next;
  play.sys().userName = "Tess";

  ui.answer = box.root + "/saved.zrp";
  saveReplayCommand();
  ASSERT_EQ(ui.log, (std::vector<std::string>{"save run-1.zrp"}));
  ReplayFile saved;
  ASSERT_TRUE(readReplayFile(ui.answer, saved, error)) << error;
  EXPECT_EQ(saved, recorded.replay);
  EXPECT_EQ(saved.level.fileName, "run.lev");
  EXPECT_EQ(saved.player, "Tess");

  // Loaded: the level is requested, the screens go, and when the main loop
  // starts the level the replay plays.
  G.root->addChild(new BaseProcCl(1));
  loadReplayCommand();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(next.requested, 1);
  EXPECT_EQ(next.fileName, "run.lev");
  EXPECT_EQ(next.levelNumber, 1);
  EXPECT_EQ(G.root->findChild(PROC_ADVALL), nullptr);
  std::string trace;
  ASSERT_TRUE(play.load(path, next.levelNumber, error)) << error;
  EXPECT_EQ(play.replay().playing, 1);
  EXPECT_EQ(play.replay().fromFile, 1);
  play.afterTick = [&](int) { trace += play.traceLines(); };
  play.setActions({});
  play.run(std::nullopt);
  EXPECT_TRUE(trace == recorded.trace) << "the traces part";
  G.ui = nullptr;
  G.nextLevel = nullptr;
}

TEST_F(ReplayFiles, LoadReplayRefusesAChangedLevelAndAnUnreadableFileWithAMessage) {
  const Played recorded = record(path, "300 assign 0 builder\n", 5);
  const std::string file = save(recorded.replay);
  box.write("Levels", "junk.zrp", {'Z', 'R', 'P', 'L', 1, 0});
  lb::LevelRecipe changed = roomyLevel();
  changed.name = "Another";
  box.write("Levels", "run.lev", lb::buildLevel(changed));
  struct Case {
    std::string answer;
    const char* message;
  };
  const Case cases[] = {
      {file, "has changed since this replay was recorded"},
      {box.root + "/Levels/junk.zrp", "Cannot load the replay: the file is cut short."},
      {box.root + "/none.zrp", "Cannot load the replay: cannot read the file."},
  };
  HeadlessPlay play;
  std::string error;
  ASSERT_TRUE(play.load(path, 1, error)) << error;
  for (const Case& c : cases) {
    FileUi ui;
    NextLevelCl next;
    G.ui = &ui;
    G.nextLevel = &next;
    ui.answer = c.answer;
    loadReplayCommand();
    ASSERT_EQ(ui.boxes.size(), 1u) << c.answer;
    EXPECT_NE(ui.boxes[0].text.find(c.message), std::string::npos) << ui.boxes[0].text;
    EXPECT_EQ(next.requested, 0);
    EXPECT_EQ(play.replay().fromFile, 0);
  }
  G.ui = nullptr;
  G.nextLevel = nullptr;
}

TEST_F(ReplayFiles, ARetryOfALevelChangedOnDiskRecordsAfresh) {
  HeadlessPlay play;
  std::string error;
  ASSERT_TRUE(play.load(path, 1, error)) << error;
  play.setActions(actions("300 assign 0 builder\n"));
  play.run(std::nullopt);
  ASSERT_GT(play.replay().last, 0);
  lb::LevelRecipe changed = roomyLevel();
  changed.pibbets = 6;
  box.write("Levels", "run.lev", lb::buildLevel(changed));
  ASSERT_TRUE(play.load(path, 1, error)) << error;
  EXPECT_EQ(play.replay().playing, 0);
  EXPECT_EQ(play.replay().recording, 1);
}

// ---- results at the level's end -----------------------------------------------------------

class LevelEnds : public ::testing::Test {
 protected:
  void SetUp() override {
    box.write("Styles", "Test.sty", lb::buildStyle(play::runnerStyle()));
    // Level 1 is won by walking; level 2 asks for more than it has.
    box.write("Sets", "pack.set", lb::buildSet("Pack", {lb::buildLevel(play::walkersLevel(3, 2)),
                                                         lb::buildLevel(play::walkersLevel(3, 4))}));
    set = box.root + "/Sets/pack.set";
  }
  // Plays level number to its end as the game does: the driver's last run
  // gives the result to the program's hook.
  void playToTheEnd(HeadlessPlay& play, int number, const std::string& script = {}) {
    std::string error;
    ASSERT_TRUE(play.load(set, number, error)) << error;
    driverHooks().levelEnded = recordLevelEnd;
    play.sys().userName = "Tess";
    play.setActions(actions(script));
    play.run(std::nullopt);
    ASSERT_TRUE(play.ended());
    G.root->run(nullptr);
    ASSERT_EQ(G.root->findChild(PROC_ADVALL), nullptr);
  }
  HighScoreFile afterRestart() const {
    SetCl s;
    s.setFolderOverride(box.root + "/Sets/");
    EXPECT_TRUE(s.openSet("pack.set"));
    return readHighScores(s);
  }

  lb::Sandbox box;
  std::string set;
};

TEST_F(LevelEnds, AWinAndALossAreRecordedAndReadBackAfterARestart) {
  {
    HeadlessPlay play;
    playToTheEnd(play, 1, "300 assign 0 floater\n");
    // The records show at once in the level's statistics.
    EXPECT_EQ(play.level().stats.completed, 1);
    EXPECT_EQ(play.level().stats.fastestTime.playerName, "Tess");
    playToTheEnd(play, 2);
    EXPECT_EQ(play.level().stats.completed, 0);
    EXPECT_EQ(play.level().stats.mostSaved.saved, 3);
  }
  const HighScoreFile back = afterRestart();
  ASSERT_NE(back.find(1), nullptr);
  ASSERT_NE(back.find(2), nullptr);
  EXPECT_TRUE(back.find(1)->completed);
  EXPECT_EQ(back.find(1)->mostSaved.saved, 3);
  EXPECT_EQ(back.find(1)->mostSaved.skillsUsed[1], 1) << "the floater given";
  EXPECT_TRUE(back.find(1)->fastestTime.present);
  EXPECT_FALSE(back.find(2)->completed);
  EXPECT_EQ(back.find(2)->mostSaved.player, "Tess");
  EXPECT_FALSE(back.find(2)->fastestTime.present);

  // A level started later shows them, and becomes the last one played.
  HeadlessPlay play;
  std::string error;
  ASSERT_TRUE(play.load(set, 1, error)) << error;
  levelStarted();
  EXPECT_EQ(play.level().stats.completed, 1);
  EXPECT_EQ(play.level().stats.mostSaved.playerName, "Tess");
  EXPECT_EQ(play.sys().lastFile, "pack.set");
  EXPECT_EQ(play.sys().lastLevel, 1);
}

TEST_F(LevelEnds, AReplayFileWatchedToItsEndRecordsNothingButOneTakenOverDoes) {
  ReplayFile replay;
  {
    HeadlessPlay play;
    std::string error;
    ASSERT_TRUE(play.load(set, 1, error)) << error;
    play.run(std::nullopt);
    replay = replayOfRecorder(play.replay(), "Someone");
  }
  for (bool takeOver : {false, true}) {
    HeadlessPlay play;
    std::string error;
    ASSERT_TRUE(play.loadReplay(replay, set, error)) << error;
    driverHooks().levelEnded = recordLevelEnd;
    play.sys().userName = "Tess";
    // A skill given takes over, as a click in the level does.
    if (takeOver) play.setActions(actions("300 assign 0 climber\n"));
    play.run(std::nullopt);
    G.root->run(nullptr);
    const HighScoreFile kept = afterRestart();
    const LevelRecordEntry* e = kept.find(1);
    EXPECT_EQ(e != nullptr, takeOver);
    if (e) {
      EXPECT_EQ(e->mostSaved.player, "Tess");
    }
  }
}

}  // namespace
