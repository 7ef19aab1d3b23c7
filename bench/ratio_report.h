// Runs the registered benchmarks and prints each one's time as a multiple of a
// baseline benchmark. With --benchmark_repetitions=N the fastest run of each
// counts, which keeps the ratios steady on a busy machine.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

class FastestRunReporter : public benchmark::ConsoleReporter {
 public:
  explicit FastestRunReporter(OutputOptions o) : ConsoleReporter(o) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      auto [it, fresh] = times.emplace(r.run_name.function_name, r.GetAdjustedRealTime());
      if (!fresh && r.GetAdjustedRealTime() < it->second) it->second = r.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;
};

// The whole main of a ratio benchmark: runs everything, then prints the table
// under `title` (every benchmark against `baseline`).
inline int runWithRatios(int argc, char** argv, const char* baseline, const char* title) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FastestRunReporter reporter(::isatty(1) ? benchmark::ConsoleReporter::OO_Defaults
                                          : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto base = reporter.times.find(baseline);
  if (base != reporter.times.end() && base->second > 0) {
    std::printf("\n%s\n", title);
    for (const auto& [name, t] : reporter.times) std::printf("  %-28s %6.2fx\n", name.c_str(), t / base->second);
  }
  benchmark::Shutdown();
  return 0;
}

// The common baseline: copying one 640 x 480 x 16-bit frame.
inline void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint16_t> a(640 * 480, 0x1234), b(640 * 480, 0);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace benchratio
