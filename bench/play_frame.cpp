// Composing one whole play frame (the level view with 100 pibbets, the skill
// panel and the overlays, as the game driver's drawing children do it)
// against one memcpy of a 640x480 16-bit frame. Prints the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "common/rng.h"
#include "game/app/replay.h"
#include "game/creatures/baseobj.h"
#include "game/creatures/pibbet.h"
#include "game/process/advall.h"
#include "game/process/drawprocs.h"
#include "game/process/update.h"
#include "tests/data/level_builder.h"

namespace {

constexpr const char* kBaseline = "BM_MemcpyFrame";
constexpr int kLevelW = 960, kLevelH = 200;

// Sprites laid out left to right on a sheet, each filled by a function.
struct Sheet {
  explicit Sheet(int w, int h) { recipe.sheet = Page(w, h); }
  template <typename F>
  void add(int w, int h, F colour) {
    if (x + w + 1 > recipe.sheet.width) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) recipe.sheet.set(x + i, y + j, colour(i, j));
    recipe.sprites.push_back({x, y, x + w, y + h});
    x += w + 1;
    rowH = std::max(rowH, h);
  }
  lb::SheetRecipe recipe;
  int x = 1, y = 1, rowH = 0;
};

// Glyphs and digits with see-through insides, outlines for highlights and the
// map frame, and a textured panel picture, at the sizes the game uses.
lb::SheetRecipe standards() {
  Sheet s(700, 400);
  auto ring = [](int w, int h, uint16_t c) {
    return [=](int i, int j) { return (i + j) % 3 == 0 || i == 0 || j == h - 1 ? c : uint16_t{0}; };
  };
  for (int g = 0; g <= 42; ++g) s.add(14, 18, ring(14, 18, 0xFFE0));
  for (int d = 0; d <= 9; ++d) s.add(6, 9, ring(6, 9, 0xFFFF));
  while (s.recipe.sprites.size() < 68) s.add(8, 8, ring(8, 8, 0x8888));
  for (int p = 0; p < 4; ++p)
    s.add(34, 50, [p](int i, int j) { return i < 2 || j < 2 || i > 31 || j > 47 ? uint16_t(0xF800 + p) : uint16_t{0}; });
  for (int p = 0; p < 4; ++p)
    s.add(66, 42, [p](int i, int j) { return i == 0 || j == 0 || i == 65 || j == 41 ? uint16_t(0xFFFF - p) : uint16_t{0}; });
  for (int k = 0; k < 3; ++k) s.add(12, 16, [](int i, int j) { return i <= j / 2 + 1 ? uint16_t{0xFFFF} : uint16_t{0}; });
  while (s.recipe.sprites.size() < 91) s.add(8, 8, ring(8, 8, 0x8888));
  for (int f = 0; f < 4; ++f) s.add(9, 5, ring(9, 5, 0x07E0));
  s.add(640, 80, [](int i, int j) { return static_cast<uint16_t>(0x4208 + ((i / 32 + j / 10) & 3) * 0x0841); });
  return std::move(s.recipe);
}

// Pibbet frames: a body in a 16 x 16 cell, black (see-through) around it.
lb::SheetRecipe pibbets() {
  Sheet s(16 * 16 + 20, 40);
  for (int f = 0; f < 16; ++f)
    s.add(16, 16, [f](int i, int j) {
      return i >= 4 && i < 12 && j >= 3 ? static_cast<uint16_t>(0x0400 + f * 0x0841 + j) : uint16_t{0};
    });
  while (s.recipe.sprites.size() < 130) s.recipe.sprites.push_back(s.recipe.sprites[s.recipe.sprites.size() % 16]);
  return std::move(s.recipe);
}

// Sky above, ground with textured rock and caves below.
Page terrain() {
  Page p(kLevelW, kLevelH);
  Rng15 rng;
  rng.seed(7);
  for (int y = 90; y < kLevelH; ++y)
    for (int x = 0; x < kLevelW; ++x) {
      if ((x / 53 + y / 31) % 4 == 0 && x % 53 > 12) continue;
      p.set(x, y, static_cast<uint16_t>(0x4208 + (rng.next() & 0x0C63)));
    }
  return p;
}

