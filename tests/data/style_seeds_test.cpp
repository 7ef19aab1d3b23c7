// Writes the seed corpus of fuzz_style_game with the test builder. Run on
// demand (the seeds are kept in the repository):
//   test_data --gtest_also_run_disabled_tests --gtest_filter='StyleSeeds.*'
// The folder is ZAB_STYLE_SEED_DIR, or fuzz/corpus/fuzz_style_game of the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/atomicfile.h"
#include "tests/data/style_builder.h"

using namespace stytest;

namespace {

// Builds an inline sprite-set section. Each cell's fill ends one short of the cell, so its last
// column and row keep the background: with 6 x 6 cells, cell 0 is coloured in columns and rows 0
// to 4.
Bytes sheetSet(int n, int w, int h, const ObjectTable& objects) {
  Image img(n * w, h, 0xF81F);
  for (int i = 0; i < n; ++i) img.fill(i * w, 0, (i + 1) * w - 1, h - 1, static_cast<uint16_t>(0x1083 * (i + 1)));
  return inlineSet(imageRecord(img), spriteTable(spriteRow(n, w, h)), objects.bytes());
}

// A screen-like image with separate rectangles for sprite detection.
Bytes screenImage(int parts) {
  Image img(24, 12, 0);
  // Each part is 2 x 2 and wraps to stay on the 24 x 12 image. Part 7 starts at column 1 + 21 = 22
  // and ends at the edge; part 8 starts at column 1 + 24 % 22 = 3.
  for (int i = 0; i < parts; ++i) img.fill(1 + i * 3 % 22, 1 + i % 9, 3 + i * 3 % 22, 3 + i % 9, 0x07E0);
  return imageRecord(img);
}

}  // namespace

TEST(StyleSeeds, DISABLED_Write) {
  const char* env = std::getenv("ZAB_STYLE_SEED_DIR");
  std::string dir = env ? env : std::string(ZAB_SOURCE_DIR) + "/fuzz/corpus/fuzz_style_game";
  std::filesystem::create_directories(dir);
  Bytes midi = soundRecord(midiFile());
  Bytes wave = soundRecord(waveFile(16));

  // Covers the sections the game loads. The second handle range, 2 to 9, runs past the 4 sprites,
  // and media numbers 45 and 41 lie above the highest number kept, 40.
  Bytes full = StyleFile()
                   .texts()
                   .section(3, sheetSet(4, 6, 6, ObjectTable().handle(0, 3, 2, 5).handle(2, 9, -1, -1)))
                   .section(6, linkSet("Cycle.sty"))
                   .section(7, sheetSet(3, 5, 4,
                                        ObjectTable()
                                            .window(0, 1, 2, 3)
                                            .trigger(3, 6, 2, 2, {0, 0, 5, 4}, 2, 2, 0)
                                            .metal(0, 2)
                                            .trigger(4, 2, 1, 1, {2, 2, 3, -9999}, 0, 0, 13)))
                   .section(10, fileList({{1, midi}, {45, midi}}))
                   .section(11, fileList({{2, wave}, {41, wave}}))
                   .section(12, fileList({{1, screenImage(7)}, {2, screenImage(10)}, {3, screenImage(13)}}))
                   .build();
  // Links that differ in case or climb out of the folder with backslashes.
  Bytes links = StyleFile()
                    .texts("Frugon Mimblet Level Editor", "Links", "")
                    .section(3, linkSet("Level.sty"))
                    .section(6, linkSet("cycle.STY"))
                    .section(7, linkSet("..\\Styles\\Level.sty"))
                    .build();
  // Image number 1 occurs twice, and number 8 holds a sound record instead of an image.
  Bytes images = StyleFile()
                     .section(12, fileList({{1, screenImage(3)}, {6, screenImage(12)}, {1, screenImage(1)},
                                            {45, screenImage(2)}, {8, midi}}))
                     .build();
  // Effect 4 is a well-formed record around 20 bytes that are no wave file.
  Bytes media = StyleFile()
                    .section(10, fileList({{3, midi}, {45, midi}, {7, midi}}))
                    .section(11, fileList({{4, soundRecord(Bytes(20, 1))}, {5, wave}}, 1))
                    .build();
  const std::pair<const char*, Bytes> seeds[] = {
      {"full.sty", full}, {"links.sty", links}, {"images.sty", images}, {"media.sty", media}};
  for (const auto& [name, bytes] : seeds) {
    // Bounds the size of each seed. A failed assertion ends the test, so the seeds after it are
    // not written.
    ASSERT_LT(bytes.size(), 4096u) << name;
    ASSERT_TRUE(writeFileAtomic(dir + "/" + name, bytes)) << name;
  }
}
