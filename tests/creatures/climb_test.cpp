// Climbing walls: the four-pixel cycle, the hoist over the top, overhangs, the
// top of the level, and an object met on the wall.
#include "sim_fixture.h"

namespace sim {
namespace {

// Freezes the behaviours and starts burning, as fire does.
class FireObjCl : public CountingObjCl {
 public:
  using CountingObjCl::CountingObjCl;
  bool act(PibbetProcCl* p) override {
    CountingObjCl::act(p);
    p->setActiveRange(0, PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
    p->addChild(new FlamerProcCl(p));
    return true;
  }
};

class ClimbTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
  // A climber walking at the wall at x 60 from x 58; it reaches x 59 at tick
  // 0 and meets the wall in the beat of tick 4.
  PibbetProcCl* climber(int groundY = 150) {
    PibbetProcCl* p = walker(58, groundY - 1);
    EXPECT_TRUE(p->canAssign(SKILL_CLIMBER));
    p->assignSkill(SKILL_CLIMBER);
    step(4);
    EXPECT_EQ(type(p), PROC_CLIMBER);
    return p;
  }
};

TEST_F(ClimbTest, HopsAtOnceOverASevenPixelWall) {
  fill(60, 143, 62, 149);
  PibbetProcCl* p = climber();
  EXPECT_EQ(p->skillMask, 6);
  EXPECT_FALSE(p->canAssign(SKILL_CLIMBER));
  EXPECT_TRUE(p->canAssign(SKILL_FLOATER));
  step(15);  // climber counts 2..16: nothing is tested
  EXPECT_EQ(p->x, 59);
  EXPECT_EQ(p->y, 149);
  step();  // count 17
  EXPECT_EQ(type(p), PROC_HOPPER);
  EXPECT_EQ(p->x, 60);
  EXPECT_EQ(p->y, 142);
  EXPECT_EQ(p->skillMask, 254);
  // 32 ticks of hoisting, then the walker, which first runs in the next tick.
  step(32);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->x, 60);
  step(4);
  EXPECT_EQ(p->x, 61);
  EXPECT_EQ(p->y, 142);
}

TEST_F(ClimbTest, ClimbsThreePixelsUpATenPixelWallThenHops) {
  fill(60, 140, 62, 149);
  PibbetProcCl* p = climber();
  step(15);
  std::vector<int> ys;
  for (int t = 0; t < 16; ++t) {
    step();
    ys.push_back(p->y);
  }
  // Counts 17, 21 and 25 climb; count 29 hops.
  EXPECT_EQ(ys, (std::vector<int>{148, 148, 148, 148, 147, 147, 147, 147, 146, 146, 146, 146, 139, 139, 139, 139}));
  EXPECT_EQ(type(p), PROC_HOPPER);
  EXPECT_EQ(p->x, 60);
}

TEST_F(ClimbTest, SpriteRunsThroughItsEightFramesEvery32Ticks) {
  fill(60, 100, 62, 149);
  PibbetProcCl* p = climber();
  EXPECT_EQ(p->sprite, 12);
  std::vector<int> frames;
  for (int t = 0; t < 32; t += 4) {
    step(4);
    frames.push_back(p->sprite);
  }
  EXPECT_EQ(frames, (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 12}));
}

TEST_F(ClimbTest, AnOverhangMakesItTurnAndFall) {
  fill(60, 100, 62, 149);
  fill(50, 140, 59, 140);  // overhang seven pixels above y 147
  PibbetProcCl* p = climber();
  step(16 + 4);
  EXPECT_EQ(p->y, 147);
  EXPECT_EQ(type(p), PROC_CLIMBER);
  step(4);  // count 25: no head room
  EXPECT_EQ(type(p), PROC_FALLER);
  EXPECT_EQ(p->facingRight, 0);
  EXPECT_EQ(p->x, 59);
  step(3);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->y, 149);
}

TEST_F(ClimbTest, StopsEightPixelsBelowTheTopOfTheLevel) {
  build(320, 200);
  fill(0, 30, 319, 199);
  fill(60, 0, 62, 29);
  PibbetProcCl* p = climber(30);
  stepUntil([&] { return type(p) != PROC_CLIMBER; }, 400);
  EXPECT_EQ(type(p), PROC_FALLER);
  EXPECT_EQ(p->y, 7);  // y - 7 >= 1 no longer holds
  EXPECT_EQ(p->facingRight, 0);
  stepUntil([&] { return type(p) != PROC_FALLER; }, 100);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->y, 29);
}

TEST_F(ClimbTest, AnAthleteFallingOffAWallOpensItsUmbrella) {
  build(320, 200);
  fill(0, 190, 319, 199);
  fill(60, 100, 62, 189);
  fill(50, 150, 59, 150);
  PibbetProcCl* p = climber(190);
  p->assignSkill(SKILL_FLOATER);
  stepUntil([&] { return type(p) != PROC_CLIMBER; }, 400);
  ASSERT_EQ(type(p), PROC_FALLER);
  EXPECT_EQ(p->y, 157);
  stepUntil([&] { return type(p) != PROC_FALLER; }, 100);
  EXPECT_EQ(type(p), PROC_WHIPPER);
  stepUntil([&] { return type(p) != PROC_WHIPPER && type(p) != PROC_FLOATER; }, 200);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(soundCount(8), 0);
}

TEST_F(ClimbTest, ClimbingIntoFireStopsTheClimberAtOnce) {
  fill(60, 100, 62, 149);
  auto* fire = new FireObjCl({59, 140, 59, 146}, true);
  level.addObject(fire);
  for (int y = 140; y <= 146; ++y) level.setTerrainBits(59, y, TERRAIN_OBJECT);
  PibbetProcCl* p = climber();
  step(16 + 4 + 4);  // counts 17 (148), 21 (147), 25 (146: in the fire)
  EXPECT_EQ(p->y, 146);
  EXPECT_EQ(fire->acts, 1);
  EXPECT_EQ(type(p), PROC_FLAMER);
  step(40);
  EXPECT_EQ(p->y, 146);
  step(20);
  EXPECT_FALSE(inPlay(p));
}

}  // namespace
}  // namespace sim
