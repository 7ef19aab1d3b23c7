// Game ticks per second on a 1500 x 200 level, through the headless runner's
// frames (driver, play state, pibbets, objects, counter): 100 and 200
// pibbets, all walking on flat ground, or a mix of diggers, bashers, miners,
// builders, blockers and walkers. Each measured run is 600 ticks (ten seconds
// of play) from a freshly loaded level. The label is a hash of the terrain
// map and of every pibbet at the end of the run: a faster build must show
// the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "game/app/headless_play.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"
#include "game/data/level.h"
#include "tests/creatures/play_levels.h"

namespace {

constexpr int kWidth = 1500, kHeight = 200;
constexpr int kGround = 100;  // first solid row
constexpr int kTicks = 600;

// Flat ground 100 rows deep, walls at both sides, a wall block every 150
// pixels for the bashers, and a long time limit; nobody is released.
std::string writeBenchLevel(const lb::Sandbox& box) {
  lb::LevelRecipe l;
  l.width = kWidth;
  l.height = kHeight;
  l.pibbets = 255;
  l.rate = 1;
  l.minutes = 99;
  l.terrain = lb::groundPage(kWidth, kHeight, kGround);
  for (int y = 40; y < kGround; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (x < 4 || x >= kWidth - 4 || (x % 150 >= 70 && x % 150 < 76)) l.terrain.set(x, y, 0x7BEF);
  return play::writeLevel(box, l, "bench.lev");
}

struct World {
  World() : path(writeBenchLevel(box)) {}
  lb::Sandbox box;
  std::string path;
};

World& world() {
  static World w;
  return w;
}

// Pibbets spread along the ground; with mixed, every sixth stays a walker and
// the others take a working skill, in turn.
void populate(HeadlessPlay& play, int count, bool mixed) {
  PlayingCl& p = play.playing();
  const int skills[5] = {SKILL_DIGGER, SKILL_BASHER, SKILL_MINER, SKILL_BUILDER, SKILL_BLOCKER};
  for (int i = 0; i < count; ++i) {
    int x = 10 + (i * 1480) / count;
    if (x % 150 >= 66 && x % 150 < 80) x += 14;  // not inside a wall block
    auto* pib = new (std::nothrow) PibbetProcCl(x, kGround - 1, i % 2, 1);
    p.pibbets.addChild(pib);
  }
  // Land them: fallers become walkers in their first tick.
  play.step();
  if (!mixed) return;
  int i = 0;
  for (ProcNode* n = p.pibbets.firstChild(); n; n = p.pibbets.nextChild(n), ++i) {
    if (i % 6 == 5) continue;
    auto* pib = static_cast<PibbetProcCl*>(n->proc);
    const int skill = skills[i % 6 % 5];
    if (pib->canAssign(skill)) pib->assignSkill(skill);
  }
}

// FNV-1a over the terrain map and each pibbet's place, look and behaviour.
uint32_t stateHash(HeadlessPlay& play) {
  uint32_t h = 2166136261u;
  auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 16777619u;
  };
  for (uint8_t b : play.level().terrainMap()) h = (h ^ b) * 16777619u;
  BaseProcCl& pibbets = play.playing().pibbets;
  for (ProcNode* n = pibbets.firstChild(); n; n = pibbets.nextChild(n)) {
    auto* pib = static_cast<PibbetProcCl*>(n->proc);
    for (int v : {pib->id, pib->x, pib->y, pib->behaviourType(), pib->facingRight, pib->gravityDown, pib->sprite,
                  int{pib->skillFlags}, pib->bombTimer})
      mix(static_cast<uint32_t>(v));
  }
  return h;
}

void BM_SimTicks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool mixed = state.range(1) != 0;
  World& w = world();
  int64_t ticks = 0;
  int64_t alive = 0;
  uint32_t hash = 0;
  bool hashed = false, varies = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto play = std::make_unique<HeadlessPlay>();
    std::string error;
    if (!play->load(w.path, 1, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    play->seed(1);
    populate(*play, count, mixed);
    state.ResumeTiming();
    for (int t = 0; t < kTicks; ++t) play->step();
    state.PauseTiming();
    ticks += kTicks;
    alive += play->playing().pibbets.childCount();
    const uint32_t h = stateHash(*play);
    if (!hashed) {
      hash = h;
      hashed = true;
    } else if (h != hash) {
      varies = true;
    }
    play.reset();
    state.ResumeTiming();
  }
  char label[32];
  std::snprintf(label, sizeof label, varies ? "state varies" : "state %08x", static_cast<unsigned>(hash));
  state.SetLabel(label);
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["pibbet-ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks) * count, benchmark::Counter::kIsRate);
  state.counters["left"] = benchmark::Counter(static_cast<double>(alive), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SimTicks)
    ->ArgNames({"pibbets", "mixed"})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({100, 1})
    ->Args({200, 1})
    ->Args({800, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
