// The replay recorder: recording, the 500-event limit, playback of releases
// and skills, take-over, and a retry that repeats the last attempt.
#include <map>

#include "play_fixture.h"

namespace play {
namespace {

RecordCl skillEvent(int tick, int id, int skill) {
  RecordCl e;
  e.tick = tick;
  e.pibbet = id;
  e.a = skill;
  return e;
}

RecordCl releaseEvent(int tick, int rate, int x, int y, int right, int down) {
  RecordCl e;
  e.tick = tick;
  e.rate = rate;
  e.a = x;
  e.b = y;
  e.c = right;
  e.d = down;
  return e;
}

TEST(Replay, RecordsUpTo500EventsThenStops) {
  ReplayCl r;
  r.beginLevel();
  EXPECT_EQ((std::array<int, 4>{r.recording, r.playing, r.hasRecording, r.last}), (std::array<int, 4>{1, 0, 0, -1}));
  for (int i = 0; i < 500; ++i) r.record(skillEvent(i, i, 1));
  EXPECT_EQ(r.last, 499);
  EXPECT_EQ(r.recording, 1);
  r.record(skillEvent(999, 1, 1));
  EXPECT_EQ(r.recording, 0);
  EXPECT_EQ(r.last, 499);
  EXPECT_EQ(r.records[499].tick, 499);
  r.takeOver();  // full: recording does not resume
  EXPECT_EQ(r.recording, 0);
  r.beginLevel();  // a retry plays all 500 back
  EXPECT_EQ(r.playing, 1);
  EXPECT_EQ(r.position, 0);
}

TEST(Replay, AnEmptyRecordingStartsAfresh) {
  ReplayCl r;
  r.hasRecording = 1;
  r.last = -1;
  r.beginLevel();
  EXPECT_EQ((std::array<int, 3>{r.recording, r.playing, r.hasRecording}), (std::array<int, 3>{1, 0, 0}));
  r.recording = 0;
  r.record(skillEvent(1, 1, 1));  // not recording: dropped
  EXPECT_EQ(r.last, -1);
}

class ReplayPlayback : public PlayFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
    level.stats.pibbetCount = 3;
    level.stats.releaseRate = 40;
    level.skillCounts = {0, 1, 0, 0, 0, 0, 0, 0};
    playing->resetForLevel(level);
    replay.playing = 1;
    replay.recording = 0;
  }
  void script(std::vector<RecordCl> events) {
    for (size_t i = 0; i < events.size(); ++i) replay.records[i] = events[i];
    replay.last = static_cast<int>(events.size()) - 1;
    replay.position = 0;
  }
};

TEST_F(ReplayPlayback, ARetryPlaysTheEventsOfATickAfterTheCounterReachedIt) {
  script({releaseEvent(3, 60, 50, 149, 0, 1), skillEvent(5, 0, SKILL_FLOATER), skillEvent(5, 0, SKILL_CLIMBER),
          skillEvent(6, 7, SKILL_FLOATER), releaseEvent(8, 70, 60, 100, 1, 0)});
  tick(2);
  EXPECT_EQ(pibbetCount(), 0);
  tick();  // the counter reaches 3
  ASSERT_EQ(pibbetCount(), 1);
  auto* p = static_cast<PibbetProcCl*>(playing->pibbets.firstChild()->proc);
  EXPECT_EQ((std::array<int, 4>{p->x, p->y, p->facingRight, p->gravityDown}), (std::array<int, 4>{50, 149, 0, 1}));
  EXPECT_EQ(playing->releaseRate, 60);
  EXPECT_EQ(playing->releaseTimer, 0);
  tick(2);
  EXPECT_TRUE(p->skillFlags & 2);   // floater given
  EXPECT_FALSE(p->skillFlags & 1);  // no climber left: skipped
  EXPECT_EQ(playing->skillCounts[SKILL_FLOATER], 0);
  tick();  // pibbet 7 does not exist: skipped
  EXPECT_EQ(replay.playing, 1);
  tick(2);
  EXPECT_EQ(pibbetCount(), 2);
  EXPECT_EQ(playing->releaseRate, 70);
  // Past the last event the attempt goes on recording.
  EXPECT_EQ(replay.playing, 0);
  EXPECT_EQ(replay.recording, 1);
  EXPECT_EQ(replay.position, 5);
}

