// Builders: twelve bricks on a 64-tick beat, the warning, the shrug, and
// builders stopped by walls and ceilings or lost at the side.
#include "sim_fixture.h"

namespace sim {
namespace {

class BuilderTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
    playing->mapTerrainColour = 0x5555;
  }
  PibbetProcCl* builder(int x, int facingRight = 1) {
    PibbetProcCl* p = walker(x - (facingRight ? 1 : -1), 149, facingRight);
    EXPECT_EQ(p->x, x);
    EXPECT_TRUE(p->canAssign(SKILL_BUILDER));
    p->assignSkill(SKILL_BUILDER);
    return p;
  }
  // Bricks found in the terrain page, by their colours.
  int bricksLaid() {
    int n = 0;
    Page* t = gfx.page(level.terrainPage);
    for (int k = 0; k < 12; ++k)
      for (uint16_t px : t->pixels)
        if (px == kBrickColour + k) {
          ++n;
          break;
        }
    return n;
  }
};

TEST_F(BuilderTest, LaysTwelveBricksIntoAStairThenShrugsAndWalks) {
  PibbetProcCl* p = builder(100);
  EXPECT_EQ(type(p), PROC_BUILDER);
  EXPECT_EQ(p->skillMask, 239);
  EXPECT_EQ(p->skillFlags & 16, 16);
  EXPECT_EQ(p->selectPriority, 1);
  EXPECT_FALSE(p->canAssign(SKILL_BUILDER));
  step(39);
  EXPECT_FALSE(solidAt(100, 149));
  step();  // count 39: the first brick, in the pibbet's own row
  for (int x = 100; x <= 105; ++x) {
    EXPECT_TRUE(solidAt(x, 149)) << x;
    EXPECT_EQ(terrainPixel(x, 149), kBrickColour) << x;
  }
  EXPECT_EQ(mapPixel(20, 29), 0x5555);
  step(24);
  EXPECT_EQ(p->y, 149);
  step();  // count 64: up one, forward two
  EXPECT_EQ(p->x, 102);
  EXPECT_EQ(p->y, 148);
  EXPECT_EQ(p->sprite, 126);
  // Each later step takes 64 ticks; brick k lies at (100 + 2k, 149 - k).
  for (int k = 1; k < 12; ++k) {
    step(38);
    EXPECT_FALSE(solidAt(100 + 2 * k + 5, 149 - k)) << k;
    step();
    EXPECT_EQ(terrainPixel(100 + 2 * k + 5, 149 - k), kBrickColour + k) << k;
    step(25);
    EXPECT_EQ(p->x, 102 + 2 * k) << k;
    EXPECT_EQ(p->y, 148 - k) << k;
  }
  EXPECT_EQ(type(p), PROC_SHRUGGER);
  EXPECT_EQ(p->x, 124);
  EXPECT_EQ(p->y, 137);
  EXPECT_EQ(soundCount(7), 3);  // bricks 10, 11 and 12
  EXPECT_EQ(p->skillFlags & 16, 0);
  EXPECT_EQ(p->selectPriority, 2);
  EXPECT_TRUE(p->canAssign(SKILL_BUILDER));
  // The shrugger's first tick ran with the step.
  EXPECT_EQ(p->sprite, 142);
  step(31);
  EXPECT_EQ(p->sprite, 149);
  EXPECT_EQ(type(p), PROC_SHRUGGER);
  step();
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->selectPriority, 0);
  // It walks on along the top brick.
  alignToWalkerTick();
  step();
  EXPECT_EQ(p->x, 125);
  EXPECT_EQ(p->y, 137);
}

TEST_F(BuilderTest, WarningPlaysFromTheTenthBrick) {
  PibbetProcCl* p = builder(100);
  // The index of the brick being laid whenever the warning sounds.
  std::vector<int> warned;
  while (type(p) == PROC_BUILDER) {
    const int brick = static_cast<BuilderProcCl*>(p->behaviour())->bricks;
    const int before = soundCount(7);
    step();
    if (soundCount(7) != before) warned.push_back(brick);
  }
  EXPECT_EQ(warned, (std::vector<int>{9, 10, 11}));
  EXPECT_EQ(bricksLaid(), 12);
}

struct BlockCase {
  const char* name;
  Rect obstacle;  // inclusive
  int bricks;     // laid before it turns
  int x, y;       // where it turns
};

class BuilderBlocked : public BuilderTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BuilderBlocked, TurnsAboutAndWalks) {
  const BlockCase c = GetParam();
  fill(c.obstacle.left, c.obstacle.top, c.obstacle.right, c.obstacle.bottom);
  PibbetProcCl* p = builder(100);
  stepUntil([&] { return type(p) != PROC_BUILDER; }, 2000);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->facingRight, 0);
  EXPECT_EQ(p->x, c.x);
  EXPECT_EQ(p->y, c.y);
  EXPECT_EQ(bricksLaid(), c.bricks);
  EXPECT_EQ(p->skillFlags & 16, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, BuilderBlocked,
    ::testing::Values(BlockCase{"WallAhead", {110, 100, 112, 148}, 5, 109, 144},
                      BlockCase{"LowCeiling", {106, 130, 200, 139}, 3, 105, 146},
                      BlockCase{"WallRightAhead", {101, 100, 103, 148}, 1, 101, 148}),
    [](const ::testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

TEST_F(BuilderTest, BuildingPastTheSideOfTheLevelLosesThePibbet) {
  PibbetProcCl* p = builder(310);
  stepUntil([&] { return !inPlay(p); }, 2000);
  EXPECT_FALSE(inPlay(p));
  EXPECT_EQ(bricksLaid(), 5);
  EXPECT_EQ(soundCount(3), 1);
  EXPECT_EQ(playing->out, 0);
}

TEST_F(BuilderTest, BuildsMirroredFacingLeft) {
  PibbetProcCl* p = builder(200, 0);
  step(40);
  for (int x = 195; x <= 200; ++x) EXPECT_TRUE(solidAt(x, 149)) << x;
  EXPECT_FALSE(solidAt(201, 149));
  step(25);
  EXPECT_EQ(p->x, 198);
  EXPECT_EQ(p->y, 148);
}

}  // namespace
}  // namespace sim
