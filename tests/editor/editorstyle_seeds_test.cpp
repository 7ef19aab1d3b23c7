// Writes the seed corpus of fuzz_style_editor with the test builder. Run on
// demand (the seeds are kept in the repository):
//   test_editor --gtest_also_run_disabled_tests --gtest_filter='EditorStyleSeeds.*'
// The folder is ZAB_EDITOR_STYLE_SEED_DIR, or fuzz/corpus/fuzz_style_editor of
// the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/atomicfile.h"
#include "editor/editorstyle_builder.h"

using namespace zabtest;

TEST(EditorStyleSeeds, DISABLED_Write) {
  const char* env = std::getenv("ZAB_EDITOR_STYLE_SEED_DIR");
  std::string dir = env ? env : std::string(ZAB_SOURCE_DIR) + "/fuzz/corpus/fuzz_style_editor";
  std::filesystem::create_directories(dir);

  // Sketches with a handle record, hot spots outside the sheet, a metal run
  // and sprites that reach past the sheet's edge.
  SheetRecipe sketches = testGraphicsSheet();
  sketches.sprites.push_back({40, 8, 60, 20});
  sketches.objects = {{1, 0, 0, 2, {}, -3, 40}, {20, 0, 1, 3}};
  StyleBuilder links;
  links.text(0, kIdentificationText);
  links.text(1, "Links");
  links.link(8, "Test.sty");
  links.link(7, "test.STY");
  links.link(5, "fuzz.sty");
  links.sheet(4, sketches);
  links.musicList({{1, {1, 2, 3}}, {40, {4, 5}}});

  // Objects whose frames lie partly outside the sprite table, and a window
  // and constant and activated objects of every shape of area.
  SheetRecipe objects = testObjectsSheet();
  objects.objects.push_back({2, 0, 6, 12, {}, 1, 1});
  objects.objects.push_back({4, 3, 0, 9, {2, 2, 3, -9999}, 0, 0, 13});
  objects.objects.push_back({3, 12, 7, 5, {0, 0, 0, 0}, 2, 2, 40});
  objects.definitions = 9;
  StyleBuilder odd;
  odd.sheet(7, objects);
  odd.musicList({{0, {}}, {41, {9}}, {3, {7, 7, 7}}});

  const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
      {"test.sty", testStyleBytes()},
      {"default.sty", defaultStyleBytes()},
      {"links.sty", links.finish()},
      {"objects.sty", odd.finish()},
  };
  for (const auto& [name, bytes] : seeds) {
    ASSERT_LT(bytes.size(), 4096u) << name;
    ASSERT_TRUE(writeFileAtomic(dir + "/" + name, bytes)) << name;
  }
}
