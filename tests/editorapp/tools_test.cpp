// The editing tools driven through the level view window's handlers:
// stamping, erasing, sketching, placing, deleting, moving and activating
// objects, boxes and areas, the starting view and pasting.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace {

using namespace edtest;

const uint16_t kBrown = rgb565(160, 96, 32), kGrey = rgb565(128, 128, 128), kGreen = rgb565(40, 200, 40);
const uint16_t kRock = rgb565(0, 0, 200), kYellow = rgb565(255, 255, 0);

class Tools : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(w.ok); }
  void fillTerrain(Rect r, uint16_t c) { fillPage(w.terrain(), &r, c); }
  // The colours of a row of a page from x0 to x1 (exclusive).
  static std::vector<uint16_t> row(const Page& p, int y, int x0, int x1) {
    return std::vector<uint16_t>(p.row(y) + x0, p.row(y) + x1);
  }
  EditorWorld w;
};

TEST_F(Tools, AGraphicStampsOncePerClickInFrontOfTheTerrain) {
  fillTerrain({0, 12, 960, 14}, kRock);
  w.core.selectTool(TOOL_GRAPHIC, GFX_HOLED, 2, 1);
  w.leftDrag({{102, 11}, {150, 11}});
  // The piece's top-left corner is the mouse point less the hot spot.
  EXPECT_EQ(row(w.terrain(), 10, 99, 109), (std::vector<uint16_t>{0, kGreen, kGreen, kGreen, kGreen, kGreen,
                                                                   kGreen, kGreen, kGreen, 0}));
  // The hole is see-through: the rock behind shows.
  EXPECT_EQ(row(w.terrain(), 12, 100, 108),
            (std::vector<uint16_t>{kGreen, kGreen, kRock, kRock, kGreen, kGreen, kGreen, kGreen}));
  // Dragging did not paint.
  EXPECT_EQ(w.terrain().at(148, 10), 0);
  EXPECT_EQ(w.core.currentToolKind(), TOOL_GRAPHIC);
}

TEST_F(Tools, InBackTheTerrainStaysInFrontAndAGraphicOutsideTheLevelChangesNothing) {
  w.vars().inBack = 1;
  fillTerrain({0, 5, 960, 7}, kRock);
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  w.leftClick(0, 0);
  EXPECT_EQ(w.terrain().at(3, 4), kBrown);
  EXPECT_EQ(w.terrain().at(3, 5), kRock);
  EXPECT_EQ(w.terrain().at(3, 9), kBrown);
  // Half outside at the right edge: clipped.
  w.leftClick(950, 50);
  EXPECT_EQ(w.terrain().at(959, 50), kBrown);
  // Wholly outside.
  const Page before = w.terrain();
  w.level().scrollX = 0;
  w.core.currentTool()->draw(-30, 50, w.level().terrainPage);
  w.core.currentTool()->draw(960, 50, w.level().terrainPage);
  EXPECT_EQ(w.terrain().pixels, before.pixels);
}

TEST_F(Tools, AutoMetalPutsAMetalBoxOverAStampedMetalGraphic) {
  struct Case {
    int sprite, autoMetal;
    Point at;
    bool box;
    ObjRect rect;
  };
  const Case cases[] = {
      {GFX_METAL, 1, {40, 20}, true, {40, 20, 45, 25}},
      // Half outside the left edge: the box starts at x = 0.
      {GFX_METAL, 1, {-3, 20}, true, {0, 20, 2, 25}},
      {GFX_METAL, 0, {40, 20}, false, {}},
      {GFX_BLOCK, 1, {40, 20}, false, {}},
  };
  for (const Case& c : cases) {
    w.level().removeAllObjects();
    w.vars().autoMetal = c.autoMetal;
    w.core.selectTool(TOOL_GRAPHIC, c.sprite, 0, 0);
    w.move(c.at.x, c.at.y);
    // A client point left of the window gives a negative level point only
    // through the tool itself.
    w.core.currentTool()->mouse(c.at.x, c.at.y, EVT_LEFT_DOWN);
    w.core.currentTool()->mouse(c.at.x, c.at.y, EVT_LEFT_UP);
    ASSERT_EQ(w.objects().size(), c.box ? 1u : 0u) << c.sprite << " " << c.at.x;
    if (c.box) {
      EXPECT_EQ(w.box(0)->boxType, BoxObjClass::Metal);
      EXPECT_EQ(w.box(0)->bounds(), c.rect);
    }
  }
}

