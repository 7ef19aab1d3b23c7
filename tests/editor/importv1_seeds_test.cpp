// Writes the seed corpus of fuzz_import_v1 with the version-1 writer. Run on
// demand (the seeds are kept in the repository):
//   test_editor --gtest_also_run_disabled_tests --gtest_filter='ImportV1Seeds.*'
// The folder is ZAB_IMPORT_V1_SEED_DIR, or fuzz/corpus/fuzz_import_v1 of the
// source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/atomicfile.h"
#include "editor/v1_builder.h"

using namespace v1test;

TEST(ImportV1Seeds, DISABLED_Write) {
  const char* env = std::getenv("ZAB_IMPORT_V1_SEED_DIR");
  std::string dir = env ? env : std::string(ZAB_SOURCE_DIR) + "/fuzz/corpus/fuzz_import_v1";
  std::filesystem::create_directories(dir);

  // Every object type in the set that knows the most of them.
  V1Level objects;
  objects.set = 4;
  for (int t = 1; t <= 14; ++t) {
    if (t >= 4 && t <= 6)
      objects.objects.push_back(boxRecord(t, 10 * t, 20, 10 * t + 30, 60));
    else if (t == 3)
      objects.objects.push_back(placeRecord(t, 20 * t, 30, {0}));
    else if (t >= 7 && t <= 9)
      objects.objects.push_back(placeRecord(t, 20 * t, 30, {1, 0, 1}));
    else
      objects.objects.push_back(placeRecord(t, 20 * t, 30, {static_cast<uint8_t>(t == 1 ? 0 : 2), 1}));
  }
  // Both column forms, with runs of length 0 and rows below the level.
  V1Level terrain;
  terrain.set = 2;
  for (int x = 0; x < 960; x += 3) {
    terrain.columns.push_back({x, runColumn(100 + x % 50, {{10, x % 256}, {0, 3}, {40, 200}})});
    terrain.columns.push_back({x + 1, literalColumn(150, {5, 6, 7, 0, 9, 255, 2})});
  }
  const std::pair<const char*, Bytes> seeds[] = {
      {"plain.v1", V1Level().bytes()},
      {"objects.v1", objects.bytes()},
      {"terrain.v1", terrain.bytes()},
  };
  for (const auto& [name, bytes] : seeds) ASSERT_TRUE(writeFileAtomic(dir + "/" + name, bytes)) << name;
}
