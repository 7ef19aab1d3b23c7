// The basher's clock over several cycles: the stencil used at each cutting
// tick, the five-pixel strokes, the arm's reach on each check tick (seen
// through the tick at which metal at chest height stops it), and the floor
// followed over a bump it cannot cut.
#include "sim_fixture.h"

namespace sim {
namespace {

class AuditBasher : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
  // A basher at (101, 149) facing right, before a wall from x 102.
  PibbetProcCl* basher() {
    fill(102, 100, 300, 149);
    PibbetProcCl* p = walker(100, 149);
    EXPECT_EQ(p->x, 101);
    EXPECT_TRUE(p->canAssign(SKILL_BASHER));
    p->assignSkill(SKILL_BASHER);
    return p;
  }
};

// Stencils of one row each, so the row cut tells which stencil it was.
TEST_F(AuditBasher, CutsItsFourStencilsAndStrokesOnTheirTicks) {
  const int rowOf[4] = {140, 141, 143, 142};  // stencils 61, 62, 63, 64
  for (int i = 0; i < 4; ++i) defineSprite(level.standardSprites, 61 + i, 3, 1, -1, 149 - rowOf[i], 0x7777);
  PibbetProcCl* p = basher();
  std::vector<std::pair<int, int>> cuts, strokes;  // (run, row) and (run, x)
  auto solidInRow = [&](int row) { return solidCount(102, row, 300, row); };
  int x = p->x;
  for (int run = 1; run <= 270; ++run) {
    int before[4];
    for (int i = 0; i < 4; ++i) before[i] = solidInRow(rowOf[i]);
    step();
    ASSERT_EQ(type(p), PROC_BASHER) << run;
    for (int i = 0; i < 4; ++i)
      if (solidInRow(rowOf[i]) != before[i]) cuts.push_back({run, 61 + i});
    if (p->x != x) strokes.push_back({run, p->x});
    x = p->x;
    EXPECT_EQ(p->sprite, 166 + (run - 1) % 128 / 4) << run;
  }
  const std::vector<std::pair<int, int>> wantCuts = {
      {9, 61},   {13, 62},  {17, 64},  {21, 63},  {73, 61},  {77, 62},  {81, 64},  {85, 63},
      {137, 61}, {141, 62}, {145, 64}, {149, 63}, {201, 61}, {205, 62}, {209, 64}, {213, 63}, {265, 61}, {269, 62},
  };
  EXPECT_EQ(cuts, wantCuts);
  const std::vector<std::pair<int, int>> wantStrokes = {{61, 106}, {125, 111}, {189, 116}, {253, 121}};
  EXPECT_EQ(strokes, wantStrokes);
}

// Metal at chest height (row 145) in column c stops the basher on the first
// check tick whose five pixels ahead of the arm reach c.
struct ReachCase {
  int column, run, x;
};

class AuditReach : public AuditBasher, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(AuditReach, MetalStopsItWhereTheArmFirstReaches) {
  const ReachCase c = GetParam();
  fill(102, 100, 300, 149);
  markSolid(c.column, 145, c.column, 145, TERRAIN_METAL);
  PibbetProcCl* p = basher();
  int run = 0;
  while (type(p) == PROC_BASHER && run < 300) {
    step();
    ++run;
  }
  EXPECT_EQ(run, c.run);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->x, c.x);
  EXPECT_EQ(p->facingRight, 1);
  EXPECT_EQ(soundCount(5), 1);
}

INSTANTIATE_TEST_SUITE_P(Columns, AuditReach,
                         ::testing::Values(ReachCase{106, 1, 101}, ReachCase{107, 9, 101}, ReachCase{108, 13, 101},
                                           ReachCase{109, 17, 101}, ReachCase{110, 25, 101}, ReachCase{111, 61, 106},
                                           ReachCase{112, 73, 106}, ReachCase{113, 77, 106},
                                           ReachCase{114, 81, 106}, ReachCase{115, 89, 106},
                                           ReachCase{116, 125, 111}),
                         [](const auto& info) { return "Column" + std::to_string(info.param.column); });

// A metal bump of three rows in the tunnel floor is a steep step: the basher
// rises one pixel on each check tick until it stands on it.
TEST_F(AuditBasher, RisesOverAFloorBumpItCannotCut) {
  PibbetProcCl* p = basher();
  markSolid(112, 147, 140, 149, TERRAIN_METAL);
  std::vector<std::pair<int, int>> rises;  // (run, y)
  int y = p->y;
  for (int run = 1; run <= 140 && type(p) == PROC_BASHER; ++run) {
    step();
    if (p->y != y) rises.push_back({run, p->y});
    y = p->y;
  }
  // The arm reaches at most x + 4 and the step test looks one further, so the
  // bump at 112 is first seen after the stroke of run 125 (x 111): a rise of
  // three (steep), of two (steep), then of one.
  const std::vector<std::pair<int, int>> want = {{125, 148}, {129, 147}, {133, 146}};
  EXPECT_EQ(rises, want);
}

}  // namespace
}  // namespace sim