TEST_F(ReplayPlayback, AReplayFilePlaysEachEventWhereItCameInTheAttempt) {
  replay.fromFile = 1;
  script({releaseEvent(3, 60, 50, 149, 0, 1), skillEvent(5, 0, SKILL_FLOATER), skillEvent(5, 0, SKILL_CLIMBER),
          skillEvent(6, 7, SKILL_FLOATER), releaseEvent(8, 70, 60, 100, 1, 0)});
  tick(3);  // the counter reaches 3
  EXPECT_EQ(pibbetCount(), 0);
  tick();  // the release comes in tick 3, where the timed release would have
  ASSERT_EQ(pibbetCount(), 1);
  auto* p = static_cast<PibbetProcCl*>(playing->pibbets.firstChild()->proc);
  EXPECT_EQ((std::array<int, 4>{p->x, p->y, p->facingRight, p->gravityDown}), (std::array<int, 4>{50, 149, 0, 1}));
  EXPECT_EQ(playing->releaseRate, 60);
  tick(2);  // the skills given before tick 5 come at its start
  EXPECT_TRUE(p->skillFlags & 2);
  EXPECT_FALSE(p->skillFlags & 1);
  tick();
  EXPECT_EQ(replay.playing, 1);
  tick();
  EXPECT_EQ(pibbetCount(), 1);
  tick();  // the release of tick 8
  EXPECT_EQ(pibbetCount(), 2);
  EXPECT_EQ(playing->releaseRate, 70);
  EXPECT_EQ(replay.playing, 0);
  EXPECT_EQ(replay.recording, 1);
  EXPECT_EQ(replay.position, 5);
}

TEST_F(ReplayPlayback, TimedReleasesWaitWhileAReplayPlays) {
  playing->addReleasePoint(1, 40, 140, 1, 1);
  script({releaseEvent(400, 40, 10, 10, 1, 1)});
  tick(300);
  EXPECT_EQ(pibbetCount(), 0);
  // A click in the level takes over: the timed releases resume.
  startDriver();
  click(MOUSE_LEFT_DOWN, 100, 100);
  EXPECT_EQ(replay.playing, 0);
  EXPECT_EQ(replay.recording, 1);
  tick(200);
  EXPECT_EQ(pibbetCount(), 1);
  // The new release overwrote the unplayed event.
  EXPECT_EQ(replay.last, 0);
  EXPECT_EQ(replay.records[0].a, 40);
}

// ---- retries through the headless runner -------------------------------------------------

class Retry : public ::testing::Test {
 protected:
  void SetUp() override { path = writeLevel(box, walkersLevel(4, 4)); }
  void load(const char* actionText = "") {
    std::string error;
    ASSERT_TRUE(play.load(path, 1, error)) << error;
    std::vector<PlayAction> a;
    ASSERT_TRUE(parseActions(actionText, a, error)) << error;
    play.setActions(a);
    appeared.clear();
    skilled.clear();
    play.afterTick = [this](int tick) {
      for (ProcNode* n = play.playing().pibbets.firstChild(); n; n = play.playing().pibbets.nextChild(n)) {
        auto* p = static_cast<PibbetProcCl*>(n->proc);
        appeared.try_emplace(p->id, tick);
        if (p->skillFlags || p->bombTimer) skilled.try_emplace(p->id, tick);
      }
    };
  }

  lb::Sandbox box;
  std::string path;
  HeadlessPlay play;
  std::map<int, int> appeared, skilled;  // pibbet id -> tick counter after the tick it was first seen
};

TEST_F(Retry, RepeatsTheReleasesAndSkillsOfTheLastAttempt) {
  load("270 assign 1 floater\n300 assign 0 blocker\n");
  play.run(std::nullopt);
  const auto firstAppeared = appeared, firstSkilled = skilled;
  const int firstSaved = play.report().saved;
  const int events = play.replay().last + 1;
  ASSERT_EQ(events, 6);  // four releases, two skills
  ASSERT_EQ(firstSkilled.size(), 2u);

  load();  // the retry, without a player
  EXPECT_EQ(play.replay().playing, 1);
  play.run(std::nullopt);
  // Playback runs after the counter advanced, at the end of the frame before:
  // a release is replayed one tick earlier, so the pibbet moves a tick sooner;
  // a skill, given between frames, lands at the same point of the tick
  // sequence (after the same tick ran), which the end of that earlier frame shows.
  ASSERT_EQ(appeared.size(), firstAppeared.size());
  for (auto [id, tick] : firstAppeared) EXPECT_EQ(appeared[id], tick - 1) << id;
  ASSERT_EQ(skilled.size(), firstSkilled.size());
  for (auto [id, tick] : firstSkilled) EXPECT_EQ(skilled[id], tick - 1) << id;
  EXPECT_EQ(play.report().saved, firstSaved);
  EXPECT_TRUE(play.report().refused.empty());
  // Played to the end, the attempt recorded on after the replayed events.
  EXPECT_EQ(play.replay().playing, 0);
  EXPECT_EQ(play.replay().last + 1, events);
}

TEST_F(Retry, AClickTakesOverAndTheUnplayedRestIsReplaced) {
  load("270 assign 1 floater\n300 assign 0 blocker\n");
  play.run(std::nullopt);
  load("285 assign 2 climber\n");
  play.run(std::nullopt);
  EXPECT_EQ(skilled.count(0), 0u);  // the blocker event was never played
  EXPECT_EQ(skilled.count(1), 1u);
  EXPECT_EQ(skilled.count(2), 1u);
  // A third attempt replays the second: floater, climber, no blocker.
  load();
  play.run(std::nullopt);
  EXPECT_EQ(skilled.count(0), 0u);
  EXPECT_EQ(skilled.count(1), 1u);
  EXPECT_EQ(skilled.count(2), 1u);
}

