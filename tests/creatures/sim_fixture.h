// A small level built in memory for following pibbets tick by tick: terrain
// drawn from rectangles, a standard sprite set with test stencils and bricks,
// a pibbet sprite set, a map thumbnail and the play state around them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/page.h"
#include "common/rng.h"
#include "game/app/systemvars.h"
#include "game/core/frameclock.h"
#include "game/core/world.h"
#include "game/creatures/behaviours.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/pibbetsound.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/creatures/update.h"
#include "game/data/baseobj.h"
#include "game/data/level.h"
#include "game/media/graphics.h"

namespace sim {

constexpr uint16_t kEarth = 0x8410;
constexpr uint16_t kBrickColour = 0x2000;  // brick k has colour kBrickColour + k
constexpr uint16_t kDigitColour = 0x1000;  // countdown digit i (sprite 53 + i)
// The four pixels of every pibbet sprite: top left, top right, bottom left,
// bottom right.
constexpr uint16_t kBodyColours[4] = {0x0841, 0x1082, 0x18C3, 0x2104};

// An object with a rectangular trigger area that counts how often it acts.
class CountingObjCl : public BaseObjCl {
 public:
  CountingObjCl(Rect area, bool handled) : area_(area), handled_(handled) {}
  int category() const override { return 4; }
  bool animate() override { return true; }
  bool contains(int x, int y) const override {
    return x >= area_.left && x <= area_.right && y >= area_.top && y <= area_.bottom;
  }
  bool act(PibbetProcCl* p) override {
    ++acts;
    lastPibbet = p;
    return handled_;
  }
  int acts = 0;
  PibbetProcCl* lastPibbet = nullptr;

 private:
  Rect area_;  // inclusive
  bool handled_;
};

// Members are public so table-driven cases can prepare a level.
class SimFixture : public ::testing::Test {
 public:
  SimFixture() : saved_(G) {
    gfx.init(30);
    gfx.setActive(true);
    sys = std::make_unique<SystemVars>("/nonexistent/zab-sim-tests");
    sys->writeOnExit = false;
    G.gfx = &gfx;
    G.sys = sys.get();
    G.counter = &counter;
    G.clock = &clock;
    G.update = &update;
    G.replay = &replay;
    G.level = &level;
    playing = std::make_unique<PlayingCl>();
    G.playing = playing.get();
    gameRng().seed(12345);
    setSoundWatcher([this](int effect, const PibbetProcCl*) { sounds.push_back(effect); });
    buildSprites();
  }

  ~SimFixture() override {
    setSoundWatcher(nullptr);
    playing.reset();
    level.clear();
    G = saved_;
  }

  // An empty level of w x h with a map thumbnail of a fifth of its size.
  void build(int w, int h) {
    const int page = gfx.createPage(w, h, -2);
    ASSERT_GE(page, 0);
    ASSERT_TRUE(level.setTerrainPage(page));
    level.stats.width = w;
    level.stats.height = h;
    level.map.release();
    level.map.mapPage = gfx.createPage(w / 5, h / 5, -2);
    level.map.mapWidth = w / 5;
    level.map.mapHeight = h / 5;
    fillPage(*gfx.page(level.map.mapPage), nullptr, 0xFFFF);
  }

  // Terrain in the inclusive rectangle (page pixels and solid bits).
  void fill(int x0, int y0, int x1, int y1, uint16_t colour = kEarth) {
    Page* t = gfx.page(level.terrainPage);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (t->contains(x, y)) {
          t->set(x, y, colour);
          level.setTerrainBits(x, y, TERRAIN_SOLID);
        }
  }
  // Sets map bits on the solid pixels of the rectangle (metal, one-way).
  void markSolid(int x0, int y0, int x1, int y1, uint8_t bits) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (level.terrainAt(x, y) & TERRAIN_SOLID) level.setTerrainBits(x, y, bits);
  }
  bool solidAt(int x, int y) const { return (level.terrainAt(x, y) & TERRAIN_SOLID) != 0; }
  uint16_t terrainPixel(int x, int y) { return gfx.page(level.terrainPage)->at(x, y); }
  uint16_t mapPixel(int x, int y) { return gfx.page(level.map.mapPage)->at(x, y); }
  // Solid pixels in the inclusive rectangle.
  int solidCount(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += solidAt(x, y);
    return n;
  }

