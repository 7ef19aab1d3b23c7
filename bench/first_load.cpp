// The first load of a 1500 x 1500 level built by zabtool build-level from the
// pieces of the bundled Default style: opening the level file, loading its
// style (sprite sets, sounds, music) and decoding its terrain, against zlib's
// uncompress of every image record of the level file and the style file.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "common/bytes.h"
#include "format/imagerecord.h"
#include "tests/data/level_builder.h"

namespace {

// Ground from a third of the way down: 32-pixel fill with larger rocks, grass
// on the top, caves cut out by erasers.
std::string levelSource() {
  std::string s =
      "name \"Big\"\nstyle \"Default.sty\"\nsize 1500 1500\npibbets 20\nsave 10\n"
      "skills climber 5 floater 5 bomber 5 blocker 5 builder 5 basher 5 miner 5 digger 5\n";
  // The longest line, "piece 28 at 1472 1492 flip-lr" with its newline, is 30 characters, so 80
  // leaves ample room.
  char line[80];
  for (int y = 500; y < 1500; y += 32)
    for (int x = 0; x < 1500; x += 32) {
      // Mixes column and row so that pieces and flips vary but come out the same on every run. At
      // x 0, y 500 the row is 15 and cell is 195: not a multiple of 9 but one of 5, so piece 27,
      // and odd, so flipped.
      const int cell = (x / 32) * 7 + (y / 32) * 13;
      const char* piece = cell % 9 == 0 ? "28" : cell % 5 == 0 ? "27" : "2";
      std::snprintf(line, sizeof line, "piece %s at %d %d%s\n", piece, x, y, cell % 2 ? " flip-lr" : "");
      s += line;
    }
  for (int x = 0; x < 1500; x += 32) {
    std::snprintf(line, sizeof line, "piece 47 at %d 494\n", x);
    s += line;
  }
  // Stepping a column adds 3 modulo 11, so two of any 11 neighbouring columns are erased. In the
  // first row (y / 32 = 18) column 3 gives 99 % 11 = 0 and is cut, while column 0 gives 90 % 11 =
  // 2 and stays.
  for (int y = 600; y < 1450; y += 32)
    for (int x = 0; x < 1500; x += 32)
      if (((x / 32) * 3 + (y / 32) * 5) % 11 < 2) {
        std::snprintf(line, sizeof line, "erase 4 at %d %d\n", x, y);
        s += line;
      }
  return s;
}

// The zlib data of every image record in a file, with its inflated size.
struct Packed {
  std::vector<uint8_t> data;
  uLong inflated = 0;
};

// Tries every offset: cheap checks of two marker bytes and the two lengths first, then a trial
// inflate that settles it. Appends to `out`, so several files can share one list.
void findImageRecords(const std::vector<uint8_t>& file, std::vector<Packed>& out) {
  for (size_t o = 0; o + kImageRecordHeaderBytes + 2 <= file.size(); ++o) {
    if (file[o] != 1 || file[o + kImageRecordHeaderBytes] != 0x78) continue;
    const uint32_t c = loadU32(&file[o + 7]), u = loadU32(&file[o + 11]);
    // The loop condition keeps at least two bytes after the header, so the subtraction can't wrap.
    // The 64 MiB cap keeps a chance match from asking for a huge buffer below.
    if (c == 0 || u == 0 || c > file.size() - o - kImageRecordHeaderBytes || u > (64u << 20)) continue;
    Packed p;
    p.data.assign(file.begin() + static_cast<long>(o + kImageRecordHeaderBytes),
                  file.begin() + static_cast<long>(o + kImageRecordHeaderBytes + c));
    std::vector<uint8_t> inflated(u);
    uLongf n = u;
    // `n` goes in as the buffer's capacity and comes back as the bytes written; a record counts
    // only if it fills its stated size exactly.
    if (uncompress(inflated.data(), &n, p.data.data(), c) != Z_OK || n != u) continue;
    p.inflated = u;
    out.push_back(std::move(p));
    // Stops on the record's last byte, as the loop's own increment then moves past it; compressed
    // data is not searched for further records.
    o += kImageRecordHeaderBytes + c - 1;
  }
}

struct World {
  // Any early return leaves `ok` false, which BM_FirstLoad turns into a skip.
  World() {
    std::vector<uint8_t> styleFile;
    if (!readWholeFile(std::string(ZAB_BINARY_DIR) + "/content/out/Styles/Default.sty", styleFile, 64u << 20)) return;
    box.write("Styles", "Default.sty", styleFile);
    const std::string source = levelSource();
    box.write("Levels", "big.lev.txt", std::vector<uint8_t>(source.begin(), source.end()));
    const std::string command = std::string(ZAB_BINARY_DIR) + "/bin/zabtool build-level " + box.root +
                                "/Levels/big.lev.txt " + box.root + "/Levels/big.lev --folder " + box.root +
                                " > /dev/null";
    if (std::system(command.c_str()) != 0) return;
    std::vector<uint8_t> built;
    if (!readWholeFile(box.root + "/Levels/big.lev", built, 64u << 20)) return;
    findImageRecords(built, packed);
    findImageRecords(styleFile, packed);
    // This untimed load proves the level usable and fills the members that BM_FirstLoad swaps out
    // on its first pass.
    ok = load(set, level, style) && level->width() == 1500 && level->height() == 1500;
    if (!ok) std::fprintf(stderr, "the level does not load\n");
  }
  // The parameters hide the members of the same names, so only `play` is shared between loads.
  // Pass empty pointers when timing: assigning over a live object would destroy it inside the
  // measurement.
  bool load(std::unique_ptr<SetCl>& set, std::unique_ptr<LevelCl>& level, std::unique_ptr<StyleCl>& style) {
    set = std::make_unique<SetCl>();
    level = std::make_unique<LevelCl>();
    style = std::make_unique<StyleCl>();
    return set->openSet("big.lev") && loadLevelForPlay(*set, 1, *level, *style, play);
  }
  lb::Sandbox box;
  PlayingCl play;
  std::unique_ptr<SetCl> set;
  std::unique_ptr<LevelCl> level;
  std::unique_ptr<StyleCl> style;
  std::vector<Packed> packed;
  bool ok = false;
};

World& world() {
  // Built on first use and kept, so both benchmarks and all their repetitions share one level
  // build.
  static World w;
  return w;
}

void BM_UncompressLevelAndStyle(benchmark::State& state) {
  World& w = world();
  std::vector<std::vector<uint8_t>> out;
  // Output buffers are allocated before the loop so that only inflating is timed.
  for (const Packed& p : w.packed) out.emplace_back(p.inflated);
  for (auto _ : state) {
    for (size_t i = 0; i < w.packed.size(); ++i) {
      // Reset for each call, because uncompress overwrites it with the size produced.
      uLongf n = w.packed[i].inflated;
      int rc = uncompress(out[i].data(), &n, w.packed[i].data.data(), static_cast<uLong>(w.packed[i].data.size()));
      benchmark::DoNotOptimize(rc);
    }
    benchmark::ClobberMemory();
  }
  state.counters["records"] = static_cast<double>(w.packed.size());
}

// A fresh set, level and style each time; the previous ones are dropped
// outside the timing.
void BM_FirstLoad(benchmark::State& state) {
  World& w = world();
  if (!w.ok) {
    state.SkipWithError("the level does not load");
    return;
  }
  std::unique_ptr<SetCl> set;
  std::unique_ptr<LevelCl> level;
  std::unique_ptr<StyleCl> style;
  for (auto _ : state) {
    bool loaded = w.load(set, level, style);
    benchmark::DoNotOptimize(loaded);
    state.PauseTiming();
    // The new objects move into the world and the previous ones are destroyed here, leaving the
    // locals empty for the next timed load.
    std::swap(set, w.set);
    std::swap(level, w.level);
    std::swap(style, w.style);
    set.reset();
    level.reset();
    style.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_UncompressLevelAndStyle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both names must match the registered functions, since the report looks times up by name.
  return benchratio::runWithRatios(argc, argv, "BM_UncompressLevelAndStyle",
                                   "first load / zlib uncompress of the level's and the style's image records",
                                   {{"BM_FirstLoad", 1.5}});
}
