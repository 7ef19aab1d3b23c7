// A level loaded through the game's loaders from a style whose standard
// sprites are solid, numbered colours, so a pixel of a rendered frame tells
// which sprite (glyph, digit, highlight frame, ...) was drawn there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/page.h"
#include "common/png.h"
#include "data/level_builder.h"
#include "game/app/globals.h"
#include "game/app/replay.h"
#include "game/app/ui.h"
#include "game/creatures/baseobj.h"
#include "game/creatures/pibbet.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/process/advall.h"
#include "game/process/drawprocs.h"
#include "game/process/playing.h"
#include "game/process/update.h"

namespace drawtest {

// Colours of the test style's sprites.
inline uint16_t glyphColour(int g) { return static_cast<uint16_t>(0x0100 + g); }     // 0..42
inline uint16_t fontDigit(int d) { return glyphColour(26 + d); }
inline uint16_t smallDigit(int d) { return static_cast<uint16_t>(0x0200 + d); }      // sprites 43..52
inline uint16_t highlightColour(int phase) { return static_cast<uint16_t>(0x0400 + phase); }
inline uint16_t frameColour(int phase) { return static_cast<uint16_t>(0x0500 + phase); }
constexpr uint16_t kPointer = 0x0600, kPointerHover = 0x0601, kArrow = 0x0602;
constexpr uint16_t kArrowTip = 0x0603;  // the arrow's right column
// Marker frame f: top row markerTop(f), bottom row markerBottom(f).
inline uint16_t markerTop(int f) { return static_cast<uint16_t>(0x0700 + f); }
inline uint16_t markerBottom(int f) { return static_cast<uint16_t>(0x0710 + f); }
constexpr uint16_t kPanel = 0x4208;
constexpr uint16_t kPibbet = 0x0800;
constexpr uint16_t kFiller = 0x0900;
constexpr uint16_t kEarth = 0x8410;
// Map thumbnail: column mx of the lower half has mapColumn(mx); the upper half is empty.
inline uint16_t mapColumn(int mx) { return static_cast<uint16_t>(0x3000 + mx); }
// Background colour of the level (8-bit components) and as a 5-6-5 pixel.
constexpr int kBgR = 0x20, kBgG = 0x40, kBgB = 0x80;
inline uint16_t background() { return rgb565(kBgR, kBgG, kBgB); }

// Sprite sizes the tests rely on.
constexpr int kMarkerW = 3, kMarkerH = 2, kMarkerHotX = 1, kMarkerHotY = 10;
constexpr int kPibbetW = 4, kPibbetH = 6, kPibbetHotX = 2, kPibbetHotY = 5;
constexpr int kPointerSide = 5;
constexpr int kArrowW = 4, kArrowH = 3;

// Lays out sprites on a sheet page left to right, row by row.
class SheetBuilder {
 public:
  SheetBuilder(int w, int h) { recipe.sheet = Page(w, h); }
  // A w x h sprite whose pixel (x, y) has colour(x, y); returns its index.
  template <typename F>
  int add(int w, int h, F colour) {
    if (x_ + w + 1 > recipe.sheet.width) {
      x_ = 1;
      y_ += rowH_ + 1;
      rowH_ = 0;
    }
    Rect r{x_, y_, x_ + w, y_ + h};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) recipe.sheet.set(r.left + x, r.top + y, colour(x, y));
    recipe.sprites.push_back(r);
    x_ += w + 1;
    rowH_ = std::max(rowH_, h);
    return static_cast<int>(recipe.sprites.size()) - 1;
  }
  int solid(int w, int h, uint16_t c) {
    return add(w, h, [c](int, int) { return c; });
  }
  // A frame of one-pixel lines; the inside is black, which sprites leave see-through.
  int hollow(int w, int h, uint16_t c) {
    return add(w, h, [=](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? c : uint16_t{0}; });
  }
  lb::SheetRecipe recipe;

 private:
  int x_ = 1, y_ = 1, rowH_ = 0;
};

inline lb::SheetRecipe standardSheet() {
  SheetBuilder b(700, 320);
  for (int g = 0; g <= 42; ++g) b.solid(14, 18, glyphColour(g));
  for (int d = 0; d <= 9; ++d) b.solid(6, 10, smallDigit(d));
  while (b.recipe.sprites.size() < 68) b.solid(2, 2, kFiller);
  for (int p = 0; p < 4; ++p) b.hollow(32, 50, highlightColour(p));
  for (int p = 0; p < 4; ++p) b.hollow(66, 42, frameColour(p));
  b.solid(kPointerSide, kPointerSide, kPointer);
  b.solid(kPointerSide, kPointerSide, kPointerHover);
  b.add(kArrowW, kArrowH, [](int x, int) { return x == kArrowW - 1 ? kArrowTip : kArrow; });
  while (b.recipe.sprites.size() < 91) b.solid(2, 2, kFiller);
  for (int f = 0; f < 4; ++f)
    b.add(kMarkerW, kMarkerH, [f](int, int y) { return y == 0 ? markerTop(f) : markerBottom(f); });
  b.solid(640, 80, kPanel);
  return std::move(b.recipe);
}

inline lb::SheetRecipe pibbetSheet() {
  SheetBuilder b(8, 8);
  b.solid(kPibbetW, kPibbetH, kPibbet);
  // Every frame of every behaviour shows the same body.
  while (b.recipe.sprites.size() < 200) b.recipe.sprites.push_back(b.recipe.sprites.front());
  return std::move(b.recipe);
}

