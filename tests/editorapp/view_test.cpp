// The level view and the picker views: coordinate conversion and the grid,
// layout and slack strips, scroll commands, panning, zoom, the mouse
// dispatch to tools, the pickers, the keys and the refresh.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace {

using namespace edtest;

// The level starts without objects, unlike in the undo tests, so object counts below begin at
// zero.
class View : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(w.ok); }
  EditorWorld w;
};

// The client point is divided by the zoom, rounding down, and the scroll position is added: 11 at
// zoom 2 with scroll 100 gives 5 + 100 = 105. Snapping then goes down to the nearest grid line,
// counted from the offset: with spacing 16 and offset 3, 40 becomes 3 + 2 * 16 = 35.
TEST_F(View, ClientPointsBecomeLevelPointsByZoomScrollAndGrid) {
  struct Case {
    int zoom, scrollX, scrollY, gridWidth, gridHeight, offsetX, offsetY;
    bool snap;
    Point client, level;
  };
  const Case cases[] = {
      {1, 0, 0, 4, 4, 0, 0, false, {10, 7}, {10, 7}},
      {3, 0, 0, 4, 4, 0, 0, false, {10, 7}, {3, 2}},
      {2, 100, 5, 4, 4, 0, 0, false, {11, 11}, {105, 10}},
      {1, 0, 0, 4, 4, 0, 0, true, {10, 7}, {8, 4}},
      // Spacing 4 with offset (1, 0): level x 10 snaps to 9.
      {1, 0, 0, 4, 4, 1, 0, true, {10, 10}, {9, 8}},
      {1, 0, 0, 16, 2, 3, 1, true, {40, 5}, {35, 5}},
  };
  for (const Case& c : cases) {
    w.level().zoom = c.zoom;
    w.level().scrollX = c.scrollX;
    w.level().scrollY = c.scrollY;
    w.vars().gridWidth = c.gridWidth;
    w.vars().gridHeight = c.gridHeight;
    w.vars().gridOffsetX = c.offsetX;
    w.vars().gridOffsetY = c.offsetY;
    EXPECT_EQ(w.view().clientToLevel(c.client.x, c.client.y, c.snap), c.level) << c.zoom << " " << c.snap;
  }
  // A view without a model converts everything to (0, 0).
  w.core.switchView(VIEW_NONE);
  EXPECT_EQ(w.view().clientToLevel(50, 60, true), (Point{0, 0}));
}

TEST_F(View, TheGridSnapsOnlyInTheLevelViewAndOnlyWhenOn) {
  w.vars().gridWidth = w.vars().gridHeight = 4;
  // A grid size alone does not snap; gridOn is still off here.
  w.move(10, 7);
  EXPECT_EQ(w.window.mouseLevel, (Point{10, 7}));
  w.vars().gridOn = 1;
  w.move(10, 7);
  EXPECT_EQ(w.window.mouseLevel, (Point{8, 4}));
  // The grid stays on, but a picker shows a sprite sheet, where points must stay exact.
  w.core.switchView(VIEW_GRAPHICS);
  w.move(10, 7);
  EXPECT_EQ(w.window.mouseLevel, (Point{10, 7}));
  EXPECT_EQ(w.window.mouseClient, (Point{10, 7}));
}