TEST_F(Tools, FlippingMirrorsTheImageAndTwiceRestoresTheHotSpot) {
  w.core.selectTool(TOOL_GRAPHIC, GFX_HOLED, 1, 0);
  runCoreCommand(w.core, CMD_FLIP_LR);
  BaseToolClass* t = w.core.currentTool();
  EXPECT_EQ(t->hotX, 8 - 1 - 1);
  w.leftClick(6, 0);
  // Mirrored: the hole sits at columns 4..5 of the piece instead of 2..3.
  EXPECT_EQ(row(w.terrain(), 1, 0, 8), (std::vector<uint16_t>{kGreen, kGreen, kGreen, kGreen, 0, 0, kGreen, kGreen}));
  runCoreCommand(w.core, CMD_FLIP_LR);
  EXPECT_EQ(t->hotX, 1);
  runCoreCommand(w.core, CMD_FLIP_UD);
  runCoreCommand(w.core, CMD_FLIP_UD);
  EXPECT_EQ(t->hotY, 0);
  EXPECT_EQ(t->flipUD, 0);
  // No tool: nothing happens.
  w.core.endTool(true);
  EXPECT_TRUE(runCoreCommand(w.core, CMD_FLIP_LR));
}

TEST_F(Tools, TheEraserClearsTerrainAndShownSketchesAlongADrag) {
  fillTerrain({0, 0, 960, 200}, kRock);
  fillPage(w.sketch(), nullptr, kYellow);
  w.core.selectTool(TOOL_ERASER, 0, 0, 0);
  w.leftDrag({{10, 10}, {14, 10}, {18, 10}});
  for (int x : {10, 13, 14, 17, 18, 21}) {
    EXPECT_EQ(w.terrain().at(x, 12), 0) << x;
    EXPECT_EQ(w.sketch().at(x, 12), 0) << x;
  }
  EXPECT_EQ(w.terrain().at(22, 12), kRock);
  EXPECT_EQ(w.terrain().at(15, 14), kRock);
  // With the sketches hidden they are left alone.
  w.vars().sketchesOn = 0;
  w.leftClick(100, 100);
  EXPECT_EQ(w.terrain().at(101, 101), 0);
  EXPECT_EQ(w.sketch().at(101, 101), kYellow);
}

TEST_F(Tools, ASketchPaintsAlongADragAndShowsTheSketches) {
  w.vars().sketchesOn = 0;
  w.core.selectTool(TOOL_SKETCH, 0, 1, 1);
  w.leftDrag({{10, 10}, {20, 10}, {30, 12}});
  EXPECT_EQ(w.vars().sketchesOn, 1);
  EXPECT_GT(w.shell.checks, 0);
  for (Point p : {Point{9, 9}, Point{11, 11}, Point{20, 10}, Point{30, 12}}) EXPECT_EQ(w.sketch().at(p.x, p.y), kYellow);
  EXPECT_EQ(w.sketch().at(15, 10), 0);
  EXPECT_EQ(w.terrain().at(10, 10), 0);
  // Moving with the button up paints nothing.
  w.move(50, 50);
  EXPECT_EQ(w.sketch().at(50, 50), 0);
}

TEST_F(Tools, PlacedHatchesAreNumberedInOrderAndOtherObjectsGetZero) {
  w.core.selectTool(TOOL_OBJECT, DEF_HATCH);
  for (int x : {100, 200, 300}) w.leftClick(x, 50);
  auto hatches = w.objects();
  ASSERT_EQ(hatches.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.styleObject(i)->dataNumber, i + 1);
  // Hatch 2 removed: the next one is 4.
  w.level().removeObject(hatches[1]);
  w.leftClick(400, 50);
  EXPECT_EQ(w.styleObject(2)->dataNumber, 4);
  // Every press places one; the top-left corner is the point less half the sprite.
  w.vars().inBack = 1;
  w.core.selectTool(TOOL_OBJECT, DEF_WATER);
  runCoreCommand(w.core, CMD_FLIP_UD);
  w.leftClick(50, 60);
  StyleObjClass* water = w.styleObject(3);
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->dataNumber, 0);
  EXPECT_EQ(water->x, 47);
  EXPECT_EQ(water->y, 58);
  EXPECT_EQ(water->inBack, 1);
  EXPECT_EQ(water->flipUpDown, 1);
  // Choosing a hint object shows the hints.
  w.vars().showHints = 0;
  w.core.selectTool(TOOL_OBJECT, DEF_HINT);
  EXPECT_EQ(w.vars().showHints, 1);
}

