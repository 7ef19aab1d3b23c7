// A full refresh of the editor's level view - composing the shown part of
// the level and painting it into the window's picture at the zoom - for a
// 1024 x 768 view of a 1500 x 1500 level at every zoom, against one memcpy of
// the view's 16-bit pixels. Prints the ratios; the aim is at most 5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <map>
#include <string>
#include <vector>
#include "common/rng.h"
#include "editor/app/editorcore.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/view/viewpicture.h"
#include "editor/view/views.h"
#include "tests/editor/editorstyle_builder.h"

namespace {

constexpr int kViewW = 1024, kViewH = 768, kLevel = 1500;
constexpr const char* kBaseline = "BM_MemcpyView";

class BenchWindow : public ViewWindow {
 public:
  int clientWidth() const override { return kViewW; }
  int clientHeight() const override { return kViewH; }
  bool holdsCapture() const override { return false; }
  void setCapture(bool) override {}
  void setScrollBars(int, int, int, int, int, int) override {}
  void repaint() override {}
};

// A level as designers fill one: textured ground with caves, sketch marks,
// objects in front of and behind the terrain, a few boxes, the outlines on.
struct World {
  World() {
    char tmpl[] = "/tmp/zabviewbenchXXXXXX";
    root = mkdtemp(tmpl);
    for (const char* d : {"Styles", "Levels", "Sets"}) std::filesystem::create_directory(root + "/" + d);
    core.env.vars.setProgramFolder(root);
    core.env.ui = &ui;
    zabtest::writeFile(root + "/Styles/Default.sty", zabtest::defaultStyleBytes());
    zabtest::writeFile(root + "/Styles/Test.sty", zabtest::testStyleBytes());
    ok = core.createObjects();
    core.viewWindow = &window;
    LevelDocClass& level = *core.level;
    level.resetToNew();
    const std::string style = root + "/Styles/Test.sty";
    ok = ok && core.style->loadStyle(style, static_cast<int>(root.size()) + 8, static_cast<int>(style.size()) - 3);
    level.resize(kLevel, kLevel);
    level.background = 0x402010;
    Page& terrain = *core.gfx->page(level.terrainPage);
    Page& sketch = *core.gfx->page(level.sketchPage);
    Rng15 rng;
    rng.seed(3);
    for (int y = 0; y < kLevel; ++y)
      for (int x = 0; x < kLevel; ++x) {
        if (y > 300 && (x / 61 + y / 37) % 5 != 0) terrain.set(x, y, static_cast<uint16_t>(0x4208 + (rng.next() & 0x0C63)));
        if ((x + y) % 97 == 0) sketch.set(x, y, rgb565(255, 0, 255));
      }
    for (int i = 0; i < 40; ++i) {
      auto* o = new StyleObjClass(core.env);
      o->definitionIndex = i % 4;
      o->x = 30 + (i * 71) % 1400;
      o->y = 200 + (i * 53) % 1200;
      o->inBack = i % 3 == 0;
      level.appendObject(o);
    }
    for (int i = 0; i < 6; ++i) {
      auto* b = new BoxObjClass(core.env);
      b->boxType = 20 + i % 3;
      b->left = 100 + 200 * i;
      b->top = 400;
      b->right = b->left + 80;
      b->bottom = 460;
      level.appendObject(b);
    }
    core.env.vars.hilightObjects = 1;
    core.switchView(VIEW_LEVEL);
    picture.resize(kViewW, kViewH);
  }
  ~World() {
    core.destroyObjects();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::string root;
  QuietEditorUi ui;
  BenchWindow window;
  EditorCore core;
  ViewPicture picture;
  bool ok = false;
};

void BM_MemcpyView(benchmark::State& state) {
  std::vector<uint16_t> a(static_cast<size_t>(kViewW) * kViewH, 0x1234), b(a.size(), 0);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

void BM_RefreshZoom(benchmark::State& state) {
  World w;
  if (!w.ok) {
    state.SkipWithError("the style did not load");
    return;
  }
  LevelDocClass& level = *w.core.level;
  level.zoom = static_cast<int>(state.range(0));
  // Scrolled into the middle of the level, where the view is full.
  level.scrollX = 200;
  level.scrollY = 250;
  BaseViewClass& view = *w.core.view();
  view.layout();
  for (auto _ : state) {
    view.refresh();
    view.paint(w.picture);
    benchmark::DoNotOptimize(w.picture.pixels());
    benchmark::ClobberMemory();
  }
}

// The fastest run of each benchmark, by its full name (with the zoom).
class FastestByName : public benchmark::ConsoleReporter {
 public:
  FastestByName() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      auto [it, fresh] = times.emplace(r.benchmark_name(), r.GetAdjustedRealTime());
      if (!fresh && r.GetAdjustedRealTime() < it->second) it->second = r.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(BM_MemcpyView);
BENCHMARK(BM_RefreshZoom)->DenseRange(1, 8);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FastestByName reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto base = reporter.times.find(kBaseline);
  if (base == reporter.times.end() || base->second <= 0) return 0;
  std::printf("\nA full refresh of a %d x %d view of a %d x %d level, against one memcpy of its pixels:\n", kViewW,
              kViewH, kLevel, kLevel);
  for (const auto& [name, t] : reporter.times)
    if (name != kBaseline) std::printf("  %-28s %6.2fx%s\n", name.c_str(), t / base->second, t / base->second > 5 ? "  (over 5)" : "");
  return 0;
}
