// The bomb countdown, the screamer, the explosion with its crater and its
// particles, and the particle rules shared with the digging skills.
#include "sim_fixture.h"

namespace sim {
namespace {

class BomberTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
  BomberProcCl* bomberOf(PibbetProcCl* p) {
    ProcNode* n = p->findChild(PROC_BOMBER);
    return n ? static_cast<BomberProcCl*>(n->proc) : nullptr;
  }
};

TEST_F(BomberTest, CountdownOnTheGroundScreamsThenExplodes) {
  PibbetProcCl* p = walker(100, 149);
  ASSERT_TRUE(p->canAssign(SKILL_BOMBER));
  p->assignSkill(SKILL_BOMBER);
  EXPECT_EQ(p->bombTimer, 1);
  EXPECT_FALSE(p->canAssign(SKILL_BOMBER));
  EXPECT_EQ(type(p), PROC_WALKER);  // the skill leaves the behaviour alone
  step(299);
  EXPECT_EQ(p->bombTimer, 300);
  EXPECT_EQ(type(p), PROC_WALKER);
  step();
  EXPECT_EQ(p->bombTimer, -1);
  EXPECT_EQ(type(p), PROC_SCREAMER);
  EXPECT_EQ(p->skillMask, 0);
  EXPECT_EQ(p->sprite, 36);
  EXPECT_EQ(soundCount(10), 1);
  const int x = p->x;
  step(63);
  EXPECT_EQ(p->sprite, 51);
  EXPECT_EQ(type(p), PROC_SCREAMER);
  EXPECT_TRUE(solidAt(x, 150));
  step();  // screamer count 65: the explosion, whose first tick runs at once
  EXPECT_EQ(type(p), PROC_BOMBER);
  EXPECT_EQ(soundCount(4), 1);
  EXPECT_EQ(playing->explosions, 1);
  EXPECT_EQ(p->sprite, 53);
  // Stencil 67 covers x - 6 .. x + 5, y - 8 .. y + 3: ground rows 150..152.
  EXPECT_EQ(solidCount(x - 6, 150, x + 5, 152), 0);
  EXPECT_EQ(solidCount(x - 7, 150, x - 7, 152), 3);
  EXPECT_EQ(solidCount(x + 6, 150, x + 6, 152), 3);
  EXPECT_EQ(solidCount(x - 6, 153, x + 5, 153), 12);
  EXPECT_EQ(terrainPixel(x, 151), 0);
  // 36 removed pixels and 30 sparks.
  EXPECT_EQ(bomberOf(p)->particles.count, 66);
  // The crater shows on the map thumbnail.
  for (int dx : {-5, 0, 5})
    for (int dy : {-5, 0, 5}) EXPECT_EQ(mapPixel((x + dx) / 5, (149 + dy) / 5), 0) << dx << "," << dy;
}

TEST_F(BomberTest, ExplodedPibbetStaysOutUntilItsLastParticleDies) {
  PibbetProcCl* p = walker(100, 149);
  p->assignSkill(SKILL_BOMBER);
  step(300 + 64);
  ASSERT_EQ(type(p), PROC_BOMBER);
  std::vector<int> sprites;
  int ticks = 0;
  while (inPlay(p) && ticks < 400) {
    sprites.push_back(p->sprite);
    EXPECT_EQ(playing->out, 1);
    step();
    ++ticks;
  }
  EXPECT_FALSE(inPlay(p));
  // Lives are 150..181 ticks: the last dies within that, the pibbet goes a
  // tick later.
  EXPECT_GE(ticks, 150);
  EXPECT_LE(ticks, 183);
  EXPECT_EQ(playing->out, 0);
  EXPECT_EQ(playing->explosions, 0);
  EXPECT_EQ(sprites[0], 53);
  EXPECT_EQ(sprites[1], 54);
  EXPECT_EQ(sprites[2], 55);
  EXPECT_EQ(sprites[3], 55);
  EXPECT_EQ(sprites[4], -1);
}

TEST_F(BomberTest, CountdownInTheAirExplodesAtOnce) {
  struct Case {
    const char* name;
    int floater;
  };
  for (Case c : {Case{"falling", 0}, Case{"floating", 1}}) {
    SCOPED_TRACE(c.name);
    playing->pibbets.killRange(1, 1);
    sounds.clear();
    build(320, 600);
    PibbetProcCl* p = add(100, 10);
    if (c.floater) p->assignSkill(SKILL_FLOATER);
    p->assignSkill(SKILL_BOMBER);
    step(299);
    EXPECT_EQ(type(p), c.floater ? PROC_FLOATER : PROC_FALLER);
    step();
    EXPECT_EQ(type(p), PROC_BOMBER);
    EXPECT_EQ(soundCount(10), 0);  // no panic
    EXPECT_EQ(soundCount(4), 1);
    EXPECT_EQ(bomberOf(p)->particles.count, 30);  // sparks only
  }
}

TEST_F(BomberTest, CountdownEndingWhileDrowningDoesNothing) {
  PibbetProcCl* p = walker(100, 149);
  p->assignSkill(SKILL_BOMBER);
  step(100);
  p->setActiveRange(0, PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  p->addChild(new DrownerProcCl(p));
  // The drowner ends the pibbet after 64 ticks; give the countdown a head start.
  p->bombTimer = 290;
  step(11);
  EXPECT_EQ(p->bombTimer, -1);
  EXPECT_EQ(type(p), PROC_DROWNER);
  EXPECT_EQ(soundCount(10) + soundCount(4), 0);
}

TEST_F(BomberTest, MetalAndOneWayTerrainSurviveTheExplosion) {
  PibbetProcCl* p = walker(100, 149);
  const int x = p->x;
  markSolid(x - 6, 150, x - 3, 152, TERRAIN_METAL);
  markSolid(x + 2, 150, x + 5, 152, TERRAIN_ONEWAY_RIGHT);
  p->assignSkill(SKILL_BOMBER);
  step(300);
  p->x = x;  // explode where the marks are
  step(64);
  ASSERT_EQ(type(p), PROC_BOMBER);
  EXPECT_EQ(solidCount(x - 6, 150, x - 3, 152), 12);
  EXPECT_EQ(solidCount(x - 2, 150, x + 1, 152), 0);
  EXPECT_EQ(solidCount(x + 2, 150, x + 5, 152), 12);
  EXPECT_NE(terrainPixel(x - 6, 150), 0);
  EXPECT_EQ(bomberOf(p)->particles.count, 12 + 30);
}

TEST_F(BomberTest, ExplosionAtTheLevelEdgeRemovesOnlyInside) {
  PibbetProcCl* p = add(1, 149, 0);
  p->killRange(PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  p->addChild(new BomberProcCl(p));
  // Mirrored (facing left) the stencil covers x - 5 .. x + 6: columns 0..7 inside.
  EXPECT_EQ(solidCount(0, 150, 7, 152), 0);
  EXPECT_EQ(solidCount(8, 150, 8, 152), 3);
  EXPECT_EQ(bomberOf(p)->particles.count, 24 + 30);
  step(200);
  EXPECT_FALSE(inPlay(p));
}

TEST_F(BomberTest, ParticlesFollowTheRuleAndTheDrawingOrder) {
  build(320, 200);
  fill(100, 150, 100, 150, 0x1234);  // one terrain pixel under the stencil
  PibbetProcCl* p = add(101, 149);
  gameRng().seed(777);
  auto* b = new BomberProcCl(p);
  // The same draws by hand: life, dx, dy for the removed pixel, then for each
  // spark its offsets and red before its life, dx and dy.
  Rng15 r;
  r.seed(777);
  auto n = [&](int m) { return r.next() % m; };
  std::vector<PixelAnimSt> want;
  PixelAnimSt first;
  first.life = 150 + n(32);
  first.dx = 3 * (101 - 100) + n(29) - 14;
  first.dy = -(20 + n(41));
  first.x = 100 * 32;
  first.y = 150 * 32;
  first.colour = 0x1234;
  want.push_back(first);
  for (int i = 0; i < 30; ++i) {
    const int r5 = n(5), r8 = n(8), r200 = n(200);
    PixelAnimSt s;
    s.colour = rgb565(50 + r200, 0, 0);
    s.x = (101 + r5 - 2) * 32;
    s.y = (149 - r8) * 32;
    s.life = 150 + n(32);
    s.dx = 3 * (101 - (101 + r5 - 2)) + n(29) - 14;
    s.dy = -(20 + n(41));
    want.push_back(s);
  }
  ASSERT_EQ(b->particles.count, 31);
  for (int i = 0; i < 31; ++i) {
    const PixelAnimSt& got = b->particles.items[static_cast<size_t>(i)];
    const PixelAnimSt& w = want[static_cast<size_t>(i)];
    EXPECT_EQ(got.x, w.x) << i;
    EXPECT_EQ(got.y, w.y) << i;
    EXPECT_EQ(got.dx, w.dx) << i;
    EXPECT_EQ(got.dy, w.dy) << i;
    EXPECT_EQ(got.life, w.life) << i;
    EXPECT_EQ(got.colour, w.colour) << i;
  }
  delete b;
}

TEST(ParticleMotion, DeadOnesAreReplacedByTheLastWhichMovesInTheirPlace) {
  PixelAnimSt items[3];
  items[0] = {0, 0, 1, 1, 1, 0};     // dies this tick
  items[1] = {10, 10, 2, -3, 2, 5};  // moves
  items[2] = {20, 20, 5, 5, 3, 5};   // moved into slot 0 and handled there
  int count = 3;
  moveParticles(items, count, 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(items[0].colour, 3);
  EXPECT_EQ(items[0].x, 25);
  EXPECT_EQ(items[0].y, 25);
  EXPECT_EQ(items[0].dy, 6);
  EXPECT_EQ(items[0].life, 4);
  EXPECT_EQ(items[1].x, 12);
  EXPECT_EQ(items[1].y, 7);
  EXPECT_EQ(items[1].dy, -2);
  // Gravity up pulls the other way; a life of 1 moves once more, then ends.
  PixelAnimSt up[1] = {{0, 0, 0, 0, 1, 1}};
  count = 1;
  moveParticles(up, count, -1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(up[0].dy, -1);
  moveParticles(up, count, -1);
  EXPECT_EQ(count, 0);
}

TEST_F(BomberTest, ParticlesDrawIntoTheLockedViewPageOnly) {
  PibbetProcCl* p = walker(100, 149);
  auto* b = new BomberProcCl(p);
  p->killRange(PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  p->addChild(b);
  b->particles.count = 0;
  auto put = [&](int x, int y, uint16_t c) { b->particles.add({x, y, 0, 0, c, 10}); };
  put(50 * 32 + 31, 20 * 32, 0x1111);  // level pixel (50, 20)
  put(-1, 5 * 32, 0x2222);             // x / 32 rounds down to -1: outside
  put(400 * 32, 5 * 32, 0x3333);       // right of the view
  put(10 * 32, 199 * 32, 0x4444);      // last row
  Page* view = gfx.page(playing->viewPage);
  fillPage(*view, nullptr, 0);
  playing->pibbets.draw(3, nullptr);  // not locked: nothing
  EXPECT_EQ(view->at(50, 20), 0);
  ASSERT_TRUE(gfx.lock(playing->viewPage));
  playing->pibbets.draw(3, nullptr);
  gfx.unlock();
  EXPECT_EQ(view->at(50, 20), 0x1111);
  EXPECT_EQ(view->at(10, 199), 0x4444);
  int painted = 0;
  for (uint16_t px : view->pixels) painted += px != 0;
  EXPECT_EQ(painted, 2);
  // Scrolled: positions are relative to the view.
  fillPage(*view, nullptr, 0);
  playing->view = {40, 10, 360, 210};
  ASSERT_TRUE(gfx.lock(playing->viewPage));
  playing->pibbets.draw(3, nullptr);
  gfx.unlock();
  EXPECT_EQ(view->at(10, 10), 0x1111);
}

}  // namespace
}  // namespace sim
