// Opens the input as a set file, reads the statistics of every level and
// loads each level with a fixed valid test style.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/level_world.h"

using World = fuzzworld::LevelWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World w;
  if (!w.box.write("Sets", "fuzz.set", std::vector<uint8_t>(data, data + size))) return 0;
  w.set.reset();
  if (!w.set.openSet("fuzz.set")) return 0;
  const int count = w.set.levelCount();
  if (count > 0) {
    std::vector<LevelStatsCl> stats(static_cast<size_t>(count));
    w.set.readStats(stats, 1, count);
  }
  // Levels may repeat; a few loads cover the paths.
  for (int n = 1; n <= count && n <= 6; ++n) {
    if (!loadLevelForPlay(w.set, n, w.level, w.style, *w.play)) {
      w.level.clear();
      w.style.reset();
      w.play->clear();
    }
  }
  loadLevelForPlay(w.set, count + 1, w.level, w.style, *w.play);
  return 0;
}
