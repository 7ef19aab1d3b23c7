// The seed corpus of the image record fuzz target: made here with the test
// encoder (ZAB_WRITE_CORPUS=<folder> writes it), and checked on every run:
// seeds named valid-* decode, seeds named bad-* are refused.
#include <dirent.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "format/imagerecord.h"
#include "common/rng.h"
#include "format/test_image_encoder.h"

namespace {

// Builds each seed in memory under its file name, and the valid- or bad- prefix is what the test
// later takes as the expected result. Nothing here depends on time or outside input, so two calls
// give the same seeds.
std::map<std::string, std::vector<uint8_t>> seeds() {
  using testimg::record;
  using testimg::Runs;
  std::map<std::string, std::vector<uint8_t>> s;
  s["valid-runs"] = record(8, 4, 0, Runs().list(0, 1, {{3, 0xF800}, {2, 0x07E0}}).list(3, 0, {{8, 0x001F}}).end().bytes());
  s["valid-spans"] = record(6, 3, 0, Runs().span(1, 0, 5, {1, 2, 3, 4, 5, 6}).span(2, 4, 3, {}).end().bytes());
  s["valid-1x1"] = record(1, 1, 0xFFFF, Runs().end().bytes());
  // On this 4 x 4 page the run list starts at x 2 of row 1 and runs far past the right edge, the
  // first span has only x 3 inside, and the last names row 9. Clipping must not turn into refusal.
  s["valid-clipped"] = record(4, 4, 0x1234,
                              Runs().list(1, 2, {{250, 0xFFFF}, {255, 1}}).span(2, 3, 6, {1, 2, 3, 4}).span(9, 0, 0, {5}).end().bytes());
  s["valid-trailing"] = record(2, 2, 0, Runs().span(0, 0, 1, {7, 8}).end().byte(2).byte(2).bytes());
  Rng15 rng;
  // The fixed seed makes the random picture the same in each run, so writing the corpus again
  // changes no file.
  rng.seed(99);
  Page random(40, 12);
  for (auto& p : random.pixels) p = rng.next() % 4 == 0 ? static_cast<uint16_t>(rng.next() * 2) : 0;
  for (int x = 5; x < 35; ++x) random.set(x, 6, 0xBEEF);
  s["valid-random"] = testimg::encodePage(random, 0);
  Page wide(600, 2);
  wide.pixels.assign(wide.pixels.size(), 0x4208);
  // Row 0 is wholly the key colour, and row 1 is two runs of 300 pixels, more than one count byte
  // (at most 255) can hold.
  for (int x = 0; x < 600; ++x) wide.set(x, 1, static_cast<uint16_t>(x < 300 ? 0xFFE0 : 0x0001));
  s["valid-wide-key"] = testimg::encodePage(wide, 0x4208);

  auto good = Runs().span(0, 0, 0, {1}).end().bytes();
  s["bad-version"] = record(2, 2, 0, good, {.version = 2});
  s["bad-type"] = record(2, 2, 0, Runs().byte(3).end().bytes());
  s["bad-missing-end"] = record(2, 2, 0, Runs().list(0, 0, {{1, 1}}).bytes());
  // Here the list lacks its own closing 0 count, while bad-missing-end closes the list but has no
  // end record after it.
  s["bad-unended-runs"] = record(2, 2, 0, Runs().list(0, 0, {{1, 1}}, false).bytes());
  s["bad-length"] = record(2, 2, 0, good, {.uncompressed = 4});
  auto cut = record(2, 2, 0, good);
  cut.resize(cut.size() - 3);
  s["bad-truncated"] = cut;
  return s;
}

const std::string kCorpus = std::string(ZAB_SOURCE_DIR) + "/fuzz/corpus/fuzz_image_record/";

TEST(ImageRecordCorpus, SeedsDecodeAsTheirNamesSay) {
  if (const char* out = std::getenv("ZAB_WRITE_CORPUS")) {
    for (const auto& [name, bytes] : seeds()) ASSERT_TRUE(writeFileAtomic(std::string(out) + "/" + name, bytes));
  }
  int checked = 0;
  DIR* d = ::opendir(kCorpus.c_str());
  ASSERT_NE(d, nullptr) << kCorpus;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    // rfind with position 0 matches only at the start of the name. Entries such as "." and "..",
    // or files with other names, are skipped.
    bool valid = name.rfind("valid-", 0) == 0, bad = name.rfind("bad-", 0) == 0;
    if (!valid && !bad) continue;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(kCorpus + name, bytes));
    // The display layout changes colours, not whether a record is accepted, so both layouts must
    // give the same answer.
    for (bool is555 : {false, true}) {
      MemInStream in(bytes.data(), bytes.size());
      Page page;
      EXPECT_EQ(decodeImageRecord(in, is555, page), valid) << name;
    }
    ++checked;
  }
  ::closedir(d);
  // Without this, a folder holding no seeds would pass.
  EXPECT_GT(checked, 0);
}

}  // namespace
