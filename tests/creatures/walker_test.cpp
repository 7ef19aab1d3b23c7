// Walking: the four-tick beat, steps up and down, steep steps, walls, edges,
// the level's sides, and walking on ceilings.
#include "sim_fixture.h"

namespace sim {
namespace {

class WalkerTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
};

TEST_F(WalkerTest, LandsAndWalksOnePixelEveryFourthTick) {
  PibbetProcCl* p = add(50, 149);
  EXPECT_EQ(type(p), PROC_FALLER);
  step();
  // The faller lands on tick 0 and its walker steps in the same tick.
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->x, 51);
  EXPECT_EQ(p->skillMask, 255);
  for (int t = 1; t < 4; ++t) {
    step();
    EXPECT_EQ(p->x, 51) << "tick " << t;
  }
  step();
  EXPECT_EQ(p->x, 52);
  EXPECT_EQ(p->y, 149);
  EXPECT_EQ(p->sprite, 1);  // (tick 4 / 4) mod 8
}

TEST_F(WalkerTest, SpriteCyclesWithTheTickCounter) {
  PibbetProcCl* p = walker(50, 149);
  std::vector<int> frames;
  for (int i = 0; i < 9; ++i) {
    step(4);
    frames.push_back(p->sprite);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST_F(WalkerTest, TurnsAtAWallAndWalksBack) {
  fill(60, 130, 62, 149);
  PibbetProcCl* p = walker(50, 149);
  stepUntil([&] { return p->x == 59; }, 100);
  alignToWalkerTick();
  step();  // the beat at x 59 meets the wall: it turns without moving
  EXPECT_EQ(p->x, 59);
  EXPECT_EQ(p->facingRight, 0);
  EXPECT_EQ(type(p), PROC_WALKER);
  step(4);
  EXPECT_EQ(p->x, 58);
}

// A rise of h pixels ahead: how many beats it takes to stand on top, and where.
struct RiseCase {
  int height;
  int beats;  // -1: a wall, the walker turns
};

class WalkerRise : public WalkerTest, public ::testing::WithParamInterface<RiseCase> {};

TEST_P(WalkerRise, StepsUpOrTurns) {
  const RiseCase c = GetParam();
  fill(60, 150 - c.height, 100, 149);
  PibbetProcCl* p = walker(58, 149);  // at 59 after its first beat
  ASSERT_EQ(p->x, 59);
  step(3);
  if (c.beats < 0) {
    step();
    EXPECT_EQ(p->x, 59);
    EXPECT_EQ(p->y, 149);
    EXPECT_EQ(p->facingRight, 0);
    return;
  }
  // Each beat but the last rises one pixel in place; the last steps forward.
  for (int b = 1; b < c.beats; ++b) {
    step(4);
    EXPECT_EQ(p->x, 59) << "beat " << b;
    EXPECT_EQ(p->y, 149 - b) << "beat " << b;
  }
  step(4);
  EXPECT_EQ(p->x, 60);
  EXPECT_EQ(p->y, 149 - c.height);
  EXPECT_EQ(type(p), PROC_WALKER);
}

INSTANTIATE_TEST_SUITE_P(Heights, WalkerRise,
                         ::testing::Values(RiseCase{1, 1}, RiseCase{2, 2}, RiseCase{4, 4}, RiseCase{6, 6},
                                           RiseCase{7, -1}, RiseCase{12, -1}));

TEST_F(WalkerTest, StepsDownOnePixelAndFallsFromTwo) {
  struct Case {
    int drop;
    int behaviour;  // right after the beat that leaves x 59
    int y;
  };
  for (Case c : {Case{0, PROC_WALKER, 149}, Case{1, PROC_WALKER, 150}, Case{2, PROC_FALLER, 150},
                 Case{5, PROC_FALLER, 150}}) {
    playing->pibbets.killRange(1, 1);
    counter.reset();
    build(320, 200);
    fill(0, 150, 59, 199);
    fill(60, 150 + c.drop, 319, 199);
    PibbetProcCl* p = walker(58, 149);
    step(3);
    step();
    EXPECT_EQ(p->x, 60) << "drop " << c.drop;
    EXPECT_EQ(p->y, c.y) << "drop " << c.drop;
    EXPECT_EQ(type(p), c.behaviour) << "drop " << c.drop;
    // Whatever the drop, it ends up walking on the lower ground.
    step(20);
    EXPECT_EQ(type(p), PROC_WALKER) << "drop " << c.drop;
    EXPECT_EQ(p->y, 149 + c.drop) << "drop " << c.drop;
  }
}

TEST_F(WalkerTest, WalkingOffEitherSideLosesThePibbet) {
  for (int right : {0, 1}) {
    sounds.clear();
    counter.reset();
    playing->out = playing->released = 0;
    PibbetProcCl* p = walker(right ? 318 : 1, 149, right);
    EXPECT_EQ(p->x, right ? 319 : 0);
    EXPECT_EQ(playing->out, 1);
    step(4);
    EXPECT_FALSE(inPlay(p)) << "right " << right;
    EXPECT_EQ(playing->out, 0);
    EXPECT_EQ(playing->released, 1);
    EXPECT_EQ(playing->saved, 0);
    EXPECT_EQ(soundCount(3), 1);
    EXPECT_TRUE(update.dirty & 32);
  }
}

TEST_F(WalkerTest, WalksOnCeilingsWithEveryTestMirrored) {
  build(320, 200);
  fill(0, 0, 319, 49);     // ceiling
  fill(60, 50, 100, 50);   // one pixel lower from x 60: a step "up" towards the ceiling's side
  fill(120, 0, 122, 60);   // a wall hanging from the ceiling
  PibbetProcCl* p = walker(50, 50, 1, 0);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->x, 51);
  EXPECT_EQ(p->y, 50);
  stepUntil([&] { return p->x == 60; }, 100);
  EXPECT_EQ(p->y, 51);
  // Past the end of the lower part it steps back by one.
  stepUntil([&] { return p->x == 101; }, 300);
  EXPECT_EQ(p->y, 50);
  // The hanging wall turns it.
  stepUntil([&] { return p->facingRight == 0; }, 200);
  EXPECT_EQ(p->x, 119);
}

TEST_F(WalkerTest, WalkerRisingIntoTheTopRowTurnsAbout) {
  build(320, 200);
  fill(0, 5, 319, 199);
  fill(60, 0, 100, 4);
  PibbetProcCl* p = walker(58, 4);
  stepUntil([&] { return p->y == 0; }, 100);
  EXPECT_EQ(p->x, 59);
  EXPECT_EQ(p->facingRight, 0);
}

}  // namespace
}  // namespace sim
