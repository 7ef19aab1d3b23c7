// Bashing sideways: tunnels through earth, the first cycle in front of
// nothing, metal and one-way walls, falling out of the tunnel, the debris cap.
#include "sim_fixture.h"

namespace sim {
namespace {

class BasherTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
  // A basher at x, facing as given.
  PibbetProcCl* basher(int x, int facingRight = 1) {
    PibbetProcCl* p = walker(x - (facingRight ? 1 : -1), 149, facingRight);
    EXPECT_EQ(p->x, x);
    EXPECT_TRUE(p->canAssign(SKILL_BASHER));
    p->assignSkill(SKILL_BASHER);
    EXPECT_EQ(type(p), PROC_BASHER);
    return p;
  }
  BasherProcCl* basherOf(PibbetProcCl* p) {
    ProcNode* n = p->findChild(PROC_BASHER);
    return n ? static_cast<BasherProcCl*>(n->proc) : nullptr;
  }
};

TEST_F(BasherTest, TunnelsThroughEarthAndWalksOut) {
  fill(110, 100, 170, 149);
  PibbetProcCl* p = basher(109);
  EXPECT_EQ(p->skillMask, 223);
  EXPECT_EQ(p->skillFlags & 0x20, 0x20);
  int most = 0;
  stepUntil(
      [&] {
        if (BasherProcCl* b = basherOf(p)) most = std::max(most, b->particles.count);
        return type(p) != PROC_BASHER;
      },
      3000);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->facingRight, 1);
  EXPECT_EQ(p->y, 149);
  EXPECT_EQ(most, 50);  // the debris array is full at times, never more
  EXPECT_EQ(playing->explosions, 0);
  // The tunnel is ten rows high; the roof above it stays.
  EXPECT_EQ(solidCount(110, 140, p->x, 149), 0);
  EXPECT_EQ(solidCount(110, 139, 165, 139), 56);
  stepUntil([&] { return p->x > 175; }, 400);
  EXPECT_EQ(p->y, 149);
  EXPECT_EQ(p->facingRight, 1);
}

TEST_F(BasherTest, StrokesMoveItFivePixelsAndCutAtTheirTicks) {
  fill(110, 100, 200, 149);
  PibbetProcCl* p = basher(109);
  step(8);
  EXPECT_EQ(solidCount(110, 140, 115, 149), 60);
  EXPECT_EQ(mapPixel(22, 29), 0xFFFF);
  step();  // count 9: stencil 61 (three columns)
  EXPECT_EQ(solidCount(110, 140, 112, 149), 0);
  // The map thumbnail loses the arm's point and the one five rows up.
  EXPECT_EQ(mapPixel(22, 29), 0);
  EXPECT_EQ(mapPixel(22, 28), 0);
  EXPECT_EQ(mapPixel(23, 29), 0xFFFF);
  EXPECT_EQ(solidCount(113, 140, 113, 149), 10);
  step(4);  // count 13: 62 (four)
  EXPECT_EQ(solidCount(113, 140, 113, 149), 0);
  step(8);  // counts 17 (64, six) and 21 (63, five)
  EXPECT_EQ(solidCount(110, 140, 115, 149), 0);
  EXPECT_EQ(solidCount(116, 140, 116, 149), 10);
  EXPECT_EQ(p->x, 109);
  step(39);
  EXPECT_EQ(p->x, 109);
  step();  // count 61
  EXPECT_EQ(p->x, 114);
  step(64);  // count 125
  EXPECT_EQ(p->x, 119);
  EXPECT_EQ(type(p), PROC_BASHER);
}

TEST_F(BasherTest, FirstCycleInFrontOfNothingStopsAtCount73) {
  PibbetProcCl* p = basher(100);
  step(72);
  EXPECT_EQ(type(p), PROC_BASHER);
  EXPECT_EQ(p->x, 105);  // moved at count 61
  step();
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->x, 105);
  EXPECT_EQ(p->facingRight, 1);
  EXPECT_EQ(p->skillFlags & 0x20, 0);
  EXPECT_TRUE(sounds.size() == 1 && sounds[0] == 11);  // only the skill's own sound
}

// A wall whose far part carries a mark; the basher meets it from either side.
struct WallCase {
  const char* name;
  int facingRight;
  uint8_t mark;
  int sound;  // 0: tunnels through
};