TEST_F(Retry, AnotherLevelForgetsTheRecording) {
  load("270 assign 1 floater\n");
  play.run(std::nullopt);
  const std::string other = writeLevel(box, walkersLevel(4, 4), "other.lev");
  std::string error;
  ASSERT_TRUE(play.load(other, 1, error)) << error;
  EXPECT_EQ(play.replay().playing, 0);
  EXPECT_EQ(play.replay().last, -1);
}

}  // namespace
}  // namespace play

namespace play {
namespace {

// ---- what a replay file needs of the recorder ---------------------------------------------

TEST_F(Retry, TheNukeIsRecordedButARetryLeavesItToThePlayer) {
  load("250 nuke\n");
  play.run(std::nullopt);
  const PlayReport first = play.report();
  ASSERT_TRUE(first.ended);
  const int events = play.replay().last + 1;
  ASSERT_GE(events, 2);
  const RecordCl nuke = play.replay().records[static_cast<size_t>(events - 1)];
  EXPECT_EQ(nuke.pibbet, ReplayCl::kNukeEvent);
  EXPECT_EQ(nuke.tick, 250);
  EXPECT_EQ(play.replay().endTick, first.closingTick);
  EXPECT_EQ(play.replay().endSaved, first.closingSaved);

  load();
  play.run(std::nullopt);
  EXPECT_NE(play.report().closingTick, first.closingTick) << "no nuke: the level ends otherwise";
  // The nuke went from the attempt; the timed releases took over after the
  // replayed one.
  EXPECT_EQ(play.report().released, 4);
  for (int i = 0; i <= play.replay().last; ++i)
    EXPECT_NE(play.replay().records[static_cast<size_t>(i)].pibbet, ReplayCl::kNukeEvent) << i;
}

TEST_F(Retry, ALevelClosingAfterATakeOverKeepsOnlyWhatThePlayerDid) {
  load("270 assign 1 floater\n300 assign 0 blocker\n");
  play.run(std::nullopt);
  ASSERT_EQ(play.replay().last, 5);
  // The retry is taken over at 280 by a skill that is refused: nothing new is
  // recorded, and the blocker of the first attempt is no part of this one.
  load("280 assign 9 climber\n");
  play.run(std::nullopt);
  EXPECT_EQ(skilled.count(0), 0u);
  const ReplayCl& r = play.replay();
  EXPECT_EQ(r.endTick, play.report().closingTick);
  for (int i = 0; i <= r.last; ++i) EXPECT_NE(r.records[static_cast<size_t>(i)].tick, 300) << i;
  load();
  play.run(std::nullopt);
  EXPECT_EQ(skilled.count(0), 0u);
  EXPECT_EQ(skilled.count(1), 1u);
}

TEST_F(ReplayPlayback, AWholeAttemptFromAFileKeepsTheTimedReleasesOffToTheEnd) {
  playing->addReleasePoint(1, 40, 140, 1, 1);
  struct Case {
    const char* name;
    int fromFile, endTick;
    int released;  // after 700 ticks
  };
  const Case cases[] = {
      {"a retry: the timed releases take over", 0, 900, 3},
      {"a file of a whole attempt: nobody more", 1, 900, 1},
      {"a file that stops before the end: the timed releases take over", 1, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing->resetForLevel(level);
    playing->addReleasePoint(1, 40, 140, 1, 1);
    counter.reset();
    replay.records[0] = releaseEvent(240, 40, 40, 140, 1, 1);
    replay.last = 0;
    replay.position = 0;
    replay.playing = 1;
    replay.recording = 0;
    replay.fromFile = c.fromFile;
    replay.endTick = c.endTick;
    tick(700);
    EXPECT_EQ(playing->released, c.released);
    EXPECT_EQ(replay.playing, c.released == 1 ? 1 : 0) << "a whole attempt shows its replay to the end";
    playing->pibbets.killRange(1, 1);
  }
}

TEST(Replay, TakingOverMakesTheEventsThoseOfANewAttempt) {
  ReplayCl r;
  r.hasRecording = 1;
  r.last = 4;
  r.fromFile = 1;
  r.endTick = 800;
  r.endSaved = 3;
  r.retryPlayed = 4;  // the file's first four events were played by a retry
  r.beginLevel();
  ASSERT_EQ(r.playing, 1);
  EXPECT_EQ(r.retryPlayed, 4) << "a file keeps them";
  r.position = 2;
  EXPECT_EQ(r.eventCount(), 5) << "while played back, the whole attempt";
  r.takeOver();
  EXPECT_EQ((std::array<int, 5>{r.playing, r.recording, r.fromFile, r.endTick, r.endSaved}),
            (std::array<int, 5>{0, 1, 0, -1, -1}));
  EXPECT_EQ(r.eventCount(), 2) << "from now on, what was played and what is recorded";
  EXPECT_EQ(r.retryPlayed, 2) << "the player's events replace the rest";
  r.beginLevel();  // a retry of the new attempt plays at a retry's timing
  EXPECT_EQ(r.retryPlayed, 0);
}

}  // namespace
}  // namespace play
