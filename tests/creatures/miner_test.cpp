// Mining diagonally down: the 96-tick step, metal and one-way terrain below
// and ahead, falling out of the tunnel, and the debris thrown backwards.
#include "sim_fixture.h"

namespace sim {
namespace {

class MinerTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
  // walker returns the pibbet after its first pace, so it is asked for one pixel behind x:
  // miner(100) starts it at 99 facing right, or at 101 facing left, and expects it at 100.
  PibbetProcCl* miner(int x, int facingRight = 1) {
    PibbetProcCl* p = walker(x - (facingRight ? 1 : -1), 149, facingRight);
    EXPECT_EQ(p->x, x);
    EXPECT_TRUE(p->canAssign(SKILL_MINER));
    p->assignSkill(SKILL_MINER);
    EXPECT_EQ(type(p), PROC_MINER);
    return p;
  }
  // Gives null once the pibbet has no miner child, so fetch it while the pibbet still mines.
  MinerProcCl* minerOf(PibbetProcCl* p) {
    ProcNode* n = p->findChild(PROC_MINER);
    return n ? static_cast<MinerProcCl*>(n->proc) : nullptr;
  }
};

TEST_F(MinerTest, AdvancesFourAcrossAndTwoDownEvery96Ticks) {
  PibbetProcCl* p = miner(100);
  EXPECT_EQ(p->skillMask, 191);
  EXPECT_EQ(p->skillFlags & 0x40, 0x40);
  step(4);
  EXPECT_EQ(solidCount(103, 150, 105, 151), 6);
  // Stencil 65 meets no ground here, so the map is what shows the cut: this pixel goes from 0xFFFF
  // to 0 between counts 4 and 5.
  EXPECT_EQ(mapPixel(20, 28), 0xFFFF);
  step();  // count 5: stencil 65 (above the ground here)
  EXPECT_EQ(mapPixel(20, 29), 0);
  EXPECT_EQ(mapPixel(20, 28), 0);
  step(4);  // count 9: stencil 66 cuts into the ground ahead
  EXPECT_EQ(solidCount(103, 150, 105, 151), 0);
  EXPECT_TRUE(solidAt(102, 151));
  EXPECT_TRUE(solidAt(104, 152));
  // One particle per removed ground pixel: columns 103 to 105 in rows 150 and 151 make 6.
  EXPECT_EQ(minerOf(p)->particles.count, 6);
  step(96 - 9);
  EXPECT_EQ(p->x, 100);
  step();  // count 97 becomes 1
  EXPECT_EQ(p->x, 104);
  EXPECT_EQ(p->y, 151);
  // Three more rounds of 96 ticks add 12 across and 6 down: 104 + 12 = 116 and 151 + 6 = 157.
  step(96 * 3);
  EXPECT_EQ(p->x, 116);
  EXPECT_EQ(p->y, 157);
  EXPECT_EQ(type(p), PROC_MINER);
  EXPECT_EQ(p->sprite, 198);
}

TEST_F(MinerTest, DebrisIsThrownBackwards) {
  for (int facingRight : {1, 0}) {
    // The first round leaves a pibbet in play and a cut in the ground; both must go before the
    // mirrored round starts.
    playing->pibbets.killRange(1, 1);
    build(320, 200);
    fill(0, 150, 319, 199);
    PibbetProcCl* p = miner(100, facingRight);
    step(9);
    MinerProcCl* m = minerOf(p);
    ASSERT_EQ(m->particles.count, 6);
    // Multiplying dx by -dir makes a backward throw positive for either facing, so one range
    // serves both. The - 1 and + 1 in the limits below allow for the particles' one move in the
    // tick of the cut.
    const int dir = facingRight ? 1 : -1;
    for (int i = 0; i < m->particles.count; ++i) {
      const PixelAnimSt& q = m->particles.items[static_cast<size_t>(i)];
      EXPECT_GE(-dir * q.dx, 24) << i;
      EXPECT_LE(-dir * q.dx, 39) << i;
      EXPECT_GE(q.life, 40 - 1) << i;
      EXPECT_LE(q.life, 63 - 1) << i;
      EXPECT_GE(q.dy, -29 + 1) << i;
      EXPECT_LE(q.dy, -20 + 1) << i;
    }
  }
}

// Marked terrain at a point the miner examines.
struct MarkCase {
  const char* name;
  int dx, dy;  // offset from the start (100, 149), ahead and down
  uint8_t mark;
  int sound;
  int ticks;  // miner ticks until it turns
};

class MinerMark : public MinerTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MinerMark, TurnsAboutAndWalksAway) {
  const MarkCase c = GetParam();
  // The points nine ahead lie in row 149, which is air, so the pixel is made solid before it is
  // marked.
  fill(100 + c.dx, 149 + c.dy, 100 + c.dx, 149 + c.dy);
  markSolid(100 + c.dx, 149 + c.dy, 100 + c.dx, 149 + c.dy, c.mark);
  PibbetProcCl* p = miner(100);
  step(c.ticks - 1);
  EXPECT_EQ(type(p), PROC_MINER);
  step();
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->facingRight, 0);
  EXPECT_EQ(soundCount(c.sound), 1);
  EXPECT_TRUE(solidAt(100 + c.dx, 149 + c.dy));
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MinerMark,
    ::testing::Values(MarkCase{"MetalAtCount37", 2, 2, TERRAIN_METAL, 5, 37},
                      MarkCase{"MetalAtCount73", 4, 3, TERRAIN_METAL, 5, 73},
                      MarkCase{"MetalNineAhead", 9, 0, TERRAIN_METAL, 5, 9},
                      MarkCase{"OneWayBelow", 2, 2, TERRAIN_ONEWAY_RIGHT, 9, 37},
                      MarkCase{"OneWayNineAhead", 9, 0, TERRAIN_ONEWAY_RIGHT, 9, 9}),
    [](const ::testing::TestParamInfo<MarkCase>& i) { return std::string(i.param.name); });

