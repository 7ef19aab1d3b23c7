// The tick and the driver in situations the everyday frame rarely shows: a
// rate change in the middle of a countdown, two edge steps a frame at 30
// frames per second, the status word of a pibbet that stays hovered, and the
// panel's right button while a replay plays.
#include "play_fixture.h"

namespace play {
namespace {

class AuditTick : public PlayFixture {
 protected:
  void SetUp() override {
    build(960, 400);
    fill(0, 350, 959, 399);
    level.stats.pibbetCount = 10;
    level.stats.toSave = 5;
    level.stats.releaseRate = 50;
    level.stats.minutes = 5;
    level.stats.width = level.width();
    level.stats.height = level.height();
    level.skillCounts = {5, 5, 5, 5, 5, 5, 5, 5};
    playing->resetForLevel(level);
    clock.setDivisor(1);
  }
  // Counter values of the ticks in which a pibbet was released.
  std::vector<int> releaseTicks(int n, int changeRateAt = -1, int newRate = 0) {
    std::vector<int> at;
    for (int t = 0; t < n; ++t) {
      if (counter.tick == changeRateAt) playing->releaseRate = newRate;
      const int before = playing->released;
      const int now = counter.tick;
      tick();
      if (playing->released != before) at.push_back(now);
    }
    return at;
  }
};

// ---- releases -------------------------------------------------------------------

TEST_F(AuditTick, ARateRaisedPastTheCountdownReleasesInTheNextTick) {
  playing->releaseRate = 1;  // 212 ticks apart
  playing->addReleasePoint(1, 100, 340, 1, 1);
  // 60 ticks after the first release the rate goes to 99 (16 ticks apart).
  EXPECT_EQ(releaseTicks(340, 300, 99), (std::vector<int>{240, 300, 316, 332}));
}

// ---- scrolling and rate repeat at either frame rate ---------------------------------

struct FrameRateCase {
  int frameDivisor;
  int frames;
  int left;  // after scrolling right from 100
  int rate;  // Rate Up held from 50
};

void PrintTo(const FrameRateCase& c, std::ostream* os) { *os << c.frameDivisor << " x " << c.frames; }

class FrameRate : public AuditTick, public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(FrameRate, ScrollsAndRepeatsOncePerSixtiethOfASecond) {
  const FrameRateCase& c = GetParam();
  playing->view = {100, 50, 420, 250};
  startDriver();
  clock.setDivisor(c.frameDivisor);
  sys->mouseX = 639;
  sys->mouseY = 200;
  root.key(38);  // Up held
  frame(c.frames);
  EXPECT_EQ(playing->view.left, c.left);
  EXPECT_EQ(playing->releaseRate, c.rate);
}

// Steps (accel + 8) >> 2 for accel 1, 2, ...: 2, 2, 2, 3, 3, 3, 3, 4.
INSTANTIATE_TEST_SUITE_P(Cases, FrameRate,
                         ::testing::Values(FrameRateCase{1, 4, 109, 52}, FrameRateCase{1, 8, 122, 54},
                                           FrameRateCase{2, 4, 122, 54}));

// ---- the status word --------------------------------------------------------------

struct StaysHoveredCase {
  const char* label;
  bool otherTakesOver;  // the first pibbet leaves and a second one is hovered
};

void PrintTo(const StaysHoveredCase& c, std::ostream* os) { *os << c.label; }

class StaysHovered : public AuditTick, public ::testing::WithParamInterface<StaysHoveredCase> {};

TEST_P(StaysHovered, LeavesTheStatusWordAlone) {
  startDriver();
  PibbetProcCl* a = walker(100, 349);
  PibbetProcCl* b = walker(400, 349);
  playing->view = {0, 200, 320, 400};
  mouseAt(200, 298);
  frame();
  ASSERT_EQ(playing->hovered, a);
  ASSERT_EQ(update.statusText, "Walker");
  update.clearDirty(DIRTY_STATUS);
  ASSERT_TRUE(b->assignSkill(SKILL_BUILDER));
  if (GetParam().otherTakesOver) {
    a->x = 400;
    b->x = 100;
  } else {
    ASSERT_TRUE(a->assignSkill(SKILL_BUILDER));
  }
  frame();
  EXPECT_EQ(playing->hovered, GetParam().otherTakesOver ? b : a);
  EXPECT_EQ(update.statusText, "Walker");
  EXPECT_EQ(update.dirty & DIRTY_STATUS, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaysHovered,
                         ::testing::Values(StaysHoveredCase{"SamePibbet", false}, StaysHoveredCase{"Another", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- the panel's right button while a replay plays ----------------------------------

class RightButtonDuringReplay : public AuditTick {
 protected:
  void SetUp() override {
    AuditTick::SetUp();
    startDriver();
    pibbet = walker(100, 349);
    playing->view = {0, 200, 320, 400};
    mouseAt(200, 298);
    frame();
    click(MOUSE_RIGHT_DOWN, 200, 298);
    ASSERT_EQ(playing->locked, pibbet);
    // A replay of an earlier attempt with one event still to come.
    RecordCl later;
    later.tick = 5000;
    later.pibbet = 0;
    later.a = SKILL_DIGGER;
    replay.records[0] = later;
    replay.last = 0;
    replay.position = 0;
    replay.playing = 1;
    replay.recording = 0;
  }
  PibbetProcCl* pibbet = nullptr;
};

TEST_F(RightButtonDuringReplay, LeavesTheRateAlone) {
  for (int button : {0, 1}) {
    playing->releaseRate = 70;
    update.clearDirty(DIRTY_RATE);
    EXPECT_EQ(click(MOUSE_RIGHT_DOWN, 1 + 32 * button + 3, 440), PROC_STOP);
    EXPECT_EQ(playing->releaseRate, 70) << button;
    EXPECT_EQ(update.dirty & DIRTY_RATE, 0) << button;
  }
  EXPECT_EQ(replay.playing, 1);
}

TEST_F(RightButtonDuringReplay, GivingASkillTakesOverAndEndsPause) {
  root.key(80);
  ASSERT_EQ(playing->speed, SPEED_PAUSED);
  click(MOUSE_RIGHT_DOWN, 1 + 32 * (2 + SKILL_CLIMBER) + 3, 440);
  EXPECT_TRUE(pibbet->skillFlags & 1);
  EXPECT_EQ(playing->speed, SPEED_NORMAL);
  EXPECT_EQ(playing->modeButton, MODE_NONE);
  EXPECT_EQ(replay.playing, 0);
  EXPECT_EQ(replay.recording, 1);
  // The skill replaced the unplayed event.
  EXPECT_EQ(replay.last, 0);
  EXPECT_EQ(replay.records[0].pibbet, pibbet->id);
  EXPECT_EQ(replay.records[0].a, SKILL_CLIMBER);
  EXPECT_EQ(replay.records[0].tick, counter.tick);
}

TEST_F(RightButtonDuringReplay, ASkillThePibbetCannotTakeKeepsTheReplay) {
  pibbet->skillFlags |= 1;  // already a climber
  click(MOUSE_RIGHT_DOWN, 1 + 32 * (2 + SKILL_CLIMBER) + 3, 440);
  EXPECT_EQ(replay.playing, 1);
  EXPECT_EQ(playing->skillCounts[SKILL_CLIMBER], 5);
}

}  // namespace
}  // namespace play
