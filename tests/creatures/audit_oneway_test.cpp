// One-way terrain that a basher or miner cuts through without ever testing
// it: only its own carve permission decides, by the way it faces. And the
// explosion count never drops below zero.
#include "sim_fixture.h"

namespace sim {
namespace {

struct OneWayCase {
  const char* name;
  int skill, facingRight;
  uint8_t bit;
  bool survives;
};

class AuditOneWay : public SimFixture, public ::testing::WithParamInterface<OneWayCase> {};

TEST_P(AuditOneWay, CarvePermissionFollowsTheFacing) {
  const OneWayCase& c = GetParam();
  build(320, 200);
  fill(0, 150, 319, 199);
  const int dir = c.facingRight ? 1 : -1;
  const int x = c.facingRight ? 101 : 218;
  // Columns x + 1 .. x + 6 ahead (mirrored when facing left).
  const int a = c.facingRight ? x + 1 : x - 6, b = c.facingRight ? x + 6 : x - 1;
  int top, bottom, runs;
  if (c.skill == SKILL_BASHER) {
    // A wall ahead; the marked band lies above the basher's chest row (145).
    if (c.facingRight)
      fill(x + 1, 100, 319, 149);
    else
      fill(0, 100, x - 1, 149);
    top = 140, bottom = 143, runs = 21;
  } else {
    // The ground cut by the second miner stencil (rows 150, 151; three to
    // five columns ahead), which the miner never examines.
    top = 150, bottom = 151, runs = 9;
  }
  markSolid(a, top, b, bottom, c.bit);
  const int marked = solidCount(a, top, b, bottom);
  ASSERT_GT(marked, 0);
  PibbetProcCl* p = walker(x - dir, 149, c.facingRight);
  ASSERT_EQ(p->x, x);
  ASSERT_TRUE(p->canAssign(c.skill));
  p->assignSkill(c.skill);
  step(runs);
  ASSERT_EQ(type(p), c.skill == SKILL_BASHER ? PROC_BASHER : PROC_MINER);
  // Only the stencils' own pixels go; count what is left of the band there.
  int left = 0, cut = 0;
  for (int yy = top; yy <= bottom; ++yy)
    for (int xx = a; xx <= b; ++xx) {
      if (!(level.terrainAt(xx, yy) & c.bit) && !solidAt(xx, yy)) ++cut;
      if (level.terrainAt(xx, yy) & c.bit) ++left;
    }
  if (c.survives) {
    EXPECT_EQ(left, marked);
    EXPECT_EQ(cut, 0);
  } else {
    EXPECT_GT(cut, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, AuditOneWay,
    ::testing::Values(OneWayCase{"BasherRightKeeps10", SKILL_BASHER, 1, TERRAIN_ONEWAY_RIGHT, true},
                      OneWayCase{"BasherRightCuts08", SKILL_BASHER, 1, TERRAIN_ONEWAY_LEFT, false},
                      OneWayCase{"BasherLeftKeeps08", SKILL_BASHER, 0, TERRAIN_ONEWAY_LEFT, true},
                      OneWayCase{"BasherLeftCuts10", SKILL_BASHER, 0, TERRAIN_ONEWAY_RIGHT, false},
                      OneWayCase{"MinerRightKeeps10", SKILL_MINER, 1, TERRAIN_ONEWAY_RIGHT, true},
                      OneWayCase{"MinerRightCuts08", SKILL_MINER, 1, TERRAIN_ONEWAY_LEFT, false},
                      OneWayCase{"MinerLeftKeeps08", SKILL_MINER, 0, TERRAIN_ONEWAY_LEFT, true},
                      OneWayCase{"MinerLeftCuts10", SKILL_MINER, 0, TERRAIN_ONEWAY_RIGHT, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuditOneWay, ExplosionCountNeverDropsBelowZero) {
  build(320, 200);
  fill(0, 150, 319, 199);
  PibbetProcCl* p = walker(100, 149);
  p->assignSkill(SKILL_DIGGER);
  EXPECT_EQ(playing->explosions, 1);
  playing->explosions = 0;  // as a level reset leaves it
  p->killRange(PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  EXPECT_EQ(playing->explosions, 0);
}

}  // namespace
}  // namespace sim