// A level object drawn like the game's: a 32 x 32 frame of the object set in its layer.
class BenchObjCl : public BaseObjCl {
 public:
  BenchObjCl(int x, int y, bool back) : x_(x), y_(y), back_(back) {}
  void draw() override {
    const PlayingCl& play = *G.playing;
    if (play.drawLayer != (back_ ? 1 : 0)) return;
    G.level->objectSprites.drawSprite(play.viewPage, 0, {x_ - play.view.left, y_ - play.view.top}, drawFlags);
  }

 private:
  int x_, y_;
  bool back_;
};

struct World {
  World() {
    box.gfx.setDisplayMode(640, 480, 16);
    box.gfx.createPrimary(2);
    fillGlyphMap();
    box.sys->frameDivisor = 1;
    G.update = &update;
    G.replay = &replay;
    G.level = &level;
    G.levelStyle = &style;
    lb::StyleRecipe s = lb::testStyle("Bench");
    s.standards = standards();
    s.pibbets = pibbets();
    s.objects = lb::spriteRow(8, 32, 32);
    const std::vector<uint8_t> bytes = lb::buildStyle(s);
    box.write("Styles", "Default.sty", bytes);
    box.write("Styles", "Test.sty", bytes);
    box.defaultStyle->open("Default.sty", 0);
    lb::LevelRecipe recipe;
    recipe.width = kLevelW;
    recipe.height = kLevelH;
    recipe.colour = 0x603010;
    recipe.terrain = terrain();
    recipe.viewX = 200;
    recipe.tools = {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}};
    box.write("Levels", "bench.lev", lb::buildLevel(recipe));
    play = std::make_unique<PlayingCl>();
    play->musicEnabled = false;
    G.playing = play.get();
    ok = set.openSet("bench.lev") && loadLevelForPlay(set, 1, level, style, *play);
    for (int i = 0; i < 6; ++i) level.addObject(new BenchObjCl(220 + 50 * i, 60 + (i % 2) * 40, i % 2 == 0));
    // 100 pibbets spread over the view, walking on the ground.
    for (int i = 0; i < 100; ++i)
      play->pibbets.addChild(new PibbetProcCl(205 + (i * 37) % 310, 89, i % 2, 1));
    AdvAllProcCl::simulate(12);
    play->hovered = static_cast<PibbetProcCl*>(play->pibbets.firstChild()->proc);
    box.sys->mouseX = 300;
    box.sys->mouseY = 200;
    update.setStatus("Walker");
    bar = std::make_unique<DrawBarProcCl>();
  }
  ~World() {
    bar.reset();
    play->hovered = nullptr;
    play.reset();
    level.clear();
    G.update = nullptr;
    G.replay = nullptr;
    G.level = nullptr;
    G.levelStyle = nullptr;
    G.playing = nullptr;
  }
  void frame() {
    lev.run(nullptr);
    bar->run(nullptr);
    cursor.run(nullptr);
  }

  lb::Sandbox box;
  UpdateCl update;
  ReplayCl replay;
  LevelCl level;
  StyleCl style;
  SetCl set;
  std::unique_ptr<PlayingCl> play;
  DrawLevProcCl lev;
  std::unique_ptr<DrawBarProcCl> bar;
  DrawCursorProcCl cursor;
  bool ok = false;
};

// A frame as play draws it: the panel repaints what the blink and the game marked.
void BM_PlayFrame(benchmark::State& state) {
  World w;
  if (!w.ok) {
    state.SkipWithError("level did not load");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    // The clock ticks once a second and a pibbet is released now and then.
    if (++n % 60 == 0) w.update.markDirty(DIRTY_TIME);
    if (n % 16 == 0) w.update.markDirty(DIRTY_OUT);
    w.frame();
    benchmark::ClobberMemory();
  }
}

// The worst frame: every part of the panel repainted.
void BM_PlayFrameAllPanelParts(benchmark::State& state) {
  World w;
  if (!w.ok) {
    state.SkipWithError("level did not load");
    return;
  }
  for (auto _ : state) {
    w.update.markDirty(DIRTY_ALL);
    w.frame();
    benchmark::ClobberMemory();
  }
}

using benchratio::BM_MemcpyFrame;
BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_PlayFrame);
BENCHMARK(BM_PlayFrameAllPanelParts);

}  // namespace

int main(int argc, char** argv) {
  return benchratio::runWithRatios(argc, argv, kBaseline,
                                   "Time as a multiple of one 640x480x16-bit memcpy (goal: a play frame within 10x):");
}