// The visible size is the client size divided by the zoom, or what is left of the level after the
// scroll position if that is less. The drawn area is the visible size times the zoom. The right
// strip takes the full client height and the bottom strip just the drawn width, so they do not
// overlap.
TEST_F(View, LayoutCoversWhatTheZoomFitsAndLeavesSlackStrips) {
  struct Case {
    int clientW, clientH, zoom, levelW, levelH, scrollX;
    int visW, visH;
    Rect dest, right, bottom;
  };
  // What layout() stores for a strip that is not needed.
  const Rect none{-1, -1, -1, -1};
  const Case cases[] = {
      // Zoom 3 and a client 100 wide: 33 shown, 99 drawn, a 1-pixel strip.
      {100, 90, 3, 960, 200, 0, 33, 30, {0, 0, 99, 90}, {99, 0, 100, 90}, none},
      // A level narrower than the window.
      {640, 400, 1, 320, 200, 0, 320, 200, {0, 0, 320, 200}, {320, 0, 640, 400}, {0, 200, 320, 400}},
      // Scrolled: what is left of the level from the scroll position.
      {640, 200, 1, 960, 200, 500, 460, 200, {0, 0, 460, 200}, {460, 0, 640, 200}, none},
      {640, 500, 2, 960, 200, 0, 320, 200, {0, 0, 640, 400}, none, {0, 400, 640, 500}},
  };
  for (const Case& c : cases) {
    w.window.width = c.clientW;
    w.window.height = c.clientH;
    w.level().resize(c.levelW, c.levelH);
    w.level().zoom = c.zoom;
    w.level().scrollX = c.scrollX;
    // Zoom, scroll and window size are set directly above, so the layout has to be computed again
    // before it is read.
    w.view().layout();
    SCOPED_TRACE(std::to_string(c.clientW) + " zoom " + std::to_string(c.zoom));
    EXPECT_EQ(w.view().visibleWidth, c.visW);
    EXPECT_EQ(w.view().visibleHeight, c.visH);
    EXPECT_EQ(w.view().destRect, c.dest);
    EXPECT_EQ(w.view().slackRects[0], c.right);
    EXPECT_EQ(w.view().slackRects[1], c.bottom);
    // Last position, page size and scroll position, first horizontal and then vertical. The first
    // case gives 959, 33, 0, 199, 30, 0.
    EXPECT_EQ(w.window.bars, (std::vector<int>{c.levelW - 1, c.visW, c.scrollX, c.levelH - 1, c.visH, 0}));
  }
}

TEST_F(View, ScrollCommandsMoveByLinesPagesAndTheThumbWithinTheLevel) {
  w.window.width = 640;
  w.window.height = 200;
  w.level().resize(1000, 200);
  w.view().layout();  // 640 shown, so scrollX stays within 0..360
  struct Case {
    int start, code, position, result;
  };
  // A line is 1 pixel and a page 25, and each result is held within 0..360: a page down from 350
  // would reach 375 and stops at 360. The thumb codes take the given position, held to the same
  // range, while SCROLL_END ignores it and leaves 50 as it was.
  const Case cases[] = {
      {10, SCROLL_LINE_UP, 0, 9},      {0, SCROLL_LINE_UP, 0, 0},          {10, SCROLL_LINE_DOWN, 0, 11},
      {360, SCROLL_LINE_DOWN, 0, 360}, {30, SCROLL_PAGE_UP, 0, 5},         {10, SCROLL_PAGE_UP, 0, 0},
      {10, SCROLL_PAGE_DOWN, 0, 35},   {350, SCROLL_PAGE_DOWN, 0, 360},    {0, SCROLL_THUMB_TRACK, 123, 123},
      {0, SCROLL_THUMB_POSITION, 999, 360}, {50, SCROLL_THUMB_TRACK, -5, 0}, {50, SCROLL_END, 7, 50},
  };
  for (const Case& c : cases) {
    w.level().scrollX = c.start;
    // The visible width depends on the scroll position, so it is brought up to date before the
    // command uses it.
    w.view().layout();
    w.view().scrollHorizontal(c.code, c.position);
    EXPECT_EQ(w.level().scrollX, c.result) << c.start << " code " << c.code;
  }
  // Scrolling right never passes width - visibleWidth, also after the view shrank.
  w.level().scrollX = 0;
  w.view().layout();
  // The end is 360 away, which 15 pages cover, so the other 25 press against the limit.
  for (int i = 0; i < 40; ++i) w.view().scrollHorizontal(SCROLL_PAGE_DOWN, 0);
  EXPECT_EQ(w.level().scrollX, 1000 - w.view().visibleWidth);
  // All 200 rows fit into the window, so there is nowhere to scroll down to.
  w.view().scrollVertical(SCROLL_LINE_DOWN, 0);
  EXPECT_EQ(w.level().scrollY, 0);
}