  // A new pibbet in the pibbet list (it starts as a faller).
  PibbetProcCl* add(int x, int y, int facingRight = 1, int gravityDown = 1) {
    auto* p = new PibbetProcCl(x, y, facingRight, gravityDown);
    playing->pibbets.addChild(p);
    return p;
  }
  // A pibbet standing on the ground below (x, y): from the next walker beat
  // on (the tick counter a multiple of four) it lands, becomes a walker and
  // takes its first step in that tick, which this runs.
  PibbetProcCl* walker(int x, int y, int facingRight = 1, int gravityDown = 1) {
    alignToWalkerTick();
    PibbetProcCl* p = add(x, y, facingRight, gravityDown);
    step();
    return p;
  }
  // Ticks of the pibbet list, as the play state runs them.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      playing->pibbets.run(nullptr);
      counter.advance();
    }
  }
  // Runs until the condition holds or `limit` ticks have passed; the ticks run.
  template <typename F>
  int stepUntil(F done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      step();
      ++n;
    }
    return n;
  }
  // Runs until the tick counter is a multiple of four (the walker's beat).
  void alignToWalkerTick() {
    while (counter.tick % 4 != 0) step();
  }
  bool inPlay(const PibbetProcCl* p) {
    for (ProcNode* n = playing->pibbets.firstChild(); n; n = playing->pibbets.nextChild(n))
      if (n->proc == p) return true;
    return false;
  }
  int type(PibbetProcCl* p) { return p->behaviourType(); }
  // The number of sounds of this effect played so far.
  int soundCount(int effect) const {
    int n = 0;
    for (int s : sounds) n += s == effect;
    return n;
  }
  CountingObjCl* addObject(Rect area, bool handled = true) {
    auto* o = new CountingObjCl(area, handled);
    level.addObject(o);
    for (int y = area.top; y <= area.bottom; ++y)
      for (int x = area.left; x <= area.right; ++x) level.setTerrainBits(x, y, TERRAIN_OBJECT);
    return o;
  }

  // A sprite of w x h on the sheet at the next free cell, filled with colour,
  // hot spot (hx, hy).
  void defineSprite(SpriteSetCl& set, int index, int w, int h, int hx, int hy, uint16_t colour) {
    Page* sheet = gfx.page(set.pageIndex);
    if (cellX_ + w > sheet->width) {
      cellX_ = 0;
      cellY_ += rowH_;
      rowH_ = 0;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sheet->set(cellX_ + x, cellY_ + y, colour);
    SpriteCl& s = set.sprites[static_cast<size_t>(index)];
    s.setPage(set.pageIndex);
    s.setRect(cellX_, cellY_, cellX_ + w, cellY_ + h);
    s.setHotspot(hx, hy);
    cellX_ += w + 1;
    rowH_ = std::max(rowH_, h + 1);
  }

  GraphicSystem gfx;
  std::unique_ptr<SystemVars> sys;
  CounterCl counter;
  FrameClock clock;
  UpdateCl update;
  ReplayCl replay;
  LevelCl level;
  std::unique_ptr<PlayingCl> playing;
  std::vector<int> sounds;

 private:
  void buildSprites() {
    level.standardSprites.wrapPage(gfx.createPage(256, 64, -2), 96);
    // Countdown digits: one pixel five rows above the pibbet (below it when
    // placed upside down).
    for (int i = 0; i < 5; ++i) defineSprite(level.standardSprites, 53 + i, 1, 1, 0, 5, kDigitColour + i);
    // Digger: a 9 x 2 slot around the pibbet's row and the row above.
    defineSprite(level.standardSprites, 60, 9, 2, 4, 1, 0x7777);
    // Basher strokes: 3..6 columns ahead of the pibbet, ten rows up from its feet.
    defineSprite(level.standardSprites, 61, 3, 10, -1, 9, 0x7777);
    defineSprite(level.standardSprites, 62, 4, 10, -1, 9, 0x7777);
    defineSprite(level.standardSprites, 63, 5, 10, -1, 9, 0x7777);
    defineSprite(level.standardSprites, 64, 6, 10, -1, 9, 0x7777);
    // Miner: a slot ahead, then a deeper cut further ahead leaving the floor.
    defineSprite(level.standardSprites, 65, 3, 10, -1, 9, 0x7777);
    defineSprite(level.standardSprites, 66, 3, 11, -3, 8, 0x7777);
    // Explosion: 12 x 12, from 6 left to 5 right and 8 up to 3 down.
    defineSprite(level.standardSprites, 67, 12, 12, 6, 8, 0x7777);
    // Bricks: six pixels from the pibbet forward, in its own row.
    for (int k = 0; k < 12; ++k) defineSprite(level.standardSprites, 79 + k, 6, 1, 0, 0, kBrickColour + k);

    level.pibbetSprites.wrapPage(gfx.createPage(8, 8, -2), 222);
    Page* sheet = gfx.page(level.pibbetSprites.pageIndex);
    sheet->set(0, 0, kBodyColours[0]);
    sheet->set(1, 0, kBodyColours[1]);
    sheet->set(0, 1, kBodyColours[2]);
    sheet->set(1, 1, kBodyColours[3]);
    for (SpriteCl& s : level.pibbetSprites.sprites) {
      s.setPage(level.pibbetSprites.pageIndex);
      s.setRect(0, 0, 2, 2);
    }
  }

  GameWorld saved_;
  int cellX_ = 0, cellY_ = 0, rowH_ = 0;
};

}  // namespace sim
