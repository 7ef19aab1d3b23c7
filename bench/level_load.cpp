// Loading a 1500 x 1500 level (a retry: the sprite sets stay) against zlib's
// uncompress of its terrain data alone. Prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "format/imagerecord.h"
#include "format/packedfile.h"
#include "format/spritetable.h"
#include "tests/data/level_builder.h"

namespace {

// Terrain as levels have it: sky above, then ground with textured rock,
// flat-coloured slabs and caves.
Page terrainPage(int w, int h) {
  Page p(w, h);
  uint32_t seed = 12345;
  auto noise = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int y = h / 4; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool cave = ((x / 97 + y / 61) % 5 == 0) && (x % 97 > 20);
      if (cave) continue;
      if ((y / 40) % 3 == 0)
        p.set(x, y, static_cast<uint16_t>(0x8410 + ((x / 16) & 7) * 0x0821));  // slabs
      else
        p.set(x, y, static_cast<uint16_t>(0x4208 + (noise() & 0x0C63)));  // rock
    }
  return p;
}

struct World {
  World() {
    box.write("Styles", "Test.sty", lb::buildStyle(lb::testStyle()));
    lb::LevelRecipe recipe;
    recipe.width = recipe.height = 1500;
    const Page terrain = terrainPage(1500, 1500);
    ByteWriter record;
    encodeImage(record, terrain, 1);
    recipe.terrainRecord = record.data();
    box.write("Levels", "big.lev", lb::buildLevel(recipe));

    // The terrain record's zlib data and its inflated size.
    const auto& r = record.data();
    const uint32_t c = loadU32(&r[7]);
    inflated = loadU32(&r[11]);
    packed.assign(r.begin() + 15, r.begin() + 15 + c);

    play = std::make_unique<PlayingCl>();
    ok = set.openSet("big.lev") && loadLevelForPlay(set, 1, level, style, *play);
  }
  lb::Sandbox box;
  SetCl set;
  LevelCl level;
  StyleCl style;
  std::unique_ptr<PlayingCl> play;
  std::vector<uint8_t> packed;
  uLong inflated = 0;
  bool ok = false;
};

World& world() {
  static World w;
  return w;
}

void BM_LoadLevel(benchmark::State& state) {
  World& w = world();
  if (!w.ok) {
    state.SkipWithError("the level does not load");
    return;
  }
  for (auto _ : state) {
    bool loaded = loadLevelForPlay(w.set, 1, w.level, w.style, *w.play);
    benchmark::DoNotOptimize(loaded);
  }
}

void BM_UncompressTerrain(benchmark::State& state) {
  World& w = world();
  std::vector<uint8_t> out(w.inflated);
  for (auto _ : state) {
    uLongf n = w.inflated;
    int rc = uncompress(out.data(), &n, w.packed.data(), static_cast<uLong>(w.packed.size()));
    benchmark::DoNotOptimize(rc);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncompressTerrain)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each run to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto load = reporter.times.find("BM_LoadLevel");
  auto unz = reporter.times.find("BM_UncompressTerrain");
  if (load != reporter.times.end() && unz != reporter.times.end() && unz->second > 0)
    std::printf("level load / terrain uncompress: %.2f (goal: at most 1.5)\n", load->second / unz->second);
  benchmark::Shutdown();
  return 0;
}
