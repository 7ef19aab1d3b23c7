// The level view: background, terrain and objects in their layers, selection
// markers, pibbets, particles only on a locked view page, the doubled copy.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "draw_fixture.h"

namespace {

using namespace drawtest;

class DrawLevel : public DrawFixture {
 protected:
  void SetUp() override {
    DrawFixture::SetUp();
    load(levelSpec(640));
  }
  void draw() { lev.run(nullptr); }
  DrawLevProcCl lev;
};

TEST_F(DrawLevel, ShowsTheViewOfTheTerrainOverTheBackgroundDoubled) {
  const Page terrain = terrainPage(640);
  for (int left : {0, 95, 320}) {
    play->view = {left, 0, 0, 0};  // right and bottom follow from left and top
    draw();
    EXPECT_EQ(play->view, (Rect{left, 0, left + 320, 200}));
    int wrong = 0;
    for (int y = 0; y < 200 && wrong < 5; ++y)
      for (int x = 0; x < 320 && wrong < 5; ++x) {
        const uint16_t t = terrain.at(left + x, y);
        const uint16_t want = t ? t : background();
        for (int k = 0; k < 4; ++k)
          if (screen(2 * x + (k & 1), 2 * y + (k >> 1)) != want) {
            ADD_FAILURE() << "view " << left << ": level pixel " << left + x << "," << y;
            ++wrong;
            break;
          }
      }
  }
  EXPECT_EQ(box.sys->scratchSrc, (Rect{0, 0, 320, 200}));
  EXPECT_EQ(box.sys->scratchDst, (Rect{0, 0, 640, 400}));
}

TEST_F(DrawLevel, BackObjectsShowOnlyThroughEmptyTerrainFrontObjectsCoverIt) {
  constexpr uint16_t kBack = 0x5555, kFront = 0x6666;
  level.addObject(new TestObjCl({90, 40, 120, 60}, kBack, true));
  level.addObject(new TestObjCl({90, 140, 120, 160}, kFront, false));
  draw();
  dump("objects");
  EXPECT_EQ(shown(95, 45), kBack);
  EXPECT_EQ(shown(115, 45), kBack);
  EXPECT_EQ(shown(105, 55), kEarth);  // the wall hides the back object
  EXPECT_EQ(shown(105, 45), kBack);   // above the wall
  EXPECT_EQ(shown(95, 145), kFront);
  EXPECT_EQ(shown(105, 155), kFront);  // over the ground
  EXPECT_EQ(shown(95, 165), kEarth);
  EXPECT_EQ(shown(85, 45), background());
}

TEST_F(DrawLevel, ObjectsOfTheLevelFileDrawInTheirLayers) {
  // Water of the test style: a 16 x 12 frame of colour 0xF804, its last column empty.
  lb::LevelRecipe recipe = levelSpec(640);
  lb::ObjRecipe back = lb::styleObject(lb::DEF_WATER, 95, 40);
  back.back = 1;
  recipe.objects = {back, lb::styleObject(lb::DEF_WATER, 95, 140)};
  load(recipe);
  ASSERT_EQ(level.objectCount(), 2);
  draw();
  const uint16_t water = 0xF800 + 4;
  EXPECT_EQ(shown(97, 45), water);
  EXPECT_EQ(shown(105, 51), kEarth);  // behind the wall
  EXPECT_EQ(shown(97, 145), water);
  EXPECT_EQ(shown(105, 151), water);  // over the ground
  EXPECT_EQ(shown(110, 45), background());  // the frame's empty column
}

TEST_F(DrawLevel, MarksTheHoveredAndTheLockedPibbet) {
  PibbetProcCl* a = addPibbet(50, 140);
  PibbetProcCl* b = addPibbet(200, 60, 1, 0);  // gravity up: the marker hangs below, flipped
  box.counter.tick = 9;                        // marker frame (9 / 4) mod 4 = 2
  const int f = 2;

  struct Case {
    PibbetProcCl* hovered;
    PibbetProcCl* locked;
    bool markA, markB;
  };
  for (const Case& c : {Case{a, b, true, true}, Case{a, a, true, false}, Case{nullptr, b, false, true},
                        Case{nullptr, nullptr, false, false}}) {
    play->hovered = c.hovered;
    play->locked = c.locked;
    draw();
    // a: frame drawn upright from (x - 1, y - 10).
    EXPECT_EQ(shown(a->x - 1, a->y - 10), c.markA ? markerTop(f) : background());
    EXPECT_EQ(shown(a->x + 1, a->y - 9), c.markA ? markerBottom(f) : background());
    // b: flipped and anchored at its far edge, rows y + 9 and y + 10.
    EXPECT_EQ(shown(b->x - 1, b->y + 9), c.markB ? markerBottom(f) : background());
    EXPECT_EQ(shown(b->x + 1, b->y + 10), c.markB ? markerTop(f) : background());
  }
  // The bodies are drawn over everything else.
  EXPECT_EQ(shown(a->x, a->y), kPibbet);
  EXPECT_EQ(shown(b->x, b->y), kPibbet);
  play->hovered = play->locked = nullptr;
}

// Records the draw modes it gets and which page is locked at that moment.
class ProbeProc : public BaseProcCl {
 public:
  explicit ProbeProc(std::vector<std::pair<int, int>>& log) : log_(log) {}
  int type() const override { return PROC_PIBBET; }
  int draw(int mode, BaseProcCl*) override {
    log_.push_back({mode, G.gfx->lockedPage()});
    return 0;
  }

 private:
  std::vector<std::pair<int, int>>& log_;
};

TEST_F(DrawLevel, LocksTheViewPageForParticlesOnlyWhileExplosionsShow) {
  std::vector<std::pair<int, int>> log;
  play->pibbets.addChild(new ProbeProc(log));
  draw();
  EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{0, -1}}));
  EXPECT_EQ(box.gfx.lockedPage(), -1);

  log.clear();
  play->explosions = 2;
  draw();
  EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{0, -1}, {3, play->viewPage}}));
  EXPECT_EQ(box.gfx.lockedPage(), -1);
  play->explosions = 0;
}

TEST_F(DrawLevel, DrawsNothingWithoutTheGameObjects) {
  fillPage(*box.gfx.page(2), nullptr, 0x1234);
  G.level = nullptr;
  draw();
  G.level = &level;
  G.playing = nullptr;
  draw();
  G.playing = play.get();
  EXPECT_EQ(screen(10, 10), 0x1234);
}

}  // namespace