TEST_F(View, ZoomStaysWithinOneToEightAndKeepsTheScrollPosition) {
  w.level().scrollX = 40;
  w.level().scrollY = 0;
  // More calls than the range has levels, so the last ones meet the limit.
  for (int i = 0; i < 10; ++i) w.view().zoomIn();
  EXPECT_EQ(w.level().zoom, 8);
  // The return value tells whether the zoom changed, and at the limit it is false.
  EXPECT_FALSE(w.view().zoomIn());
  EXPECT_EQ(w.level().scrollX, 40);
  EXPECT_EQ(w.view().visibleWidth, 640 / 8);
  for (int i = 0; i < 10; ++i) w.view().zoomOut();
  EXPECT_EQ(w.level().zoom, 1);
  EXPECT_FALSE(w.view().zoomOut());
  // 40 is still a valid position at zoom 1, where 640 of the 960 pixels show and up to 320 can be
  // scrolled.
  EXPECT_EQ(w.level().scrollX, 40);
}

TEST_F(View, ARightDragPansUnderAnyToolAndARightClickEndsTheTool) {
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  w.level().zoom = 2;
  w.level().scrollX = 100;
  w.view().layout();
  // Drag 40 client pixels left: 20 level pixels at zoom 2.
  w.move(300, 100);
  // The press puts the pan tool in front and suspends the graphic tool, which the release brings
  // back.
  w.button(EVT_RIGHT_DOWN);
  EXPECT_EQ(w.core.currentToolKind(), TOOL_PAN);
  EXPECT_EQ(w.core.view()->name(), "(Panning)");
  EXPECT_TRUE(w.window.capture);
  w.move(260, 100);
  // The level follows the pointer, so a drag to the left raises the scroll position: 100 + 40 / 2
  // = 120.
  EXPECT_EQ(w.level().scrollX, 120);
  w.button(EVT_RIGHT_UP);
  EXPECT_EQ(w.core.currentToolKind(), TOOL_GRAPHIC);
  EXPECT_EQ(w.core.suspendedTool(), nullptr);
  EXPECT_FALSE(w.window.capture);
  // Panning is limited to the level.
  w.rightDrag({0, 0}, {600, 0});
  EXPECT_EQ(w.level().scrollX, 0);
  // At zoom 2 the window shows 320 of 960, so the limit is 640. Two drags of 300 reach 600 and the
  // third runs into it.
  for (int i = 0; i < 3; ++i) w.rightDrag({600, 0}, {0, 0});
  EXPECT_EQ(w.level().scrollX, 960 - w.view().visibleWidth);
  // A click without a move: the release goes on to the graphic tool, which ends.
  w.rightClick(100, 100);
  EXPECT_EQ(w.core.currentTool(), nullptr);
  EXPECT_EQ(w.core.view()->name(), "No Tool");
  // A press while the left button holds the capture keeps it after the pan.
  w.core.selectTool(TOOL_SKETCH, 0, 0, 0);
  w.move(10, 10);
  // The sketch stroke takes the mouse capture before the pan starts.
  w.button(EVT_LEFT_DOWN);
  w.button(EVT_RIGHT_DOWN);
  PanToolClass* pan = dynamic_cast<PanToolClass*>(w.core.currentTool());
  ASSERT_NE(pan, nullptr);
  // The pan tool remembers that the capture was already held, so that its end can leave it in
  // place.
  EXPECT_EQ(pan->hadCapture, 1);
  w.move(20, 10);
  w.button(EVT_RIGHT_UP);
  // Giving up the capture here would cut off the sketch stroke, whose left button is still down.
  EXPECT_TRUE(w.window.capture);
}

