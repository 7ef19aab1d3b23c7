/*
 * Drives FrameClock with a hand-set time instead of a real one. Setting a rate or divisor starts a
 * period at the current time, framePresented begins the wait for its deadline, and endWait starts
 * the next period from the time it is given. The last test reaches the same clock through the
 * global G, as frameDivisor does.
 */
#include "game/core/frameclock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/core/world.h"

namespace {

class FrameClockTest : public ::testing::Test {
 protected:
  void SetUp() override { clock.setSource([this] { return now; }); }
  uint64_t now = 100000;
  FrameClock clock;
};

TEST_F(FrameClockTest, APresentedFrameWaitsForItsDeadline) {
  clock.setFrameRate(60);
  EXPECT_EQ(clock.framePeriod(), 16);
  EXPECT_EQ(clock.deadline(), now + 16);
  EXPECT_FALSE(clock.waitPending());

  now += 5;
  clock.framePresented();
  EXPECT_TRUE(clock.waitPending());
  // Presenting at 100005 leaves the deadline alone: it is still 100000 + 16.
  EXPECT_EQ(clock.deadline(), 100016u);

  // The wait ended late: the next frame is due one period from then.
  now = 100030;
  clock.endWait(now);
  EXPECT_FALSE(clock.waitPending());
  EXPECT_EQ(clock.deadline(), 100046u);
}

TEST_F(FrameClockTest, FrameRates) {
  struct Case {
    int fps, period;
  } cases[] = {{60, 16}, {30, 33}, {7, 142}, {1000, 1}, {1001, 0}, {0, 0}, {-30, 0}};
  // The period is 1000 / fps rounded down, so 7 gives 142 and 1001 gives 0; zero and negative
  // rates also give 0, and then no wait begins.
  for (const Case& c : cases) {
    now += 1000;
    clock.setFrameRate(c.fps);
    EXPECT_EQ(clock.framePeriod(), c.period) << c.fps;
    EXPECT_EQ(clock.framesPerSecond(), c.fps);
    EXPECT_EQ(clock.deadline(), now + static_cast<uint64_t>(c.period));
    clock.framePresented();
    EXPECT_EQ(clock.waitPending(), c.period > 0) << c.fps;
    clock.endWait(now);
  }
  FrameClock fresh;
  EXPECT_EQ(fresh.framePeriod(), 33);
  EXPECT_EQ(fresh.divisor(), 2);
}

TEST_F(FrameClockTest, TheDivisorGivesTheRateAndOnlyOneAndTwoCount) {
  struct Case {
    int set, divisor, period;
  } cases[] = {{1, 1, 16}, {2, 2, 33}, {0, 2, 33}, {3, 2, 33}, {-1, 2, 33}, {60, 2, 33}};
  for (const Case& c : cases) {
    now += 1000;
    clock.setDivisor(c.set);
    EXPECT_EQ(clock.divisor(), c.divisor) << c.set;
    EXPECT_EQ(clock.framePeriod(), c.period) << c.set;
    EXPECT_EQ(clock.deadline(), now + static_cast<uint64_t>(c.period)) << c.set;
  }
  // A rate of its own (tests, tools) keeps the divisor.
  clock.setDivisor(1);
  clock.setFrameRate(0);
  EXPECT_EQ(clock.divisor(), 1);
  EXPECT_EQ(clock.framePeriod(), 0);
}

TEST_F(FrameClockTest, ActivationRestartsThePeriodAndDeactivationEndsTheWait) {
  clock.setFrameRate(30);
  clock.framePresented();
  ASSERT_TRUE(clock.waitPending());
  clock.setActive(false);
  EXPECT_FALSE(clock.waitPending());
  now += 5000;
  clock.setActive(true);
  EXPECT_FALSE(clock.waitPending());
  EXPECT_EQ(clock.deadline(), now + 33);
}

TEST_F(FrameClockTest, TheDivisorInUseIsTheWorldClocks) {
  ASSERT_EQ(G.clock, nullptr);
  EXPECT_EQ(frameDivisor(), 2);
  G.clock = &clock;
  clock.setDivisor(1);
  EXPECT_EQ(frameDivisor(), 1);
  clock.setDivisor(2);
  EXPECT_EQ(frameDivisor(), 2);
  // The clock dies with this fixture, so the global pointer must not outlive it; the assertion at
  // the top of this test also needs it null.
  G.clock = nullptr;
}

}  // namespace
