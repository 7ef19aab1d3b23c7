// The overlays on the back page (pointer, direction arrows, "Replay", hint
// text) and whole frames of the game driver with its three drawing children.
#include <gtest/gtest.h>

#include <string>

#include "draw_fixture.h"
#include "game/app/gameapp.h"

namespace {

using namespace drawtest;

constexpr uint16_t kUnder = 0x0001;  // what the back page held before the overlays
constexpr int kTopOfPanel = panel::kScreenTop;

class DrawOverlay : public DrawFixture {
 protected:
  void SetUp() override {
    DrawFixture::SetUp();
    load(levelSpec(640));
  }
  void draw() {
    fillPage(*box.gfx.page(2), nullptr, kUnder);
    cursor.run(nullptr);
  }
  DrawCursorProcCl cursor;
};

TEST_F(DrawOverlay, PointerShapeAndDirectionArrows) {
  PibbetProcCl* p = addPibbet(60, 100);
  struct Case {
    bool hovered;
    int leftOnly, rightOnly;
  };
  const int mx = 300, my = 250;
  box.sys->mouseX = mx;
  box.sys->mouseY = my;
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{false, 1, 0}, Case{true, 0, 1}}) {
    play->hovered = c.hovered ? p : nullptr;
    play->leftOnly = c.leftOnly;
    play->rightOnly = c.rightOnly;
    draw();
    const uint16_t pointer = c.hovered ? kPointerHover : kPointer;
    EXPECT_EQ(screen(mx, my + 4), pointer);
    EXPECT_EQ(screen(mx + 4, my + 4), pointer);
    EXPECT_EQ(screen(mx - 1, my + 4), kUnder);
    // Left: mirrored, ending one pixel left of the hot spot, tip outermost.
    EXPECT_EQ(screen(mx - 1, my), c.leftOnly ? kArrow : kUnder);
    EXPECT_EQ(screen(mx - kArrowW, my), c.leftOnly ? kArrowTip : kUnder);
    // Right: from two pixels right of the hot spot, over the pointer.
    EXPECT_EQ(screen(mx + 2, my), c.rightOnly ? kArrow : pointer);
    EXPECT_EQ(screen(mx + 1 + kArrowW, my), c.rightOnly ? kArrowTip : kUnder);
  }
  play->hovered = nullptr;
}

TEST_F(DrawOverlay, ShowsTheHintWithItsNumber) {
  struct Case {
    int hintsOn, hintIndex;
    uint16_t first;  // at the text's top left
    int secondX, secondY;
    uint16_t second;
  };
  const Case cases[] = {
      {1, 1, glyphColour('G' - 'A'), 5, 27, glyphColour('N' - 'A')},  // "Go left", CR LF, "now"
      {1, 2, glyphColour('D' - 'A'), 60, 5, glyphColour('D' - 'A')},  // "Dig d...": a space advances 10
      {0, 1, kUnder, 5, 27, kUnder},
      {1, 3, kUnder, 5, 27, kUnder},  // no third hint
      {1, 0, kUnder, 5, 27, kUnder},
  };
  for (const Case& c : cases) {
    play->hintsOn = c.hintsOn;
    play->hintIndex = c.hintIndex;
    draw();
    EXPECT_EQ(screen(5, 5), c.first) << c.hintsOn << " " << c.hintIndex;
    EXPECT_EQ(screen(c.secondX, c.secondY), c.second) << c.hintsOn << " " << c.hintIndex;
  }
  play->hintIndex = 1;
  draw();
  EXPECT_EQ(screen(5 + 2 * 15 + 10, 5), glyphColour('L' - 'A'));  // "Go l": the space advances 10
}

TEST_F(DrawOverlay, ReplayBlinksWithTheTicks) {
  struct Case {
    int playing, tick;
    bool shown;
  };
  for (const Case& c : {Case{1, 0, true}, Case{1, 44, true}, Case{1, 45, false}, Case{1, 59, false},
                        Case{1, 60, true}, Case{1, 6044, true}, Case{0, 0, false}}) {
    replay.playing = c.playing;
    box.counter.tick = c.tick;
    draw();
    EXPECT_EQ(screen(5, 5), c.shown ? glyphColour('R' - 'A') : kUnder) << c.playing << " " << c.tick;
    EXPECT_EQ(screen(5 + 5 * 15, 5), c.shown ? glyphColour('Y' - 'A') : kUnder);
  }
  replay.playing = 0;
}

