// Falling, landing, splatting, falling out of the level, and the four endings.
#include "sim_fixture.h"

namespace sim {
namespace {

class FallerTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
};

// A fall of `distance` pixels onto the ground at row 150.
class FallDistance : public FallerTest, public ::testing::WithParamInterface<int> {};

TEST_P(FallDistance, LandsWalkingUpTo75AndSplatsFrom76) {
  const int d = GetParam();
  PibbetProcCl* p = add(50, 149 - d);
  if (d > 0) {
    step(d - 1);
    EXPECT_EQ(type(p), PROC_FALLER);
    EXPECT_EQ(p->y, 149 - 1);
    auto* faller = static_cast<FallerProcCl*>(p->behaviour());
    EXPECT_EQ(faller->fallDistance(), d - 1);
  }
  step();
  EXPECT_EQ(p->y, 149);
  const bool splats = d >= 76;
  EXPECT_EQ(type(p), splats ? PROC_SPLATTER : PROC_WALKER);
  EXPECT_EQ(soundCount(8), splats ? 1 : 0);
  EXPECT_EQ(p->skillMask, splats ? 0 : 255);
}

INSTANTIATE_TEST_SUITE_P(Distances, FallDistance, ::testing::Values(0, 1, 16, 75, 76, 120));

TEST_F(FallerTest, SpriteAdvancesEveryFourthTickThroughFourFrames) {
  PibbetProcCl* p = add(50, 10);
  EXPECT_EQ(p->sprite, 8);
  std::vector<int> frames;
  for (int i = 0; i < 6; ++i) {
    step();
    frames.push_back(p->sprite);
    step(3);
  }
  EXPECT_EQ(frames, (std::vector<int>{9, 10, 11, 8, 9, 10}));
  EXPECT_EQ(p->skillMask, 7);
}

TEST_F(FallerTest, FallsOutOfTheBottomAndOutOfTheTop) {
  build(320, 200);  // no ground at all
  PibbetProcCl* down = add(50, 100);
  PibbetProcCl* up = add(80, 100, 1, 0);
  EXPECT_EQ(playing->out, 2);
  // Down: lost once y passes height + 10 (211), i.e. in tick 111.
  step(110);
  EXPECT_TRUE(inPlay(down));
  EXPECT_TRUE(inPlay(up));  // up: y reaches -10 in tick 110 and -11 in 111
  EXPECT_EQ(down->y, 210);
  EXPECT_EQ(up->y, -10);
  step();
  EXPECT_FALSE(inPlay(down));
  EXPECT_FALSE(inPlay(up));
  EXPECT_EQ(soundCount(3), 2);
  EXPECT_EQ(playing->out, 0);
  EXPECT_EQ(playing->saved, 0);
}

TEST_F(FallerTest, SplatterEndsThePibbetAfter64Ticks) {
  PibbetProcCl* p = add(50, 149 - 80);
  step(80);
  ASSERT_EQ(type(p), PROC_SPLATTER);
  EXPECT_EQ(p->sprite, 56);  // its first tick ran with the landing
  step(62);
  EXPECT_EQ(p->sprite, 71);
  EXPECT_EQ(playing->out, 1);
  step();
  EXPECT_TRUE(inPlay(p));
  step();
  EXPECT_FALSE(inPlay(p));
  EXPECT_EQ(playing->out, 0);
}

// The endings objects start: the old behaviour is frozen, the ending added.
struct EndingCase {
  int type;
  int limit;
  int firstSprite;
};

class EndingTest : public FallerTest, public ::testing::WithParamInterface<EndingCase> {
 protected:
  void start(PibbetProcCl* p, int ending) {
    p->setActiveRange(0, PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
    BaseProcCl* b = nullptr;
    if (ending == PROC_DROWNER) b = new DrownerProcCl(p);
    if (ending == PROC_FLAMER) b = new FlamerProcCl(p);
    if (ending == PROC_EXITER) b = new ExiterProcCl(p);
    if (ending == PROC_SPLATTER) b = new SplatterProcCl(p, 0);
    p->addChild(b);
  }
};

TEST_P(EndingTest, PlaysItsFramesThenEndsThePibbet) {
  const EndingCase c = GetParam();
  fill(70, 140, 72, 149);  // a wall that stops a drifting drowner
  PibbetProcCl* p = walker(60, 149);
  const int startX = p->x;
  start(p, c.type);
  EXPECT_EQ(p->skillMask, 0);
  EXPECT_EQ(type(p), c.type);
  EXPECT_EQ(p->childCount(), 2);  // the frozen walker stays beside it
  std::vector<int> frames;
  for (int t = 0; t < c.limit; ++t) {
    step();
    frames.push_back(p->sprite);
  }
  EXPECT_TRUE(inPlay(p));
  for (int a = 0; a < c.limit; ++a) EXPECT_EQ(frames[static_cast<size_t>(a)], c.firstSprite + a / 4) << a;
  if (c.type == PROC_DROWNER)
    EXPECT_EQ(p->x, 69);  // one pixel per four ticks until the wall at 70
  else
    EXPECT_EQ(p->x, startX);  // the frozen walker does not move it
  step();
  EXPECT_FALSE(inPlay(p));
  EXPECT_EQ(playing->out, 0);
  EXPECT_EQ(soundCount(8), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTest,
                         ::testing::Values(EndingCase{PROC_SPLATTER, 64, 56}, EndingCase{PROC_DROWNER, 64, 88},
                                           EndingCase{PROC_FLAMER, 56, 104}, EndingCase{PROC_EXITER, 32, 118}));

TEST_F(FallerTest, DrownerDriftsOnePixelEveryFourTicks) {
  PibbetProcCl* p = walker(60, 149);
  const int x0 = p->x;
  p->setActiveRange(0, PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  p->addChild(new DrownerProcCl(p));
  step(3);
  EXPECT_EQ(p->x, x0);
  step();
  EXPECT_EQ(p->x, x0 + 1);
  step(8);
  EXPECT_EQ(p->x, x0 + 3);
}

TEST_F(FallerTest, ExiterCountsSavedAtItsStartButOnlyUpToReleased) {
  PibbetProcCl* a = walker(60, 149);
  PibbetProcCl* b = walker(80, 149);
  EXPECT_EQ(playing->released, 2);
  a->addChild(new ExiterProcCl(a));
  EXPECT_EQ(playing->saved, 1);
  EXPECT_TRUE(update.dirty & 64);
  EXPECT_EQ(playing->out, 2);
  playing->released = 1;  // as if the count had been reset meanwhile
  b->addChild(new ExiterProcCl(b));
  EXPECT_EQ(playing->saved, 1);
}

}  // namespace
}  // namespace sim
