// Runs the registered benchmarks and prints each one's time as a multiple of a
// baseline benchmark, from the fastest run and from the median run of each.
// Unless the command line says otherwise every benchmark runs several times,
// the repetitions of all of them interleaved in random order, so the baseline
// and the measures share whatever the machine is doing meanwhile.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

class RunTimesReporter : public benchmark::ConsoleReporter {
 public:
  explicit RunTimesReporter(OutputOptions o) : ConsoleReporter(o) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // Of several repetitions only the summaries are printed.
    std::vector<Run> shown;
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        times[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)].push_back(r.GetAdjustedRealTime());
      if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1 || r.error_occurred) shown.push_back(r);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
  // Every run's time, by benchmark name (with its arguments).
  std::map<std::string, std::vector<double>> times;
};

inline double fastest(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A line of the closing table: a measure against the baseline with its goal
// (0: no goal).
struct Goal {
  const char* name;
  double atMost;
};

// The whole main of a ratio benchmark: runs everything, then prints the table
// under `title` (every benchmark against `baseline`, with the goals given).
inline int runWithRatios(int argc, char** argv, const char* baseline, const char* title,
                         const std::vector<Goal>& goals = {}) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitions = true;
  static char reps[] = "--benchmark_repetitions=15";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!repetitions) {
    args.push_back(reps);
    args.push_back(interleave);
  }
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  RunTimesReporter reporter(::isatty(1) ? benchmark::ConsoleReporter::OO_Defaults
                                        : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto base = reporter.times.find(baseline);
  if (base != reporter.times.end() && fastest(base->second) > 0) {
    const double bMin = fastest(base->second), bMed = median(base->second);
    std::printf("\n%s\n  %-36s %8s %8s %8s\n", title, "", "min", "median", "goal");
    for (const auto& [name, t] : reporter.times) {
      std::string goal;
      for (const Goal& g : goals)
        if (name == g.name) {
          char text[32];
          std::snprintf(text, sizeof text, "<= %.2f", g.atMost);
          goal = text;
        }
      std::printf("  %-36s %7.2fx %7.2fx %8s\n", name.c_str(), fastest(t) / bMin, median(t) / bMed, goal.c_str());
    }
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
