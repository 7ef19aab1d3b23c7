// The game tick and the driver: releases and their order, the end condition,
// the clock, the nuke, speed modes, hover, status text, edge scrolling, rate
// repeat, clicks and keys.
#include "play_fixture.h"

namespace play {
namespace {

// The ground starts at row 350, so a pibbet stands at y 349. With the divisor at 1 and normal
// speed a frame runs one tick, which lets the tests count frames as ticks.
class TickTest : public PlayFixture {
 protected:
  void SetUp() override {
    build(960, 400);
    fill(0, 350, 959, 399);
    setLevel(10, 50);
    clock.setDivisor(1);
  }
  // The stats are filled before resetForLevel, which sets playing up from them, so that call must
  // stay last. Width and height are read from the level, so build has to come before this. toSave
  // is half the count rounded down: 10 gives 5 and 1 gives 0.
  void setLevel(int pibbets, int rate, int minutes = 5, int seconds = 0) {
    level.stats.pibbetCount = pibbets;
    level.stats.toSave = pibbets / 2;
    level.stats.releaseRate = rate;
    level.stats.minutes = minutes;
    level.stats.seconds = seconds;
    level.stats.width = level.width();
    level.stats.height = level.height();
    level.skillCounts = {5, 5, 5, 5, 5, 5, 5, 5};
    playing->resetForLevel(level);
  }
  // Ticks (counter values) at which a pibbet was released, over n ticks.
  std::vector<int> releaseTicks(int n) {
    std::vector<int> at;
    for (int t = 0; t < n; ++t) {
      const int before = playing->released;
      // Read before tick() because a tick belongs to the counter value it starts with. Read
      // afterwards, the first release would show as 241 instead of 240.
      const int now = counter.tick;
      tick();
      if (playing->released != before) at.push_back(now);
    }
    return at;
  }
  // Where the pibbets were released, from the recorder's release events.
  std::vector<int> releaseXs() {
    std::vector<int> xs;
    // A pibbet field of -1 marks a release, and its a field holds the x. Skill records carry a
    // pibbet id there and are skipped.
    for (int i = 0; i <= replay.last; ++i)
      if (replay.records[static_cast<size_t>(i)].pibbet == -1) xs.push_back(replay.records[static_cast<size_t>(i)].a);
    return xs;
  }
};

// ---- releases -------------------------------------------------------------------

struct RateCase {
  int rate;
  std::vector<int> ticks;
};

class ReleaseRate : public TickTest, public ::testing::WithParamInterface<RateCase> {};

// The gap is 16 ticks at rate 99, 114 at rate 50 and 212 at rate 1, so rate 1 releases at 240, 240
// + 212 = 452 and 664. At the two faster rates the 800 ticks would also show a fourth release,
// which must not come.
TEST_P(ReleaseRate, FirstAtTick240ThenEvery214MinusTwiceTheRate) {
  setLevel(3, GetParam().rate);
  playing->addReleasePoint(1, 100, 340, 1, 1);
  EXPECT_EQ(releaseTicks(800), GetParam().ticks);
  EXPECT_EQ(playing->releaseTimer, RELEASE_NONE);  // all three are out
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseRate,
                         ::testing::Values(RateCase{99, {240, 256, 272}}, RateCase{1, {240, 452, 664}},
                                           RateCase{50, {240, 354, 468}}));

TEST_F(TickTest, EntrancesOpenWithTheirSounds) {
  playing->addReleasePoint(1, 100, 340, 1, 1);
  // These are ticks 0 to 240, so the run ends with the tick of the first release.
  tick(241);
  const std::vector<int> timed = {sounds.begin(), sounds.end()};
  EXPECT_EQ(timed, (std::vector<int>{12, 6}));
}

struct OrderCase {
  std::vector<int> numbers;  // entrance numbers in ring order; entrance n releases at x = 10 n
  std::vector<int> xs;
};

class ReleaseOrder : public TickTest, public ::testing::WithParamInterface<OrderCase> {};

// The first release uses entrance 1 wherever it stands in the ring, and each later one steps
// backwards: ring 1, 2, 3 gives x 10, 30, 20, while ring 3, 2, 1 gives 10, 20, 30. Two entrances
// look the same in both directions, so only the cases with three fix the direction.
TEST_P(ReleaseOrder, CyclesThroughTheReleasePoints) {
  setLevel(6, 99);
  for (int n : GetParam().numbers) playing->addReleasePoint(n, 10 * n, 340, 1, 1);
  // Six releases at rate 99 fall on ticks 240, 256, ... 320; the + 1 takes in the last of them.
  tick(240 + 16 * 5 + 1);
  EXPECT_EQ(releaseXs(), GetParam().xs);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseOrder,
                         ::testing::Values(OrderCase{{1, 2}, {10, 20, 10, 20, 10, 20}},
                                           OrderCase{{1, 2, 3}, {10, 30, 20, 10, 30, 20}},
                                           OrderCase{{3, 2, 1}, {10, 20, 30, 10, 20, 30}}));

TEST_F(TickTest, NoReleasePointReleasesNobody) {
  EXPECT_TRUE(releaseTicks(1000).empty());
  EXPECT_EQ(playing->released, 0);
}

// ---- the end ------------------------------------------------------------------------

TEST_F(TickTest, ClosesThirtyTicksAfterTheLastPibbetIsGone) {
  startDriver();
  setLevel(1, 50);
  playing->addReleasePoint(1, 100, 340, 1, 1);
  tick(241);
  ASSERT_EQ(pibbetCount(), 1);
  // A living pibbet holds the level open. A closing during these 100 ticks would add an entry to
  // closingTicks and fail the exact comparison at the end.
  tick(100);
  playing->pibbets.killRange(1, 1);
  const int gone = counter.tick;
  tick(100);
  // endDelay counts in ticks gone, gone + 1, ...: it reaches 30 in tick gone + 29.
  EXPECT_EQ(closingTicks, (std::vector<int>{gone + 29}));
}

TEST_F(TickTest, TimeRunsOutOncePerSecondAndKeepsClosing) {
  startDriver();
  setLevel(1, 50, 1, 1);
  // This local hides the fixture's clock for the rest of the test.
  std::vector<std::pair<int, int>> clock;
  for (int t = 0; t < 250; ++t) {
    // Cleared before every tick, so a bit found afterwards was set by that tick.
    update.clearDirty(DIRTY_TIME);
    tick();
    if (update.dirty & DIRTY_TIME) clock.push_back({playing->minutes, playing->seconds});
  }
  // The time changes every 60 ticks, so 250 ticks from 1:01 give four entries.
  EXPECT_EQ(clock, (std::vector<std::pair<int, int>>{{1, 0}, {0, 59}, {0, 58}, {0, 57}}));
  setLevel(0, 50, 0, 1);
  level.stats.pibbetCount = 5;  // not yet released: only the clock ends the level
  tick(200);
  // The counter starts again at 0 with the second setLevel. 0:01 turns to 0:00 in tick 59, and
  // time is up a second later, in tick 119. Closing is asked for again each second, hence 179; the
  // next would be 239, past the 200 ticks run here.
  EXPECT_EQ(closingTicks, (std::vector<int>{119, 179}));
}

TEST_F(TickTest, PibbetsStillWalkingAreNotSavedWhenTimeRunsOut) {
  startDriver();
  // Five seconds reach 0:00 in tick 299 and run out in tick 359. Both pibbets are out by then,
  // released at 240 and 256.
  setLevel(2, 99, 0, 5);
  driverHooks().lostScreen = [] { return new BaseProcCl; };
  playing->addReleasePoint(1, 100, 349, 1, 1);
  frame(360);
  EXPECT_EQ(closingTicks, (std::vector<int>{359}));
  EXPECT_EQ(pibbetCount(), 2);
  EXPECT_EQ(playing->saved, 0);
  // Closing doesn't end the driver at once; it takes one more frame to be replaced.
  frame();
  // The driver ended and the lost screen took its place.
  ASSERT_EQ(root.childCount(), 1);
  EXPECT_EQ(root.firstChild()->proc->type(), 2);
}

// ---- the nuke --------------------------------------------------------------------------

TEST_F(TickTest, NukeNeedsTwoClicksThenCountsDownOneEveryFiveTicks) {
  startDriver();
  setLevel(20, 99);
  playing->addReleasePoint(1, 100, 349, 1, 1);
  // Releases fall on ticks 240, 256, 272 and 288, so 289 frames leave four pibbets out.
  frame(240 + 16 * 3 + 1);
  ASSERT_EQ(pibbetCount(), 4);
  // Panel buttons are 32 pixels wide and begin at x 1, so this is 5 pixels into button 11, the
  // nuke.
  const int nuke = 1 + 32 * 11 + 5;
  click(MOUSE_LEFT_DOWN, nuke, 440);
  EXPECT_EQ(playing->selectedSkill, SELECT_NUKE);
  EXPECT_NE(playing->releaseTimer, RELEASE_NUKE);
  click(MOUSE_LEFT_DOWN, nuke, 440);
  EXPECT_EQ(playing->releaseTimer, RELEASE_NUKE);
  // released jumps to the full count, so the sixteen pibbets still waiting are written off.
  EXPECT_EQ(playing->released, 20);
  std::vector<int> started;  // tick at which each pibbet's countdown began
  for (int f = 0; f < 25; ++f) {
    const int now = counter.tick;
    frame();
    for (ProcNode* n = playing->pibbets.firstChild(); n; n = playing->pibbets.nextChild(n)) {
      auto* p = static_cast<PibbetProcCl*>(n->proc);
      // The timer is 1 only in the frame where the countdown starts, so each pibbet is entered
      // once. Id and tick share one number: pibbet 2 starting at tick 300 becomes 2300.
      if (p->bombTimer == 1) started.push_back(p->id * 1000 + now);
    }
  }
  ASSERT_EQ(started.size(), 4u);
  for (size_t i = 0; i < started.size(); ++i) {
    EXPECT_EQ(started[i] / 1000, static_cast<int>(i));  // in release order
    // The id part is a multiple of 1000 and so of 5, which means the remainder tests the tick
    // alone.
    EXPECT_EQ(started[i] % 5, 0);
    if (i) {
      EXPECT_EQ(started[i] % 1000 - started[i - 1] % 1000, 5);
    }
  }
  EXPECT_EQ(pibbetCount(), 4);  // no more releases
}

// ---- speed modes ------------------------------------------------------------------------

TEST_F(TickTest, PauseStopsTicksObjectsAndTimeButNotScrolling) {
  startDriver();
  auto* water = place<ConObjCl>(definition(4, OBJ_WATER), {10, 10});
  frame(60);
  const int tick0 = counter.tick, frame0 = water->frame, seconds0 = playing->seconds, minutes0 = playing->minutes;
  EXPECT_EQ(root.key(80), PROC_STOP);
  EXPECT_EQ(playing->speed, 0);
  EXPECT_EQ(playing->modeButton, MODE_PAUSE);
  // The mouse stays at the right edge during the pause, so the view must move while the counter,
  // the water and the time stand still.
  sys->mouseX = 639;
  sys->mouseY = 200;
  frame(120);
  EXPECT_EQ(counter.tick, tick0);
  EXPECT_EQ(water->frame, frame0);
  EXPECT_EQ((std::pair{playing->minutes, playing->seconds}), (std::pair{minutes0, seconds0}));
  EXPECT_GT(playing->view.left, 0);
  // A click in the level resumes normal speed.
  click(MOUSE_LEFT_DOWN, 300, 200);
  EXPECT_EQ(playing->speed, 1);
  EXPECT_EQ(playing->modeButton, MODE_NONE);
  frame();
  EXPECT_EQ(counter.tick, tick0 + 1);
}

struct SpeedCase {
  int frameDivisor;
  int ticksPerFrame;
};

class FastForward : public TickTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FastForward, RunsSixTicksPerFrameAtSixtyFramesPerSecond) {
  // Ticks per frame are speed times divisor, so speed 6 gives 6 and 12. After Enter a frame adds
  // the divisor alone: with divisor 2 the count ends at 3 * 12 + 2 = 38.
  clock.setDivisor(GetParam().frameDivisor);
  startDriver();
  click(MOUSE_LEFT_DOWN, 1 + 32 * 12 + 3, 450);
  EXPECT_EQ(playing->speed, 6);
  EXPECT_EQ(playing->modeButton, MODE_FAST);
  frame(3);
  EXPECT_EQ(counter.tick, 3 * GetParam().ticksPerFrame);
  root.key(13);  // Enter toggles back
  EXPECT_EQ(playing->speed, 1);
  frame();
  EXPECT_EQ(counter.tick, 3 * GetParam().ticksPerFrame + GetParam().frameDivisor);
}

INSTANTIATE_TEST_SUITE_P(Cases, FastForward, ::testing::Values(SpeedCase{1, 6}, SpeedCase{2, 12}));

// ---- the driver's end ------------------------------------------------------------------------

class Outcome : public TickTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Does nothing but report the type it was given, so a test can tell which hook made it and where
// it stands among the children.
class ScreenProcCl : public BaseProcCl {
 public:
  explicit ScreenProcCl(int type) : type_(type) {}
  int type() const override { return type_; }