TEST_F(View, ButtonsActAtThePointOfTheLastMove) {
  w.core.selectTool(TOOL_OBJECT, DEF_WATER);
  // No move yet: the stored point (0, 0).
  w.button(EVT_LEFT_DOWN);
  w.button(EVT_LEFT_UP);
  ASSERT_EQ(w.objects().size(), 1u);
  // An object is stored by its top left corner, the click minus the hot spot. Water is 6 pixels
  // wide with its hot spot at x 3, so a click at 0 gives -3, and an object may stick out of the
  // level.
  EXPECT_EQ(w.styleObject(0)->x, 0 - 3);
  w.move(100, 50);
  w.button(EVT_LEFT_DOWN);
  w.button(EVT_LEFT_UP);
  ASSERT_EQ(w.objects().size(), 2u);
  EXPECT_EQ(w.styleObject(1)->x, 100 - 3);
  EXPECT_EQ(w.styleObject(1)->y, 50 - 2);
  EXPECT_GT(w.shell.coordinates, 0);
}

// The click picks the sprite whose rectangle holds it and selects the matching tool. For graphics
// the hot spot is the clicked point within the sprite, rounded down to a multiple of 4: a click at
// (29, 5) is (5, 5) in sprite 1 and gives (4, 4).
TEST_F(View, PickersSelectTheSpriteUnderAClickAndReturnToTheLevel) {
  struct Case {
    int view;
    Point click;
    int tool, sprite;
    Point hot;
    std::string name;
  };
  // Graphics sheet: sprite 0 at (0, 0, 20, 10), sprite 1 at (24, 0, 30, 6).
  const Case cases[] = {
      {VIEW_GRAPHICS, {11, 6}, TOOL_GRAPHIC, 0, {8, 4}, "Select Graphic"},
      {VIEW_GRAPHICS, {29, 5}, TOOL_GRAPHIC, 1, {4, 4}, "Select Graphic"},
      {VIEW_ERASERS, {3, 3}, TOOL_ERASER, 0, {0, 0}, "Select Eraser"},
      {VIEW_SKETCHES, {6, 1}, TOOL_SKETCH, 1, {0, 0}, "Select Sketcher"},
  };
  for (const Case& c : cases) {
    // A successful click goes back to the level view, so the picker is opened anew for each case.
    w.core.switchView(c.view);
    EXPECT_EQ(w.core.view()->name(), c.name);
    w.leftClick(c.click.x, c.click.y);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w.core.viewKind(), VIEW_LEVEL);
    ASSERT_EQ(w.core.currentToolKind(), c.tool);
    auto* brush = dynamic_cast<BrushToolClass*>(w.core.currentTool());
    auto* gra = dynamic_cast<GraToolClass*>(w.core.currentTool());
    // One of the two casts succeeds, depending on the tool kind checked above.
    EXPECT_EQ(brush ? brush->spriteIndex : gra->spriteIndex, c.sprite);
    EXPECT_EQ((Point{w.core.currentTool()->hotX, w.core.currentTool()->hotY}), c.hot);
  }
  // Empty sheet area, and the right and bottom edges of a sprite: nothing, still the picker.
  w.core.endTool(true);
  w.core.switchView(VIEW_GRAPHICS);
  // (22, 3) lies in the gap between the sprites. (20, 5) and (5, 10) lie on the right and bottom
  // edges of sprite 0, which no longer belong to it.
  for (Point p : {Point{22, 3}, Point{20, 5}, Point{5, 10}}) {
    w.leftClick(p.x, p.y);
    EXPECT_EQ(w.core.viewKind(), VIEW_GRAPHICS);
    EXPECT_EQ(w.core.currentTool(), nullptr);
  }
  // Panning works in pickers and names itself.
  w.core.style->graphics.zoom = 4;
  w.window.width = 40;
  w.view().layout();
  w.move(30, 0);
  w.button(EVT_RIGHT_DOWN);
  EXPECT_EQ(w.core.view()->name(), "Panning");
  w.move(10, 0);
  w.button(EVT_RIGHT_UP);
  // The sheet has a zoom and scroll position of its own: 20 client pixels at zoom 4 are 5 sheet
  // pixels.
  EXPECT_EQ(w.core.style->graphics.scrollX, 5);
}