// Facing right, a miner is stopped by TERRAIN_ONEWAY_RIGHT but may cut TERRAIN_ONEWAY_LEFT. The
// 385 ticks hold four whole steps and the tick that completes the last: 100 + 4 x 4 = 116.
TEST_F(MinerTest, OneWayTerrainItMayRemoveDoesNotStopIt) {
  markSolid(90, 150, 200, 199, TERRAIN_ONEWAY_LEFT);
  PibbetProcCl* p = miner(100);
  step(96 * 4 + 1);
  EXPECT_EQ(type(p), PROC_MINER);
  EXPECT_EQ(p->x, 116);
  EXPECT_EQ(soundCount(9), 0);
}

TEST_F(MinerTest, RefusedOnMetalWrongWayTerrainOrNothingBelow) {
  struct Case {
    uint8_t below;  // terrain byte under the pibbet
    int facingRight;
    bool ok;
  };
  for (Case c : {Case{TERRAIN_SOLID, 1, true}, Case{0, 1, false}, Case{TERRAIN_SOLID | TERRAIN_METAL, 1, false},
                 Case{TERRAIN_SOLID | TERRAIN_ONEWAY_RIGHT, 1, false}, Case{TERRAIN_SOLID | TERRAIN_ONEWAY_RIGHT, 0, true},
                 Case{TERRAIN_SOLID | TERRAIN_ONEWAY_LEFT, 0, false}, Case{TERRAIN_SOLID | TERRAIN_ONEWAY_LEFT, 1, true}}) {
    PibbetProcCl* p = walker(99, 149);
    ASSERT_EQ(type(p), PROC_WALKER);
    p->facingRight = c.facingRight;
    level.clearTerrainBits(p->x, 150, 0xFF);
    level.setTerrainBits(p->x, 150, c.below);
    EXPECT_EQ(p->canAssign(SKILL_MINER), c.ok) << int(c.below) << " " << c.facingRight;
    playing->pibbets.killRange(1, 1);
    // The next walker needs the ground that the empty case took away. Clearing with 0xFE then
    // leaves at most the lowest bit, so no mark carries over into the next case.
    fill(0, 150, 319, 150);
    level.clearTerrainBits(100, 150, 0xFE);
  }
}

TEST_F(MinerTest, FallsOutOfItsTunnelThroughAThinFloor) {
  build(320, 200);
  fill(0, 150, 319, 151);
  fill(0, 190, 319, 199);
  PibbetProcCl* p = miner(100);
  // Stencil 66 cuts through the floor at 103..105; at count 73 (104, 152)
  // is no ground, so it moves on to x 104 and drops through its own cut.
  step(72);
  EXPECT_EQ(type(p), PROC_MINER);
  step();
  EXPECT_EQ(type(p), PROC_FALLER);
  EXPECT_EQ(p->x, 104);
  EXPECT_EQ(p->y, 149);
  // From row 149 to 189 is a fall of 40 pixels, below the 76 at which a faller splats, so it lands
  // walking.
  stepUntil([&] { return type(p) != PROC_FALLER; }, 100);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->y, 189);
}

}  // namespace
}  // namespace sim
