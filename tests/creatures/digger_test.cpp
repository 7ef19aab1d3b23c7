// Digging straight down: the 32-tick beat, metal, one-way terrain, digging
// through a floor, and the debris.
#include "sim_fixture.h"

namespace sim {
namespace {

class DiggerTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
  PibbetProcCl* digger(int x) {
    PibbetProcCl* p = walker(x - 1, 149);
    EXPECT_EQ(p->x, x);
    EXPECT_TRUE(p->canAssign(SKILL_DIGGER));
    EXPECT_TRUE(p->assignSkill(SKILL_DIGGER));
    return p;
  }
  DiggerProcCl* diggerOf(PibbetProcCl* p) {
    ProcNode* n = p->findChild(PROC_DIGGER);
    return n ? static_cast<DiggerProcCl*>(n->proc) : nullptr;
  }
};

TEST_F(DiggerTest, DigsOnePixelEvery32TicksStartingAtOnce) {
  PibbetProcCl* p = digger(100);
  EXPECT_EQ(p->skillMask, 127);
  EXPECT_EQ(p->skillFlags & 0x80, 0x80);
  EXPECT_EQ(p->selectPriority, 1);
  EXPECT_EQ(playing->explosions, 1);
  step();
  EXPECT_EQ(p->y, 150);
  // Stencil 60 at the new position: x - 4 .. x + 4, rows y - 1 .. y.
  EXPECT_EQ(solidCount(96, 150, 104, 150), 0);
  EXPECT_EQ(solidCount(95, 150, 95, 150), 1);
  EXPECT_EQ(solidCount(96, 151, 104, 151), 9);
  EXPECT_EQ(diggerOf(p)->particles.count, 9);
  EXPECT_EQ(mapPixel(20, 30), 0);
  EXPECT_EQ(mapPixel(19, 30), 0);
  step(31);
  EXPECT_EQ(p->y, 150);
  step();
  EXPECT_EQ(p->y, 151);
  step(32 * 4);
  EXPECT_EQ(p->y, 155);
  EXPECT_EQ(p->x, 100);
  EXPECT_EQ(type(p), PROC_DIGGER);
  // Sprite frames follow the 64-tick cycle.
  EXPECT_EQ(p->sprite, 150 + (diggerOf(p)->count - 1) / 4);
}

TEST_F(DiggerTest, DiggingThroughAFloorFallsInTheTickAfterTheLastPixel) {
  build(320, 200);
  fill(0, 150, 319, 152);
  fill(0, 190, 319, 199);
  PibbetProcCl* p = digger(100);
  // Digs rows 150, 151, 152 in ticks 1, 33 and 65.
  step(65);
  EXPECT_EQ(p->y, 152);
  EXPECT_EQ(type(p), PROC_DIGGER);
  step();
  EXPECT_EQ(type(p), PROC_FALLER);
  EXPECT_EQ(playing->explosions, 0);
  EXPECT_EQ(p->skillFlags & 0x80, 0);
  stepUntil([&] { return type(p) == PROC_WALKER; }, 100);
  EXPECT_EQ(p->y, 189);
}

TEST_F(DiggerTest, MetalBelowStopsItWithTheMetalSound) {
  struct Case {
    int metalX, metalY;
    int stopsAtY;
  };
  // Metal anywhere in x - 3 .. x + 3 below stops it before it digs.
  for (Case c : {Case{103, 150, 149}, Case{97, 150, 149}, Case{100, 153, 152}}) {
    playing->pibbets.killRange(1, 1);
    sounds.clear();
    build(320, 200);
    fill(0, 150, 319, 199);
    markSolid(c.metalX, c.metalY, c.metalX, c.metalY, TERRAIN_METAL);
    PibbetProcCl* p = walker(99, 149);
    if (c.metalY == 150) {
      EXPECT_FALSE(p->canAssign(SKILL_DIGGER));
      p->assignSkill(SKILL_DIGGER);  // as replay playback may
    } else {
      ASSERT_TRUE(p->canAssign(SKILL_DIGGER));
      p->assignSkill(SKILL_DIGGER);
    }
    stepUntil([&] { return type(p) != PROC_DIGGER; }, 400);
    EXPECT_EQ(type(p), PROC_WALKER) << c.metalX << "," << c.metalY;
    EXPECT_EQ(p->y, c.stopsAtY) << c.metalX << "," << c.metalY;
    EXPECT_EQ(soundCount(5), 1);
    EXPECT_TRUE(solidAt(c.metalX, c.metalY));
  }
}

TEST_F(DiggerTest, DigsThroughBothKindsOfOneWayTerrain) {
  markSolid(90, 150, 110, 160, TERRAIN_ONEWAY_LEFT);
  markSolid(90, 161, 110, 170, TERRAIN_ONEWAY_RIGHT);
  PibbetProcCl* p = digger(100);
  step(32 * 20);
  EXPECT_EQ(type(p), PROC_DIGGER);
  EXPECT_EQ(p->y, 169);
  EXPECT_EQ(soundCount(9), 0);
}

TEST_F(DiggerTest, DebrisFliesUpAndOutwardsByItsRule) {
  PibbetProcCl* p = digger(100);
  step();  // the first dig, then one move of the particles
  DiggerProcCl* d = diggerOf(p);
  ASSERT_EQ(d->particles.count, 9);
  for (int i = 0; i < d->particles.count; ++i) {
    const PixelAnimSt& q = d->particles.items[static_cast<size_t>(i)];
    const int px = (q.x - q.dx) / 32;  // where it started
    EXPECT_EQ(q.y - (q.dy - 1), 150 * 32) << i;
    EXPECT_GE(px, 96);
    EXPECT_LE(px, 104);
    EXPECT_GE(q.life, 55) << i;
    EXPECT_LE(q.life, 78) << i;
    EXPECT_GE(q.dy, -31) << i;
    EXPECT_LE(q.dy, -22) << i;
    EXPECT_GE(q.dx - 2 * (100 - px), -5) << i;
    EXPECT_LE(q.dx - 2 * (100 - px), 5) << i;
    EXPECT_EQ(q.colour, kEarth);
  }
  // A digger that stops takes its particles and its explosion count with it.
  p->killRange(PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  EXPECT_EQ(playing->explosions, 0);
  EXPECT_EQ(p->selectPriority, 0);
}

}  // namespace
}  // namespace sim