TEST_F(Tools, RightClicksStepThroughStackedObjectsAndLeftClicksDelete) {
  StyleObjClass* a = w.place(DEF_WATER, 100, 100);
  StyleObjClass* b = w.place(DEF_WATER, 101, 100);
  StyleObjClass* c = w.place(DEF_WATER, 102, 101);
  w.core.selectTool(TOOL_DELETE);
  auto* del = dynamic_cast<DelToolClass*>(w.core.currentTool());
  w.move(103, 101);
  EXPECT_EQ(del->hoverObject, a);
  w.rightClick(103, 101);
  EXPECT_EQ(del->hoverObject, b);
  w.rightClick(103, 101);
  EXPECT_EQ(del->hoverObject, c);
  w.rightClick(103, 101);
  EXPECT_EQ(del->hoverObject, a);
  w.rightClick(103, 101);
  // The query starts after the last skipped object: b is deleted, c is next.
  w.leftClick(103, 101);
  EXPECT_EQ(w.objects(), (std::vector<BaseObjClass*>{a, c}));
  EXPECT_EQ(del->hoverObject, c);
  // The preview outlines the object under the mouse in solid yellow.
  w.core.viewWindow->mouseLevel = {103, 101};
  dynamic_cast<LevelViewClass&>(w.view()).compose();
  EXPECT_EQ(w.composition().at(102, 101), w.gfx().rgb(255, 255, 0));
  // Over empty ground a right click ends the tool.
  w.move(500, 10);
  w.rightClick(500, 10);
  EXPECT_EQ(w.core.currentTool(), nullptr);
}

TEST_F(Tools, TheEditToolDragsObjectsAndBoxEdgesAndEditsOnAClick) {
  StyleObjClass* water = w.place(DEF_WATER, 100, 100);
  auto* box = new BoxObjClass(w.core.env);
  box->boxType = BoxObjClass::Metal;
  box->left = 200;
  box->top = 50;
  box->right = 240;
  box->bottom = 80;
  w.level().appendObject(box);
  w.core.selectTool(TOOL_MOVE);
  // Grabbed 2 pixels right of its corner, dropped at (300, 150).
  w.leftDrag({{102, 101}, {200, 120}, {300, 150}});
  EXPECT_EQ(water->x, 298);
  EXPECT_EQ(water->y, 149);
  EXPECT_TRUE(w.ui.edited.empty());
  // A click without a move opens the object's editor.
  w.leftClick(300, 150);
  EXPECT_EQ(w.ui.edited, (std::vector<StyleObjClass*>{water}));
  // A box grabbed at its right edge is resized, past its left edge swapped.
  w.leftDrag({{240, 60}, {250, 60}});
  EXPECT_EQ(box->bounds(), (ObjRect{200, 50, 250, 80}));
  w.leftDrag({{250, 60}, {150, 60}});
  EXPECT_EQ(box->bounds(), (ObjRect{150, 50, 200, 80}));
  // Grabbed inside, moved whole.
  w.leftDrag({{170, 60}, {180, 70}});
  EXPECT_EQ(box->bounds(), (ObjRect{160, 60, 210, 90}));
  // Dragged off the level: removed when dropped.
  w.leftDrag({{300, 150}, {-20000, 150}});
  EXPECT_EQ(w.objects(), (std::vector<BaseObjClass*>{box}));
  EXPECT_EQ(dynamic_cast<MoveToolClass*>(w.core.currentTool())->hoverObject, nullptr);
}

TEST_F(Tools, DraggedBoxesAreOrderedClampedAndAtLeastTwoPixelsEachWay) {
  struct Case {
    int type;
    Point from, to;
    bool made;
    ObjRect rect;
  };
  const Case cases[] = {
      {BoxObjClass::Metal, {50, 40}, {10, 10}, true, {10, 10, 50, 40}},
      {BoxObjClass::OneWayLeft, {10, 10}, {11, 40}, false, {}},
      {BoxObjClass::OneWayRight, {10, 10}, {12, 12}, true, {10, 10, 12, 12}},
      {BoxObjClass::Metal, {950, 190}, {5000, 5000}, true, {950, 190, 959, 199}},
  };
  for (const Case& c : cases) {
    w.level().removeAllObjects();
    w.core.selectTool(TOOL_BOX, c.type);
    w.leftDrag({c.from, c.to});
    ASSERT_EQ(w.objects().size(), c.made ? 1u : 0u) << c.type << " " << c.to.x;
    if (c.made) {
      EXPECT_EQ(w.box(0)->boxType, c.type);
      EXPECT_EQ(w.box(0)->bounds(), c.rect);
    }
  }
  // While dragging the outline shows in the box type's style.
  w.core.selectTool(TOOL_BOX, BoxObjClass::OneWayLeft);
  w.move(100, 100);
  w.button(EVT_LEFT_DOWN);
  w.move(140, 130);
  dynamic_cast<LevelViewClass&>(w.view()).compose();
  EXPECT_EQ(w.composition().at(100, 100), w.gfx().rgb(225, 0, 0));
  w.button(EVT_LEFT_UP);
}