class BasherWall : public BasherTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(BasherWall, StopsWithoutTurningOrTunnelsThrough) {
  const WallCase c = GetParam();
  fill(110, 100, 200, 149);
  if (c.facingRight)
    markSolid(125, 100, 200, 149, c.mark);
  else
    markSolid(110, 100, 185, 149, c.mark);
  PibbetProcCl* p = basher(c.facingRight ? 109 : 201, c.facingRight);
  stepUntil([&] { return type(p) != PROC_BASHER; }, 4000);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->facingRight, c.facingRight);  // a basher never turns
  if (c.sound) {
    EXPECT_EQ(soundCount(c.sound), 1);
    if (c.facingRight) {
      EXPECT_LT(p->x, 125);
      EXPECT_EQ(solidCount(125, 100, 200, 149), 76 * 50);
    } else {
      EXPECT_GT(p->x, 185);
      EXPECT_EQ(solidCount(110, 100, 185, 149), 76 * 50);
    }
  } else {
    EXPECT_EQ(soundCount(5) + soundCount(9), 0);
    EXPECT_TRUE(c.facingRight ? p->x > 190 : p->x < 120) << p->x;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, BasherWall,
    ::testing::Values(WallCase{"MetalRight", 1, TERRAIN_METAL, 5}, WallCase{"MetalLeft", 0, TERRAIN_METAL, 5},
                      WallCase{"OneWayAgainstRight", 1, TERRAIN_ONEWAY_RIGHT, 9},
                      WallCase{"OneWayWithRight", 1, TERRAIN_ONEWAY_LEFT, 0},
                      WallCase{"OneWayAgainstLeft", 0, TERRAIN_ONEWAY_LEFT, 9},
                      WallCase{"OneWayWithLeft", 0, TERRAIN_ONEWAY_RIGHT, 0}),
    [](const ::testing::TestParamInfo<WallCase>& i) { return std::string(i.param.name); });

TEST_F(BasherTest, RefusedWhenMetalOrWrongWayTerrainIsWithinReach) {
  fill(110, 100, 200, 149);
  PibbetProcCl* p = walker(108, 149);
  ASSERT_EQ(p->x, 109);
  markSolid(113, 145, 113, 145, TERRAIN_METAL);  // four ahead at chest height
  EXPECT_FALSE(p->canAssign(SKILL_BASHER));
  level.clearTerrainBits(113, 145, TERRAIN_METAL);
  markSolid(114, 145, 114, 145, TERRAIN_METAL);  // five ahead: out of reach
  EXPECT_TRUE(p->canAssign(SKILL_BASHER));
  markSolid(110, 145, 110, 145, TERRAIN_ONEWAY_RIGHT);
  EXPECT_FALSE(p->canAssign(SKILL_BASHER));
}

TEST_F(BasherTest, FallsOutOfItsTunnelWhereTheGroundEnds) {
  build(320, 200);
  fill(0, 150, 129, 152);
  fill(110, 100, 200, 149);
  fill(0, 190, 319, 199);
  PibbetProcCl* p = basher(109);
  stepUntil([&] { return type(p) != PROC_BASHER; }, 3000);
  // The ground ends ahead of its arm: it becomes a faller where it stands
  // (still on ground), then walks off the edge inside the tunnel.
  EXPECT_EQ(type(p), PROC_FALLER);
  EXPECT_LE(p->x, 129);
  EXPECT_GE(p->x, 125);
  EXPECT_EQ(p->skillFlags & 0x20, 0);
  stepUntil([&] { return p->y == 189 && type(p) == PROC_WALKER; }, 400);
  EXPECT_EQ(p->y, 189);
  EXPECT_GE(p->x, 130);
}

TEST_F(BasherTest, FollowsAStepDownInItsFloorWithEitherGravity) {
  for (int gravityDown : {1, 0}) {
    SCOPED_TRACE(gravityDown ? "upright" : "upside down");
    // Rows are mirrored for gravity up, so the ceiling becomes its floor.
    auto row = [&](int r) { return gravityDown ? r : 199 - r; };
    auto band = [&](int x0, int r0, int x1, int r1) {
      fill(x0, std::min(row(r0), row(r1)), x1, std::max(row(r0), row(r1)));
    };
    playing->pibbets.killRange(1, 1);
    build(320, 200);
    band(0, 150, 139, 199);
    band(140, 151, 319, 199);  // the floor is one lower from x 140
    band(110, 100, 200, 149);
    PibbetProcCl* p = walker(108, row(149), 1, gravityDown);
    ASSERT_EQ(p->x, 109);
    ASSERT_TRUE(p->canAssign(SKILL_BASHER));
    p->assignSkill(SKILL_BASHER);
    stepUntil([&] { return p->x >= 145 || type(p) != PROC_BASHER; }, 3000);
    EXPECT_EQ(type(p), PROC_BASHER);
    EXPECT_EQ(p->y, row(150));
    stepUntil([&] { return type(p) != PROC_BASHER; }, 3000);
    EXPECT_EQ(type(p), PROC_WALKER);
    EXPECT_EQ(p->y, row(150));
    EXPECT_GT(p->x, 190);
  }
}

}  // namespace
}  // namespace sim
