// Climbing over several 32-tick cycles, the head room a climber needs near
// the bottom of the level, and a whipper whose umbrella opens fully just as
// it meets the ground.
#include "sim_fixture.h"

namespace sim {
namespace {

class AuditClimb : public SimFixture {
 protected:
  // A climber walking into the wall at x 60 from ground at groundRow; the
  // runs are counted from the tick the climber starts (its count 1).
  PibbetProcCl* climber(int groundRow) {
    fill(0, groundRow, 319, 199);
    fill(60, 0, 62, groundRow - 1);
    PibbetProcCl* p = walker(58, groundRow - 1);
    p->assignSkill(SKILL_CLIMBER);
    stepUntil([&] { return type(p) == PROC_CLIMBER; }, 8);
    EXPECT_EQ(type(p), PROC_CLIMBER);
    return p;
  }
};

TEST_F(AuditClimb, RisesOnFourTicksOfEvery32) {
  build(320, 200);
  PibbetProcCl* p = climber(150);
  std::vector<int> rises;  // runs after the first climber tick
  int y = p->y;
  for (int run = 1; run <= 100; ++run) {
    step();
    if (p->y != y) rises.push_back(run);
    y = p->y;
  }
  EXPECT_EQ(rises, (std::vector<int>{16, 20, 24, 28, 48, 52, 56, 60, 80, 84, 88, 92}));
  EXPECT_EQ(p->y, 149 - 12);
}

// The climber needs y + 7 <= height - 2: from feet at row 191 it climbs, from
// row 192 it turns and falls back at its first test.
TEST_F(AuditClimb, NeedsRoomBelowTheBottomOfTheLevelToo) {
  struct Case {
    int groundRow;
    bool climbs;
  };
  for (Case c : {Case{192, true}, Case{193, false}}) {
    playing->pibbets.killRange(1, 1);
    build(320, 200);
    PibbetProcCl* p = climber(c.groundRow);
    const int y0 = p->y;
    step(16);  // count 17: the first test
    EXPECT_EQ(type(p), c.climbs ? PROC_CLIMBER : PROC_FALLER) << c.groundRow;
    EXPECT_EQ(p->y, c.climbs ? y0 - 1 : y0) << c.groundRow;
    EXPECT_EQ(p->facingRight, c.climbs ? 1 : 0) << c.groundRow;
  }
}

// The whipper's last tick (count 36) hands over to the floater and moves one
// pixel down even onto solid ground: only a whipper that was not just
// replaced lands there. The floater then lands at its first step.
TEST_F(AuditClimb, WhipperEndingOnTheGroundStillMovesAndTheFloaterLands) {
  build(320, 200);
  fill(0, 56, 319, 199);
  PibbetProcCl* p = add(100, 20);
  p->assignSkill(SKILL_FLOATER);
  step(15);
  EXPECT_EQ(type(p), PROC_FALLER);
  step();  // run 16: the umbrella opens at once, whipper count 0
  EXPECT_EQ(type(p), PROC_WHIPPER);
  EXPECT_EQ(p->y, 37);
  step(35);  // whipper counts 1..35
  EXPECT_EQ(type(p), PROC_WHIPPER);
  EXPECT_EQ(p->y, 55);
  step();  // count 36
  EXPECT_EQ(type(p), PROC_FLOATER);
  EXPECT_EQ(p->childCount(), 1);
  EXPECT_EQ(p->y, 56);
  step();  // the floater's first tick: solid below, it lands where it is
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->y, 56);
}

}  // namespace
}  // namespace sim
