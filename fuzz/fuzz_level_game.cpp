// Loads the input as a level file with a fixed valid test style.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/level_world.h"

using World = fuzzworld::LevelWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World w;
  if (!w.box.write("Levels", "fuzz.lev", std::vector<uint8_t>(data, data + size))) return 0;
  w.set.reset();
  if (w.set.openSet("fuzz.lev") && loadLevelForPlay(w.set, 1, w.level, w.style, *w.play)) {
    // The loaded level answers terrain tests everywhere, also outside it.
    volatile int sum = 0;
    for (int y = -1; y <= w.level.height(); y += 7)
      for (int x = -1; x <= w.level.width(); x += 7) sum = sum + w.level.terrainAt(x, y);
    for (int t = 0; t < 12; ++t) {
      w.level.runObjects();
      w.box.counter.advance();
    }
    return 0;
  }
  w.set.reset();
  w.level.clear();
  w.style.reset();
  w.play->clear();
  return 0;
}