 private:
  int type_;
};

// With 5 to save, 4 saved leads to the lost screen (8), and 5 or 9 to the won screen (7). saved is
// set before startClosing, and the result shows as the screen that replaces the driver one frame
// later.
TEST_P(Outcome, WonWhenSavedReachesToSaveAsTheClosingEnds) {
  auto [saved, screen] = GetParam();
  driverHooks().wonScreen = [] { return new ScreenProcCl(7); };
  driverHooks().lostScreen = [] { return new ScreenProcCl(8); };
  startDriver();
  EXPECT_EQ(driver->phase, PHASE_PLAYING);
  frame();
  playing->saved = saved;  // to save: 5
  driver->startClosing();
  EXPECT_EQ(driver->phase, PHASE_CLOSED);
  frame();
  ASSERT_EQ(root.childCount(), 1);
  EXPECT_EQ(root.firstChild()->proc->type(), screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, Outcome, ::testing::Values(std::pair{4, 8}, std::pair{5, 7}, std::pair{9, 7}));

TEST_F(TickTest, TheDriverAddsItsChildrenAndWaitsForTheOpeningFade) {
  int* phaseSeen = nullptr;
  driverHooks().levelView = [] { return new ScreenProcCl(10); };
  driverHooks().cursor = [] { return new ScreenProcCl(34); };
  // The fade receives the address of the driver's own phase and reports progress by writing
  // through it. This one sets PHASE_OPENING and leaves it there.
  driverHooks().openingFade = [&phaseSeen](int* phase) {
    phaseSeen = phase;
    *phase = PHASE_OPENING;
    return new ScreenProcCl(35);
  };
  sys->mouseX = 100;
  sys->mouseY = 50;
  playing->view = {30, 20, 350, 220};
  // The mouse and the view must be set before this call, because starting the driver already works
  // out the cursor's level position. Two screen pixels make one level pixel: 30 + 100 / 2 = 80 and
  // 20 + 50 / 2 = 45.
  startDriver();
  EXPECT_EQ(phaseSeen, &driver->phase);
  EXPECT_EQ(sys->cursorLevelX, 80);
  EXPECT_EQ(sys->cursorLevelY, 45);
  std::vector<int> types;
  for (ProcNode* n = driver->firstChild(); n; n = driver->nextChild(n)) types.push_back(n->proc->type());
  EXPECT_EQ(types, (std::vector<int>{10, 34, 35}));
}

// ---- hover and status -----------------------------------------------------------------------

struct HoverCase {
  const char* label;
  int locked;  // index of the locked pibbet, -1 none
  int hovered;
};

class Hover : public TickTest, public ::testing::WithParamInterface<HoverCase> {};

// The results fit one pass in list order, where a candidate gives way to a higher priority or to
// the locked pibbet. With index 2 locked, 1 beats 0 and then 2 beats 1. With index 0 locked, 1
// still replaces it because of its priority of 50.
TEST_P(Hover, HigherPriorityWinsAndTheLockedPibbetWhenLater) {
  startDriver();
  std::vector<PibbetProcCl*> ps = {walker(100, 349), walker(100, 349), walker(100, 349)};
  ps[1]->selectPriority = 50;
  playing->locked = GetParam().locked >= 0 ? ps[static_cast<size_t>(GetParam().locked)] : nullptr;
  playing->view = {0, 200, 320, 400};
  // With the view's corner at (0, 200) this is level position (100, 349), right on the walkers.
  mouseAt(200, 298);
  frame();
  EXPECT_EQ(playing->hovered, ps[static_cast<size_t>(GetParam().hovered)]);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hover,
                         ::testing::Values(HoverCase{"NoneLocked", -1, 1}, HoverCase{"LockedLater", 2, 2},
                                           HoverCase{"LockedFirst", 0, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TickTest, HoverNeedsTheViewASkillLeftAndCanAssign) {
  startDriver();
  PibbetProcCl* p = walker(100, 349);
  playing->view = {0, 200, 320, 400};
  mouseAt(200, 298);
  frame();
  EXPECT_EQ(playing->hovered, p);
  EXPECT_EQ(update.statusText, "Walker");
  playing->skillCounts[0] = 0;
  frame();
  EXPECT_EQ(playing->hovered, nullptr);
  EXPECT_EQ(update.statusText, "");
  // The count is restored before the climber flag is set, so the last check fails to hover for one
  // reason only.
  playing->skillCounts[0] = 1;
  p->skillFlags |= 1;  // already a climber
  frame();
  EXPECT_EQ(playing->hovered, nullptr);
}

TEST_F(TickTest, StatusTextNamesThePanelButtons) {
  startDriver();
  const char* names[13] = {"Rate Down", "Rate Up", "Climber", "Floater", "Bomber", "Blocker", "Builder",
                           "Basher", "Miner", "Digger", "Paws", "Nuke 'Em", "Speed Up"};
  for (int b = 0; b < 13; ++b) {
    // Aims at the middle of button b. The last button ends at x 416, so the mouse at 500 further
    // down is off the row.
    mouseAt(1 + 32 * b + 16, 431);
    frame();
    EXPECT_EQ(update.statusText, names[b]);
  }
  mouseAt(500, 450);
  frame();
  EXPECT_EQ(update.statusText, "");
  update.clearDirty(DIRTY_STATUS);
  frame();
  EXPECT_EQ(update.dirty & DIRTY_STATUS, 0);  // the same text is not marked again
}

TEST_F(TickTest, ClickGivesTheSelectedSkillToTheHoveredPibbetOnce) {
  startDriver();
  PibbetProcCl* p = walker(100, 349);
  playing->view = {0, 200, 320, 400};
  // The key "1" has code 49 and stands for skill 0, so 49 + n selects skill n.
  root.key(49 + SKILL_BOMBER);
  playing->skillCounts[SKILL_BOMBER] = 1;
  mouseAt(200, 298);
  frame();
  ASSERT_EQ(playing->hovered, p);
  EXPECT_EQ(click(MOUSE_LEFT_DOWN, 200, 298), PROC_STOP);
  EXPECT_EQ(p->bombTimer, 1);
  EXPECT_EQ(playing->skillCounts[SKILL_BOMBER], 0);
  // A second click before the next frame finds no count left.
  click(MOUSE_LEFT_DOWN, 200, 298);
  EXPECT_EQ(playing->skillCounts[SKILL_BOMBER], 0);
}

TEST_F(TickTest, RightClickLocksAndGivesSkillsFromThePanel) {
  startDriver();
  PibbetProcCl* p = walker(100, 349);
  playing->view = {0, 200, 320, 400};
  mouseAt(200, 298);
  frame();
  click(MOUSE_RIGHT_DOWN, 200, 298);
  EXPECT_EQ(playing->locked, p);
  EXPECT_EQ(soundCount(11), 1);
  // The two rate buttons come before the skills, hence the 2. One right click both selects the
  // floater and gives it to the locked pibbet, although the cursor is on the panel, and takes the
  // count from 5 to 4.
  click(MOUSE_RIGHT_DOWN, 1 + 32 * (2 + SKILL_FLOATER), 440);
  EXPECT_EQ(playing->selectedSkill, SKILL_FLOATER);
  EXPECT_TRUE(p->skillFlags & 2);
  EXPECT_EQ(playing->skillCounts[SKILL_FLOATER], 4);
  // Rate shortcuts: 99 and back to the level's rate.
  click(MOUSE_RIGHT_DOWN, 1 + 32 + 3, 440);
  EXPECT_EQ(playing->releaseRate, 99);
  click(MOUSE_RIGHT_DOWN, 3, 440);
  EXPECT_EQ(playing->releaseRate, 50);
}

// ---- scrolling and rate repeat --------------------------------------------------------------------

struct ScrollCase {
  const char* label;
  int width, height;
  // In screen pixels, whereas left and top below are in level pixels. Positions outside the
  // screen, such as -5, still scroll.
  int mouseX, mouseY;
  int frames;
  int left, top;
};

class EdgeScroll : public TickTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(EdgeScroll, AcceleratesAndStopsAtTheBorders) {
  const ScrollCase& c = GetParam();
  // Replaces the level made in SetUp, so setLevel must run again to pick up the new size.
  build(c.width, c.height);
  setLevel(10, 50);  // nobody is released: the level does not end
  playing->view = {100, 50, 420, 250};
  if (c.width == 320) playing->view = {0, 0, 320, 200};
  startDriver();
  clock.setDivisor(1);
  sys->mouseX = c.mouseX;
  sys->mouseY = c.mouseY;
  frame(c.frames);
  EXPECT_EQ(playing->view.left, c.left);
  EXPECT_EQ(playing->view.top, c.top);
  EXPECT_EQ(playing->view.right, c.left + 320);
  EXPECT_EQ(playing->view.bottom, c.top + 200);
}

// The view covers 320 by 200 level pixels, so left ends at 960 - 320 = 640 and top at 400 - 200 =
// 200. The four-frame case adds its steps to the start: 100 + 2 + 2 + 2 + 3 = 109. The narrow
// level is exactly as large as the view and can't scroll at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeScroll,
    ::testing::Values(
        // Steps (accel + 8) >> 2: 2, 2, 2, 3 after four frames.
        ScrollCase{"RightFourFrames", 960, 400, 639, 300, 4, 109, 50},
        ScrollCase{"RightBorder", 960, 400, 700, 300, 200, 640, 50},
        ScrollCase{"LeftBorder", 960, 400, 0, 300, 200, 0, 50},
        ScrollCase{"TopLeftCorner", 960, 400, -5, -5, 200, 0, 0},
        ScrollCase{"BottomBorder", 960, 400, 300, 479, 200, 100, 200},
        ScrollCase{"NarrowLevel", 320, 200, 639, 479, 50, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TickTest, RateButtonsRepeatOnEvenFramesWithinTheirBounds) {
  startDriver();
  clock.setDivisor(1);
  root.key(38);  // Up held
  // One step every second frame takes the rate from 50 to 55. The 200 frames after that would add
  // 100 more, so the 99 comes from the upper bound.
  frame(10);
  EXPECT_EQ(playing->releaseRate, 55);
  frame(200);
  EXPECT_EQ(playing->releaseRate, 99);
  // A negative code is the release of that key. Up has to be let go before Rate Down is held, or
  // the two would both ask for the rate.
  root.key(-38);
  click(MOUSE_LEFT_DOWN, 5, 440);  // Rate Down held
  frame(300);
  EXPECT_EQ(playing->releaseRate, 50);  // not below the level's rate
  click(MOUSE_LEFT_UP, 5, 440);
  EXPECT_EQ(driver->rateButton, 0);
  replay.playing = 1;
  root.key(38);
  frame(10);
  EXPECT_EQ(playing->releaseRate, 50);  // ignored while a replay plays
  replay.playing = 0;
}

// ---- keys ---------------------------------------------------------------------------------------

TEST_F(TickTest, DirectionKeysFilterAndExcludeEachOther) {
  startDriver();
  // Left is key 37 and Right is 39. While Left is held, pressing Right has no effect, so rightOnly
  // stays 0; after Left is released the same key works.
  EXPECT_EQ(root.key(37), PROC_STOP);
  EXPECT_EQ(playing->leftOnly, 1);
  root.key(39);
  EXPECT_EQ(playing->rightOnly, 0);
  PibbetProcCl* right = walker(100, 349, 1);
  EXPECT_FALSE(right->canAssign(SKILL_CLIMBER));
  root.key(-37);
  EXPECT_EQ(playing->leftOnly, 0);
  EXPECT_TRUE(right->canAssign(SKILL_CLIMBER));
  root.key(39);
  EXPECT_EQ(playing->rightOnly, 1);
  root.key(-39);
  EXPECT_EQ(playing->rightOnly, 0);
}

TEST_F(TickTest, DigitKeysSelectSkillsAndOtherKeysPassThrough) {
  startDriver();
  EXPECT_EQ(root.key(49 + 6), PROC_STOP);
  EXPECT_EQ(playing->selectedSkill, 6);
  EXPECT_EQ(soundCount(1), 1);
  root.key(49 + 6);  // already selected: no new click sound
  EXPECT_EQ(soundCount(1), 1);
  // The driver is asked directly, because root.key would answer for the whole tree. A result of 0
  // means the key was not used here.
  EXPECT_EQ(driver->key(27), 0);  // Escape is left to the root
  // 57 - 49 is 8, one past the last skill, 7.
  EXPECT_EQ(driver->key(57), 0);  // "9" is no skill
  EXPECT_EQ(driver->key(97), 0);  // keypad digits neither
  // The first press pauses and the second resumes, so the speed is back at 1 below.
  EXPECT_EQ(root.key(80), PROC_STOP);
  EXPECT_EQ(root.key(80), PROC_STOP);
  EXPECT_EQ(playing->speed, 1);
}

// The valid range is 0 to 7: 12 ends at the top and -3 at the bottom, rather than being ignored.
TEST_F(TickTest, SelectSkillClamps) {
  playing->selectSkill(12);
  EXPECT_EQ(playing->selectedSkill, 7);
  playing->selectSkill(-3);
  EXPECT_EQ(playing->selectedSkill, 0);
}

}  // namespace
}  // namespace play
