// Level-wide operations: content bounds, shift, centre, crop and clearing the
// sketches, on the terrain, the objects, the size and the start view.
#include <gtest/gtest.h>

#include "editor/document/levelops.h"
#include "editor/editorstyle_builder.h"

using namespace zabtest;

namespace {

// Any non-zero pixel counts as terrain in terrainRows, so the colour only has to differ from 0.
constexpr uint16_t kEarth = 0x7BEF;

class LevelOps : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a document without
  // its style.
  void SetUp() override { ASSERT_TRUE(box.loadTestStyle()); }

  LevelDocClass& doc() { return box.level; }
  // The page is looked up through the document's index on each call, so no test keeps a page
  // reference across a resize or a crop.
  Page& terrain() { return *box.gfx.page(doc().terrainPage); }
  Page& sketches() { return *box.gfx.page(doc().sketchPage); }

  // Nothing here deletes the object once it is appended. A test may read the returned pointer only
  // while the object is still in the document.
  StyleObjClass* addObject(int def, int x, int y) {
    auto* o = new StyleObjClass(box.env);
    o->definitionIndex = def;
    o->x = x;
    o->y = y;
    doc().appendObject(o);
    return o;
  }
  // All four edges are inclusive, unlike those of the Rect passed to fillPage: a box from 10 to 40
  // covers column 40 as well.
  BoxObjClass* addBox(int l, int t, int r, int b) {
    auto* o = new BoxObjClass(box.env);
    o->boxType = BoxObjClass::Metal;
    o->left = l;
    o->top = t;
    o->right = r;
    o->bottom = b;
    doc().appendObject(o);
    return o;
  }
  // The rectangles of non-empty terrain, one a row, as (x0, y, x1).
  std::vector<ObjRect> terrainRows() {
    // Rows without terrain give no entry, and gaps within a row are bridged: pixels at x 3 and 8
    // alone would give one entry from 3 to 8.
    std::vector<ObjRect> rows;
    for (int y = 0; y < terrain().height; ++y) {
      int x0 = -1, x1 = -1;
      for (int x = 0; x < terrain().width; ++x)
        if (terrain().at(x, y)) {
          if (x0 < 0) x0 = x;
          x1 = x;
        }
      if (x0 >= 0) rows.push_back({x0, y, x1, y});
    }
    return rows;
  }

  DocSandbox box;
};

