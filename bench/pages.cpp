// Page operations against one memcpy of a 640x480 16-bit frame: the 2x stretch
// of the level view, 100 transparent 16x16 sprites, and a full-screen
// darkening. After the runs a summary gives each as a multiple of the memcpy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "common/page.h"
#include "common/rng.h"
#include "game/core/world.h"
#include "game/media/graphics.h"

namespace {

constexpr const char* kBaseline = "BM_MemcpyFrame";

// A picture with flat areas and noise, as level graphics look.
void paint(Page& p, uint32_t seed) {
  Rng15 rng;
  rng.seed(seed);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      bool flat = ((x / 24) + (y / 16)) % 3 == 0;
      p.set(x, y, flat ? static_cast<uint16_t>(0x4A69 + (y / 16)) : static_cast<uint16_t>(rng.next() * 2 + 1));
    }
}

struct Screen {
  Screen() {
    gfx.init(30);
    gfx.setDisplayMode(640, 480, 16);
    gfx.createPrimary(2);
    gfx.setActive(true);
    G.gfx = &gfx;
  }
  ~Screen() { G.gfx = nullptr; }
  GraphicSystem gfx;
};

void BM_Stretch2xView(benchmark::State& state) {
  Screen s;
  int view = s.gfx.createPage(320, 200, -2);
  paint(*s.gfx.page(view), 1);
  const Rect dst{0, 0, 640, 400};
  for (auto _ : state) {
    s.gfx.blit(2, &dst, view, nullptr, 0);
    benchmark::ClobberMemory();
  }
}

void BM_TransparentSprites100(benchmark::State& state) {
  Screen s;
  int sheet = s.gfx.createPage(16 * 8, 16, -2);
  Page& p = *s.gfx.page(sheet);
  paint(p, 2);
  // Black (transparent) around a body in every sprite, as pibbet frames are.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < p.width; ++x)
      if ((x % 16) < 4 || (x % 16) > 11 || y < 2) p.set(x, y, 0);
  Rng15 rng;
  rng.seed(5);
  std::vector<Rect> at, from;
  for (int i = 0; i < 100; ++i) {
    int x = rng.next() % 624, y = rng.next() % 464, f = i % 8;
    at.push_back({x, y, x + 16, y + 16});
    from.push_back({f * 16, 0, f * 16 + 16, 16});
  }
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) s.gfx.blit(2, &at[static_cast<size_t>(i)], sheet, &from[static_cast<size_t>(i)], BLIT_TRANSPARENT);
    benchmark::ClobberMemory();
  }
}

void BM_DarkenFullScreen(benchmark::State& state) {
  Screen s;
  Page& back = *s.gfx.page(2);
  paint(back, 3);
  const std::vector<uint16_t> original = back.pixels;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(back.pixels.data(), original.data(), original.size() * 2);
    state.ResumeTiming();
    s.gfx.darkenRect(2, 4, nullptr);
    benchmark::ClobberMemory();
  }
}

using benchratio::BM_MemcpyFrame;
BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_Stretch2xView);
BENCHMARK(BM_TransparentSprites100);
BENCHMARK(BM_DarkenFullScreen);

}  // namespace

int main(int argc, char** argv) {
  return benchratio::runWithRatios(argc, argv, kBaseline,
                                   "Time as a multiple of one 640x480x16-bit memcpy:");
}