// Terrain of a w x 200 level: ground from y 150 down, and a wall at x 100..109
// from y 50 to the ground.
inline Page terrainPage(int w) {
  Page p(w, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < w; ++x)
      if (y >= 150 || (x >= 100 && x <= 109 && y >= 50)) p.set(x, y, kEarth);
  return p;
}

inline Page mapPage(int w) {
  Page p(w / 5, 40);
  for (int y = 20; y < 40; ++y)
    for (int x = 0; x < p.width; ++x) p.set(x, y, mapColumn(x));
  return p;
}

// Draws a solid w x h rectangle of its colour in one layer, as level objects do.
class TestObjCl : public BaseObjCl {
 public:
  TestObjCl(Rect r, uint16_t colour, bool back) : rect_(r), colour_(colour), back_(back) {}
  int category() const override { return 4; }
  bool animate() override { return true; }
  void draw() override {
    if (!G.playing || !G.gfx || G.playing->drawLayer != (back_ ? 1 : 0)) return;
    const Rect& v = G.playing->view;
    Rect r{rect_.left - v.left, rect_.top - v.top, rect_.right - v.left, rect_.bottom - v.top};
    G.gfx->fill(G.playing->viewPage, &r, colour_);
  }

 private:
  Rect rect_;
  uint16_t colour_;
  bool back_;
};

class DrawFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(box.gfx.setDisplayMode(640, 480, 16));
    ASSERT_TRUE(box.gfx.createPrimary(7));
    fillGlyphMap();
    box.sys->frameDivisor = 1;
    G.ui = &ui;
    ui.quiet = true;
    G.update = &update;
    G.replay = &replay;
    G.level = &level;
    G.levelStyle = &style;
    G.root = &root;
    lb::StyleRecipe s = lb::testStyle("Test");
    s.standards = standardSheet();
    s.pibbets = pibbetSheet();
    const std::vector<uint8_t> bytes = lb::buildStyle(s);
    ASSERT_TRUE(box.write("Styles", "Default.sty", bytes));
    ASSERT_TRUE(box.write("Styles", "Test.sty", bytes));
    ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
    play = std::make_unique<PlayingCl>();
    play->musicEnabled = false;
    G.playing = play.get();
    update.reset();
  }

  void TearDown() override {
    root.killRange(1, 1);
    play.reset();
    level.clear();
    box.gfx.unlock();
    G = saved_;
  }

  // A level of w x 200 with the fixture's terrain, map, background and hints.
  static lb::LevelRecipe levelSpec(int w = 640) {
    lb::LevelRecipe recipe;
    recipe.width = w;
    recipe.height = 200;
    recipe.colour = static_cast<uint32_t>(kBgR | (kBgG << 8) | (kBgB << 16));
    recipe.terrain = terrainPage(w);
    recipe.map = mapPage(w);
    recipe.rate = 42;
    recipe.minutes = 4;
    recipe.seconds = 7;
    recipe.tools = {{0, 12}, {1, 0}, {2, 3}, {3, 45}, {4, 6}, {5, 78}, {6, 9}, {7, 7}};
    recipe.hints = "Go left\r\nnow\r\n\r\nDig down\r\n";
    return recipe;
  }

  // Writes and loads the level; the standard sprites then get the hot spots the tests use.
  void load(const lb::LevelRecipe& recipe) {
    ASSERT_TRUE(box.write("Levels", "test.lev", lb::buildLevel(recipe)));
    set.reset();  // the file may have been opened before with other contents
    ASSERT_TRUE(set.openSet("test.lev"));
    ASSERT_TRUE(loadLevelForPlay(set, 1, level, style, *play));
    for (int f = 0; f < 4; ++f) level.standardSprites.sprites[91 + f].setHotspot(kMarkerHotX, kMarkerHotY);
    for (SpriteCl& sp : level.pibbetSprites.sprites) sp.setHotspot(kPibbetHotX, kPibbetHotY);
    update.reset();
  }

  // The game driver with its drawing children, as the intro screen starts it.
  AdvAllProcCl* startDriver() {
    auto* d = new AdvAllProcCl;
    root.addChild(d);
    return d;
  }
  // One frame of the root: drawing, then simulation.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) root.run(nullptr);
  }
  void moveMouse(int x, int y) {
    box.sys->mouseX = x;
    box.sys->mouseY = y;
    root.mouse(MOUSE_MOVE);
  }
  PibbetProcCl* addPibbet(int x, int y, int facingRight = 1, int gravityDown = 1) {
    auto* p = new PibbetProcCl(x, y, facingRight, gravityDown);
    play->pibbets.addChild(p);
    return p;
  }

  uint16_t screen(int x, int y) const { return box.gfx.page(2)->at(x, y); }
  // The level pixel (x, y) of the view as shown: the top-left screen pixel of its 2 x 2 block.
  uint16_t shown(int x, int y) const { return screen(2 * (x - play->view.left), 2 * (y - play->view.top)); }
  const Page& backPage() const { return *box.gfx.page(2); }
  // Writes the back page as a PNG when ZAB_DRAW_DUMP names a folder (for looking at frames).
  void dump(const std::string& name) const {
    if (const char* dir = std::getenv("ZAB_DRAW_DUMP")) writePng(std::string(dir) + "/" + name + ".png", backPage(), false);
  }

  GameGlobals saved_ = G;
  lb::Sandbox box;
  HeadlessUi ui;
  UpdateCl update;
  ReplayCl replay;
  LevelCl level;
  StyleCl style;
  SetCl set;
  BaseProcCl root{1};
  std::unique_ptr<PlayingCl> play;
};

}  // namespace drawtest
