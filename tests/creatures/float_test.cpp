// Opening the umbrella and floating down.
#include "sim_fixture.h"

namespace sim {
namespace {

class FloatTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 190, 319, 199);
  }
  PibbetProcCl* floater(int x, int y) {
    PibbetProcCl* p = add(x, y);
    p->assignSkill(SKILL_FLOATER);
    return p;
  }
};

TEST_F(FloatTest, WhipperSequenceTickByTick) {
  PibbetProcCl* p = floater(50, 20);
  // Expected movement per tick, from the rules: the faller falls 16 pixels;
  // in tick 16 the whipper starts and falls one more; whipper counts 1..15
  // fall one per tick, 16..18 hold, 19 rises, 20..35 sink at multiples of 4,
  // 36 sinks and hands over to the floater, which sinks every second tick.
  std::vector<int> expectDy;
  for (int t = 1; t <= 15; ++t) expectDy.push_back(1);
  expectDy.push_back(2);
  for (int c = 1; c <= 15; ++c) expectDy.push_back(1);
  for (int c = 16; c <= 18; ++c) expectDy.push_back(0);
  expectDy.push_back(-1);
  for (int c = 20; c <= 35; ++c) expectDy.push_back(c % 4 == 0 ? 1 : 0);
  expectDy.push_back(1);
  for (int c = 1; c <= 10; ++c) expectDy.push_back(c % 2);
  std::vector<int> dy, types;
  for (size_t t = 0; t < expectDy.size(); ++t) {
    const int y0 = p->y;
    step();
    dy.push_back(p->y - y0);
    types.push_back(type(p));
  }
  EXPECT_EQ(dy, expectDy);
  EXPECT_EQ(types[14], PROC_FALLER);
  EXPECT_EQ(types[15], PROC_WHIPPER);
  EXPECT_EQ(types[51], PROC_FLOATER);  // tick 52: replaced, the floater runs from tick 53
  EXPECT_EQ(p->skillMask, 5);
}

TEST_F(FloatTest, WhipperAndFloaterFrames) {
  PibbetProcCl* p = floater(50, 20);
  step(16);
  std::vector<int> frames{p->sprite};
  for (int c = 1; c <= 20; ++c) {
    step();
    frames.push_back(p->sprite);
  }
  EXPECT_EQ(frames, (std::vector<int>{28, 28, 28, 28, 29, 29, 29, 29, 30, 30, 30, 30, 31, 31, 31, 31, 33, 33, 33, 33,
                                      33}));
  step(16);  // to the floater's first tick
  std::vector<int> sway;
  for (int i = 0; i < 9; ++i) {
    step();
    sway.push_back(p->sprite);
    step(3);
  }
  EXPECT_EQ(sway, (std::vector<int>{34, 35, 35, 34, 33, 32, 32, 33, 34}));
}

// Whatever the height, a floater lands walking and never splats.
class FloatLanding : public FloatTest, public ::testing::WithParamInterface<int> {};

TEST_P(FloatLanding, NeverSplats) {
  const int height = GetParam();
  PibbetProcCl* p = floater(50, 189 - height);
  stepUntil([&] { return type(p) == PROC_WALKER || !inPlay(p); }, 1000);
  ASSERT_TRUE(inPlay(p));
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->y, 189);
  EXPECT_EQ(soundCount(8), 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, FloatLanding, ::testing::Values(10, 16, 20, 40, 100, 180));

TEST_F(FloatTest, FloaterSinkingOutOfTheLevelIsLost) {
  build(320, 200);
  PibbetProcCl* p = floater(50, 20);
  stepUntil([&] { return !inPlay(p); }, 1000);
  EXPECT_FALSE(inPlay(p));
  EXPECT_EQ(soundCount(3), 1);
  EXPECT_EQ(playing->out, 0);
}

}  // namespace
}  // namespace sim