// Terrain rectangles exclude their right and bottom edge while bounds include them, so {5, 7, 6,
// 8} is the single pixel {5, 7, 5, 7}. In the last case the box gives left 20 and bottom 180, the
// window gives top 5 and right 500 + 9 = 509.
TEST_F(LevelOps, ContentBoundsJoinTerrainAndObjects) {
  // Window definition 0 is 10 x 8 on its current frame.
  const struct {
    const char* what;
    std::vector<Rect> terrain;
    std::vector<std::pair<int, int>> windows;
    std::vector<ObjRect> boxes;
    std::optional<ObjRect> bounds;
  } cases[] = {
      {"empty level", {}, {}, {}, std::nullopt},
      {"one pixel", {{5, 7, 6, 8}}, {}, {}, ObjRect{5, 7, 5, 7}},
      {"two blobs", {{100, 20, 120, 40}, {30, 150, 31, 199}}, {}, {}, ObjRect{30, 20, 119, 198}},
      {"level corners", {{0, 0, 1, 1}, {959, 199, 960, 200}}, {}, {}, ObjRect{0, 0, 959, 199}},
      {"one object", {}, {{300, 50}}, {}, ObjRect{300, 50, 309, 57}},
      {"a box", {}, {}, {{10, 10, 40, 30}}, ObjRect{10, 10, 40, 30}},
      {"everything", {{200, 100, 210, 110}}, {{500, 5}}, {{20, 150, 60, 180}}, ObjRect{20, 5, 509, 180}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The objects must go along with the pixels, or the window of one case would widen the bounds
    // expected in the next.
    doc().clearPages(true);
    for (const Rect& r : c.terrain) fillPage(terrain(), &r, kEarth);
    for (auto [x, y] : c.windows) addObject(0, x, y);
    for (const ObjRect& b : c.boxes) addBox(b.left, b.top, b.right, b.bottom);
    EXPECT_EQ(contentBounds(doc()), c.bounds);
  }
}

// What leaves the level is lost. With a shift of -110, 148 the block covers columns -10 to 9 and
// rows 198 to 200, of which columns 0 to 9 and rows 198 and 199 remain. The window lands at y 248
// and is dropped, while the box still overlaps the level and stays.
TEST_F(LevelOps, ShiftMovesTerrainAndObjectsNotSketchesOrStart) {
  const struct {
    int dx, dy;
    std::vector<ObjRect> rows;  // terrain rows (20 x 3 block at 100, 50) after the shift
    int objectsLeft;
  } cases[] = {
      {0, 0, {{100, 50, 119, 50}, {100, 51, 119, 51}, {100, 52, 119, 52}}, 2},
      {30, -10, {{130, 40, 149, 40}, {130, 41, 149, 41}, {130, 42, 149, 42}}, 2},
      {-110, 148, {{0, 198, 9, 198}, {0, 199, 9, 199}}, 1},
      {960, 0, {}, 0},
      {0, -200, {}, 0},
      {-960, 200, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    doc().clearPages(true);
    Rect block{100, 50, 120, 53};
    fillPage(terrain(), &block, kEarth);
    Rect mark{5, 5, 6, 6};
    fillPage(sketches(), &mark, 0xFFFF);
    StyleObjClass* window = addObject(0, 400, 100);
    addBox(600, 20, 700, 180);
    doc().startX = 200;
    shiftLevel(doc(), c.dx, c.dy);
    EXPECT_EQ(terrainRows(), c.rows);
    EXPECT_EQ(doc().objectCount(), c.objectsLeft);
    // With fewer objects left the window may be gone, so its pointer is read only when both have
    // survived.
    if (c.objectsLeft == 2) {
      EXPECT_EQ(window->x, 400 + c.dx);
      EXPECT_EQ(window->y, 100 + c.dy);
    }
    EXPECT_EQ(sketches().at(5, 5), 0xFFFF);
    EXPECT_EQ(doc().startX, 200);
  }
}

TEST_F(LevelOps, ShiftThatPushesABoxPartlyOutCutsIt) {
  addBox(10, 10, 100, 100);
  shiftLevel(doc(), -50, 150);
  ASSERT_EQ(doc().objectCount(), 1);
  // The box moves to {-40, 160, 50, 250} and is then cut to the level, whose last row is 199.
  EXPECT_EQ(doc().firstObject()->bounds(), (ObjRect{0, 160, 50, 199}));
}

// Centring halves the free space and rounds down: 21 columns in 960 start at 469 and end at 489.
// Cropping moves the content to the left and bottom edges, rounds each size up to a multiple of
// ten and goes no lower than 320 x 200, so 100 x 50 ends up in rows 150 to 199.
TEST_F(LevelOps, CentreAndCrop) {
  const struct {
    const char* what;
    int width, height;
    Rect terrain;  // empty: none
    std::pair<int, int> window;  // x < 0: none
    bool crop;
    int newWidth, newHeight;
    ObjRect bounds;  // of the content afterwards
  } cases[] = {
      {"centre terrain", 960, 200, {10, 10, 30, 20}, {-1, 0}, false, 960, 200, {470, 95, 489, 104}},
      {"centre odd sizes", 960, 200, {0, 0, 21, 11}, {-1, 0}, false, 960, 200, {469, 94, 489, 104}},
      {"centre only an object", 960, 200, {}, {3, 4}, false, 960, 200, {475, 96, 484, 103}},
      {"centre terrain and object", 960, 300, {100, 280, 200, 300}, {700, 10}, false, 960, 300,
       {175, 5, 784, 294}},
      {"crop 100 x 50", 960, 200, {200, 60, 300, 110}, {-1, 0}, true, 320, 200, {0, 150, 99, 199}},
      {"crop rounds up to tens", 1500, 600, {40, 100, 545, 400}, {-1, 0}, true, 510, 300, {0, 0, 504, 299}},
      {"crop to the whole level", 960, 200, {0, 0, 960, 200}, {-1, 0}, true, 960, 200, {0, 0, 959, 199}},
      {"crop an object", 960, 400, {}, {500, 200}, true, 320, 200, {0, 192, 9, 199}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc().clearPages(true);
    // A crop in the case before has changed the size, so each case sets its own before any content
    // is placed.
    doc().resize(c.width, c.height);
    if (!c.terrain.empty()) fillPage(terrain(), &c.terrain, kEarth);
    if (c.window.first >= 0) addObject(0, c.window.first, c.window.second);
    EXPECT_TRUE(c.crop ? cropLevel(doc()) : centerContent(doc()));
    EXPECT_EQ(doc().width, c.newWidth);
    EXPECT_EQ(doc().height, c.newHeight);
    EXPECT_EQ(contentBounds(doc()), c.bounds);
  }
}

TEST_F(LevelOps, CentreAndCropLeaveAnEmptyLevelAlone) {
  doc().resize(700, 300);
  doc().startX = 100;
  EXPECT_FALSE(centerContent(doc()));
  EXPECT_FALSE(cropLevel(doc()));
  EXPECT_EQ(doc().width, 700);
  EXPECT_EQ(doc().height, 300);
  EXPECT_EQ(doc().startX, 100);
}

TEST_F(LevelOps, CropKeepsTheStartViewInsideTheSmallerLevel) {
  Rect r{0, 0, 400, 200};
  fillPage(terrain(), &r, kEarth);
  doc().startX = 600;
  ASSERT_TRUE(cropLevel(doc()));
  EXPECT_EQ(doc().width, 400);
  // 80 is the new width 400 less 320, the smallest width a crop gives in the cases above.
  EXPECT_EQ(doc().startX, 80);
}

TEST_F(LevelOps, ClearSketchesEmptiesOnlyTheSketchPage) {
  Rect r{0, 0, 50, 50};
  fillPage(sketches(), &r, 0x1234);
  fillPage(terrain(), &r, kEarth);
  clearSketches(doc());
  // The assertion ends the test at the first pixel left over instead of reporting thousands of
  // them.
  for (uint16_t p : sketches().pixels) ASSERT_EQ(p, 0);
  EXPECT_EQ(terrain().at(10, 10), kEarth);
}

}  // namespace