// Frames of the driver with its drawing children; without the transitions,
// which darken the picture while the level opens and closes.
class DrawFrame : public DrawFixture {
 protected:
  void SetUp() override {
    DrawFixture::SetUp();
    load(levelSpec(640));
    const DriverHooks game = gameDriverHooks();
    driverHooks().levelView = game.levelView;
    driverHooks().skillPanel = game.skillPanel;
    driverHooks().cursor = game.cursor;
    driverHooks().openingFade = nullptr;
    driverHooks().closingFade = nullptr;
    driver = startDriver();
  }
  void TearDown() override {
    DrawFixture::TearDown();
    driverHooks() = savedHooks;
  }
  const DriverHooks savedHooks = driverHooks();
  AdvAllProcCl* driver = nullptr;
};

TEST_F(DrawFrame, TheDriverAddsTheDrawingChildrenInOrder) {
  std::vector<int> types;
  for (ProcNode* n = driver->firstChild(); n; n = driver->nextChild(n)) types.push_back(n->proc->type());
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 3), (std::vector<int>{10, 33, 34}));
}

TEST_F(DrawFrame, AHoveredPibbetGetsItsMarkerPointerAndStatusWord) {
  PibbetProcCl* p = addPibbet(50, 149);  // standing on the ground
  AdvAllProcCl::simulate(8);
  ASSERT_EQ(p->behaviourType(), PROC_WALKER);
  play->speed = SPEED_PAUSED;  // the picture stays put; drawing and hover go on
  moveMouse(2 * 50, 2 * 145);
  frame();  // the hover is found after this frame's drawing
  EXPECT_EQ(play->hovered, p);
  EXPECT_EQ(update.statusText, "Walker");
  frame();
  dump("hovered");
  const int f = (box.counter.tick / 4) % 4;
  EXPECT_EQ(shown(p->x - 1, p->y - 10), markerTop(f));
  EXPECT_EQ(shown(p->x, p->y), kPibbet);
  EXPECT_EQ(screen(2 * 50, 2 * 145 + 4), kPointerHover);
  EXPECT_EQ(screen(2, kTopOfPanel + 10), glyphColour('W' - 'A'));

  moveMouse(600, 100);
  frame(2);
  EXPECT_EQ(play->hovered, nullptr);
  EXPECT_EQ(shown(p->x - 1, p->y - 10), background());
  EXPECT_EQ(screen(600, 104), kPointer);
  EXPECT_EQ(screen(2, kTopOfPanel + 10), kPanel);
}

TEST_F(DrawFrame, AScrollShowsInTheNextFrame) {
  moveMouse(639, 100);
  frame();
  // Drawn before the scroll: the wall's left edge (level x 100) at screen x 200.
  EXPECT_EQ(play->view.left, 2);
  EXPECT_EQ(screen(198, 200), background());
  EXPECT_EQ(screen(200, 200), kEarth);
  frame();
  EXPECT_EQ(screen(196, 200), kEarth);
  EXPECT_EQ(screen(194, 200), background());
}

TEST_F(DrawFrame, PauseButtonHoverNamesItAndHighlightsWhenClicked) {
  moveMouse(1 + 32 * 10 + 5, 440);
  frame(2);
  EXPECT_EQ(update.statusText, "Paws");
  EXPECT_EQ(screen(2, kTopOfPanel + 10), glyphColour('P' - 'A'));
  root.mouse(MOUSE_LEFT_DOWN);
  root.mouse(MOUSE_LEFT_UP);
  frame();
  EXPECT_EQ(play->speed, SPEED_PAUSED);
  EXPECT_EQ(screen(64 + 32 * MODE_PAUSE, kTopOfPanel + 30), highlightColour(update.blinkPhase));
  EXPECT_EQ(screen(64, kTopOfPanel + 30), highlightColour(update.blinkPhase));  // skill 0 stays selected
}

}  // namespace