TEST_F(View, ArrowsCycleTheGridOriginAndTabLaysARowOfObjects) {
  w.vars().gridWidth = 4;
  w.vars().gridHeight = 3;
  // The offset stays within 0..gridWidth - 1 and wraps around, so one step left from 0 gives 3.
  viewKey(w.core, VIEW_KEY_LEFT, false);
  EXPECT_EQ(w.vars().gridOffsetX, 3);
  // Four steps at width 4 are a full turn and end where they began.
  for (int i = 0; i < 4; ++i) viewKey(w.core, VIEW_KEY_RIGHT, false);
  EXPECT_EQ(w.vars().gridOffsetX, 3);
  viewKey(w.core, VIEW_KEY_RIGHT, false);
  EXPECT_EQ(w.vars().gridOffsetX, 0);
  viewKey(w.core, VIEW_KEY_UP, false);
  EXPECT_EQ(w.vars().gridOffsetY, 2);
  for (int i = 0; i < 3; ++i) viewKey(w.core, VIEW_KEY_DOWN, false);
  EXPECT_EQ(w.vars().gridOffsetY, 2);

  // Tab: water (6 pixels wide) from x 900 to the right edge of a 960 level.
  w.core.selectTool(TOOL_OBJECT, DEF_WATER);
  w.move(900, 50);
  // With the last argument true, Tab lays nothing.
  viewKey(w.core, VIEW_KEY_TAB, true);
  EXPECT_TRUE(w.objects().empty());
  viewKey(w.core, VIEW_KEY_TAB, false);
  // The 60 pixels from 900 to 960 hold ten objects of 6 pixels, the last one laid at 900 + 9 * 6 =
  // 954.
  ASSERT_EQ(w.objects().size(), 10u);
  EXPECT_EQ(w.styleObject(9)->x, 954 - 3);
  EXPECT_TRUE(w.core.undo->canUndo());
  // Without the object tool Tab does nothing; a definition without sprites stops at once.
  w.core.selectTool(TOOL_DELETE);
  viewKey(w.core, VIEW_KEY_TAB, false);
  w.core.selectTool(TOOL_OBJECT, 77);
  viewKey(w.core, VIEW_KEY_TAB, false);
  EXPECT_EQ(w.objects().size(), 10u);
  // False tells the caller that the key was not handled.
  EXPECT_FALSE(viewKey(w.core, 'A', false));
}

TEST_F(View, TheTimerRefreshesUnlessBusyAndViewNamesFollowTheTool) {
  // Clears what the setup counted, so that the timer's own repaint can be told apart.
  w.window.repaints = 0;
  viewTimer(w.core);
  EXPECT_EQ(w.window.repaints, 1);
  // While the window is busy the timer skips the refresh, and the count stays at 1.
  w.window.busy = 1;
  viewTimer(w.core);
  EXPECT_EQ(w.window.repaints, 1);
  w.window.busy = 0;
  EXPECT_EQ(w.core.view()->name(), "No Tool");
  const std::pair<int, const char*> names[] = {
      {TOOL_GRAPHIC, "Place Graphic"}, {TOOL_ERASER, "Place Eraser"}, {TOOL_SKETCH, "Place Sketcher"},
      {TOOL_OBJECT, "Place Object"},   {TOOL_DELETE, "Delete Object"}, {TOOL_MOVE, "Edit Object"},
      {TOOL_BOX, "Drag Box"},         {TOOL_VIEW, "Starting View"},  {TOOL_ACTIVATE, "Activate Object"},
  };
  for (auto [kind, name] : names) {
    w.core.selectTool(kind, 0, 0, 0);
    EXPECT_EQ(w.core.view()->name(), name);
  }
  // An unknown kind does not keep the previous tool but leaves none selected.
  w.core.selectTool(99);
  EXPECT_EQ(w.core.currentTool(), nullptr);
  w.core.switchView(VIEW_NONE);
  EXPECT_EQ(w.core.view()->name(), "Invalid View");
}

}  // namespace