TEST_F(Tools, CutAndCopyAreasGoToTheClipboardAndCutClearsTheTerrain) {
  fillTerrain({0, 0, 960, 200}, kRock);
  w.core.selectTool(TOOL_BOX, BoxToolClass::CopyArea);
  w.leftDrag({{30, 20}, {10, 10}});
  ASSERT_EQ(w.shell.copies.size(), 1u);
  EXPECT_EQ(w.shell.copies[0], (Rect{10, 10, 31, 21}));
  EXPECT_EQ(w.terrain().at(20, 15), kRock);
  // A cut reaching the right edge clears up to the last column.
  w.core.selectTool(TOOL_BOX, BoxToolClass::CutArea);
  w.leftDrag({{900, 100}, {2000, 150}});
  EXPECT_EQ(w.shell.copies.back(), (Rect{900, 100, 960, 151}));
  EXPECT_EQ(w.terrain().at(959, 150), 0);
  EXPECT_EQ(w.terrain().at(899, 150), kRock);
  EXPECT_EQ(w.terrain().at(959, 151), kRock);
  // A clipboard that refuses: the message, and nothing is cut.
  w.shell.clipboardWorks = false;
  w.leftDrag({{10, 100}, {20, 110}});
  EXPECT_EQ(w.ui.lastLine1, "Unable to send data");
  EXPECT_EQ(w.ui.lastLine2, "to the clipboard!");
  EXPECT_EQ(w.terrain().at(15, 105), kRock);
}

TEST_F(Tools, TheStartingViewCentresOnTheClickWithinTheLevel) {
  struct Case {
    int width, height;
    Point click, start;
  };
  const Case cases[] = {
      {960, 200, {500, 100}, {340, 0}}, {400, 250, {390, 240}, {80, 50}}, {400, 250, {10, 10}, {0, 0}},
      {320, 200, {300, 190}, {0, 0}},   {320, 200, {0, 0}, {0, 0}},       {1500, 1500, {700, 800}, {540, 700}},
  };
  for (const Case& c : cases) {
    w.level().resize(c.width, c.height);
    runCoreCommand(w.core, CMD_INITIAL_VIEW);
    ASSERT_EQ(w.core.currentToolKind(), TOOL_VIEW);
    w.leftClick(c.click.x, c.click.y);
    EXPECT_EQ((Point{w.level().startX, w.level().startY}), c.start) << c.width << " " << c.click.x;
  }
  // The current view in cyan, the candidate sparsely dotted.
  w.level().resize(960, 200);
  w.level().startX = 0;
  w.level().startY = 0;
  w.move(600, 100);
  dynamic_cast<LevelViewClass&>(w.view()).compose();
  EXPECT_EQ(w.composition().at(0, 0), w.gfx().rgb(0, 255, 255));
  EXPECT_EQ(w.composition().at(444, 0), w.gfx().rgb(0, 200, 200));
}

TEST_F(Tools, ActivatingAnObjectRunsItsDefinitionsAnimationOnce) {
  w.place(DEF_EXIT, 100, 100);
  w.core.selectTool(TOOL_ACTIVATE);
  ObjectClass* exit = w.core.style->objects.object(DEF_EXIT);
  ASSERT_NE(exit, nullptr);
  w.leftClick(101, 101);
  EXPECT_EQ(exit->animating, 1);
  auto& level = dynamic_cast<LevelViewClass&>(w.view());
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    level.compose();
    frames.push_back(exit->currentFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{6, 7, 5, 5}));
  // Clicking empty ground starts nothing.
  w.leftClick(500, 10);
  EXPECT_EQ(exit->animating, 0);
}

TEST_F(Tools, APastedBitmapStampsCentredAndItsPageGoesWithTheTool) {
  const int page = w.gfx().findFreePage();
  ASSERT_TRUE(w.gfx().createPage(page, 4, 2));
  w.gfx().fill(page, kGrey);
  w.core.selectTool(TOOL_PASTE, page, 1);
  w.leftClick(50, 50);
  EXPECT_EQ(row(w.terrain(), 49, 47, 53), (std::vector<uint16_t>{0, kGrey, kGrey, kGrey, kGrey, 0}));
  EXPECT_EQ(w.terrain().at(48, 50), kGrey);
  EXPECT_EQ(w.terrain().at(48, 51), 0);
  w.core.endTool(true);
  EXPECT_FALSE(w.gfx().valid(page));
}

TEST_F(Tools, ToolsActOnlyInTheLevelViewAndAPageShortageIsFatal) {
  w.core.selectTool(TOOL_OBJECT, DEF_WATER);
  w.core.switchView(VIEW_NONE);
  w.leftClick(10, 10);
  EXPECT_TRUE(w.objects().empty());
  w.core.switchView(VIEW_LEVEL);
  while (w.gfx().findFreePage() >= 0) w.gfx().createPage(w.gfx().findFreePage(), 1, 1);
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  EXPECT_EQ(w.ui.fatalCount, 1);
  EXPECT_EQ(w.ui.lastFatal, "Out of Pages");
}

}  // namespace
