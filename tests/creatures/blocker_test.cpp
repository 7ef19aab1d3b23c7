// Blockers: the turn field, walkers turned by it, overlapping fields, losing
// the ground, and field writes that must stay inside the terrain map.
#include "sim_fixture.h"

namespace sim {
namespace {

class BlockerTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
  PibbetProcCl* blocker(int x, int y = 149, int gravityDown = 1) {
    PibbetProcCl* p = walker(x - 1, y, 1, gravityDown);
    EXPECT_EQ(p->x, x);
    EXPECT_TRUE(p->canAssign(SKILL_BLOCKER));
    EXPECT_TRUE(p->assignSkill(SKILL_BLOCKER));
    return p;
  }
  uint8_t fieldAt(int x, int y) const { return level.terrainAt(x, y) & (TERRAIN_TURN_LEFT | TERRAIN_TURN_RIGHT); }
  // Checks the field of a blocker at (x, y) cell by cell over a margin around it.
  void expectField(int x, int y, int g) {
    const int top = g > 0 ? y - 9 : y - 3, bottom = g > 0 ? y + 3 : y + 9;
    for (int yy = top - 2; yy <= bottom + 2; ++yy)
      for (int xx = x - 8; xx <= x + 8; ++xx) {
        uint8_t want = 0;
        if (yy >= top && yy <= bottom) {
          if (xx >= x - 6 && xx <= x - 3) want = TERRAIN_TURN_LEFT;
          if (xx >= x + 3 && xx <= x + 6) want = TERRAIN_TURN_RIGHT;
        }
        ASSERT_EQ(fieldAt(xx, yy), want) << xx << "," << yy;
      }
  }
};

TEST_F(BlockerTest, WritesItsFieldOnBothSides) {
  PibbetProcCl* p = blocker(100);
  EXPECT_EQ(type(p), PROC_BLOCKER);
  EXPECT_EQ(p->skillMask, 4);
  EXPECT_EQ(p->skillFlags & 8, 8);
  EXPECT_EQ(p->selectPriority, 50);
  expectField(100, 149, 1);
  // The terrain bits under the field are kept.
  EXPECT_EQ(level.terrainAt(97, 150), TERRAIN_SOLID | TERRAIN_TURN_LEFT);
}

TEST_F(BlockerTest, FieldIsMirroredWithGravityUp) {
  build(320, 200);
  fill(0, 0, 319, 49);
  PibbetProcCl* p = blocker(100, 50, 0);
  EXPECT_EQ(type(p), PROC_BLOCKER);
  expectField(100, 50, -1);
}

TEST_F(BlockerTest, TakesOnlyTheBomber) {
  PibbetProcCl* p = blocker(100);
  for (int s = 0; s < SKILL_COUNT; ++s) EXPECT_EQ(p->canAssign(s), s == SKILL_BOMBER) << "skill " << s;
}

TEST_F(BlockerTest, StandsStillAndCyclesItsFrames) {
  PibbetProcCl* p = blocker(100);
  std::vector<int> frames;
  for (int i = 0; i < 17; ++i) {
    step();
    frames.push_back(p->sprite);
    step(3);
  }
  EXPECT_EQ(frames.front(), 72);
  EXPECT_EQ(frames[15], 87);
  EXPECT_EQ(frames[16], 72);
  EXPECT_EQ(p->x, 100);
  EXPECT_EQ(p->y, 149);
}

TEST_F(BlockerTest, WalkersTurnAtTheOuterColumnOfTheField) {
  blocker(100);
  PibbetProcCl* fromLeft = walker(80, 149, 1);
  PibbetProcCl* fromRight = walker(120, 149, 0);
  int minRight = 1000, maxLeft = -1000;
  for (int t = 0; t < 200; ++t) {
    step();
    if (fromLeft->facingRight) maxLeft = std::max(maxLeft, fromLeft->x);
    if (!fromRight->facingRight) minRight = std::min(minRight, fromRight->x);
  }
  // The left walker turns on stepping onto x 94, the right one onto 106.
  EXPECT_EQ(maxLeft, 93);
  EXPECT_EQ(minRight, 107);
  EXPECT_EQ(fromLeft->facingRight, 0);
  EXPECT_EQ(fromRight->facingRight, 1);
}

TEST_F(BlockerTest, OverlappingFieldIsRestoredWhenTheOtherEnds) {
  PibbetProcCl* a = blocker(100);
  PibbetProcCl* b = blocker(108);
  ASSERT_EQ(type(b), PROC_BLOCKER);
  // b's left field (102..105) overwrote part of a's right field (103..106).
  EXPECT_EQ(fieldAt(104, 145), TERRAIN_TURN_LEFT | TERRAIN_TURN_RIGHT);
  playing->pibbets.removeProcess(a);
  expectField(108, 149, 1);
  EXPECT_EQ(fieldAt(97, 145), 0);
}

TEST_F(BlockerTest, FallsWhenItsGroundGoesAndItsFieldGoesWithIt) {
  PibbetProcCl* p = blocker(100);
  level.clearTerrainBits(100, 150, TERRAIN_SOLID);
  step();
  EXPECT_EQ(type(p), PROC_FALLER);
  EXPECT_EQ(p->skillFlags & 8, 0);
  EXPECT_EQ(p->selectPriority, 0);
  for (int y = 130; y < 170; ++y)
    for (int x = 80; x < 120; ++x) ASSERT_EQ(fieldAt(x, y), 0) << x << "," << y;
}

TEST_F(BlockerTest, FieldWritesStayInsideTheMap) {
  // Near the corner most of the field lies outside the level.
  PibbetProcCl* corner = blocker(315);
  EXPECT_EQ(fieldAt(319, 149), TERRAIN_TURN_RIGHT);
  EXPECT_EQ(fieldAt(310, 149), TERRAIN_TURN_LEFT);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(fieldAt(x, 150), 0) << x;  // no wrap into the next row
  playing->pibbets.removeProcess(corner);
  EXPECT_EQ(fieldAt(319, 149), 0);
  // Ending after the level's terrain is gone writes nothing.
  blocker(100);
  level.freeTerrain();
  playing->pibbets.killRange(1, 1);
  EXPECT_EQ(playing->out, 0);
}

}  // namespace
}  // namespace sim
