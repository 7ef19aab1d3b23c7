// Drawing 100 pibbet frames of the bundled default style (24 x 20, black
// see-through) onto the level view the way the pibbets draw themselves,
// plain and mirrored, against copying the same pixels row by row.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratio_report.h"
#include "common/bytes.h"
#include "common/rng.h"
#include "game/data/sprites.h"
#include "game/data/style.h"
#include "tests/data/level_builder.h"

namespace {

constexpr const char* kBaseline = "BM_CopyPixels";
constexpr int kSprites = 100;

struct World {
  World() {
    std::vector<uint8_t> bytes;
    ok = readWholeFile(std::string(ZAB_BINARY_DIR) + "/content/out/Styles/Default.sty", bytes, 64u << 20) &&
         box.write("Styles", "Default.sty", bytes) && style.open("Default.sty", 0) &&
         style.loadSpriteSet(pibbets, STY_PIBBETS);
    view = box.gfx.createPage(320, 200, -2);
    Rng15 rng;
    rng.seed(3);
    // Walking frames at places inside the view, where no clipping is needed.
    for (int i = 0; i < kSprites; ++i) {
      const SpriteCl* s = pibbets.sprite(i % 8);
      if (!s) {
        ok = false;
        return;
      }
      at.push_back({s->hotX + rng.next() % (320 - s->width()), s->hotY + rng.next() % (200 - s->height())});
      frames.push_back(i % 8);
    }
  }
  lb::Sandbox box;
  StyleCl style;
  SpriteSetCl pibbets;
  int view = -1;
  std::vector<Point> at;
  std::vector<int> frames;
  bool ok = false;
};

World& world() {
  static World w;
  return w;
}

// The same pixels as the sprites, copied without looking at them.
void BM_CopyPixels(benchmark::State& state) {
  World& w = world();
  Page& dst = *w.box.gfx.page(w.view);
  const Page& sheet = *w.box.gfx.page(w.pibbets.pageIndex);
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i) {
      const SpriteCl& s = *w.pibbets.sprite(w.frames[static_cast<size_t>(i)]);
      const Point p = w.at[static_cast<size_t>(i)];
      for (int y = 0; y < s.height(); ++y)
        std::memcpy(dst.row(p.y - s.hotY + y) + p.x - s.hotX, sheet.row(s.top + y) + s.left,
                    static_cast<size_t>(s.width()) * 2);
    }
    benchmark::ClobberMemory();
  }
}

void drawAll(benchmark::State& state, int flags) {
  World& w = world();
  if (!w.ok) {
    state.SkipWithError("the bundled default style does not load");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i)
      w.pibbets.drawSprite(w.view, w.frames[static_cast<size_t>(i)], w.at[static_cast<size_t>(i)], flags);
    benchmark::ClobberMemory();
  }
}

void BM_KeyedSprites(benchmark::State& state) { drawAll(state, SPR_TRANSPARENT); }
void BM_KeyedMirroredSprites(benchmark::State& state) { drawAll(state, SPR_TRANSPARENT | SPR_MIRROR_LR); }

BENCHMARK(BM_CopyPixels);
BENCHMARK(BM_KeyedSprites);
BENCHMARK(BM_KeyedMirroredSprites);

}  // namespace

int main(int argc, char** argv) {
  return benchratio::runWithRatios(argc, argv, kBaseline,
                                   "Time as a multiple of copying the same pixels row by row:",
                                   {{"BM_KeyedSprites", 1.2}, {"BM_KeyedMirroredSprites", 1.2}});
}
