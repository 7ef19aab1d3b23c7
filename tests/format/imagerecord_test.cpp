/*
 * Packs hand-made run records, or whole random pages, into compressed image records with the test
 * encoder, decodes them from a memory stream and compares the pixels. The decoder first checks the
 * header and inflates the run data, then draws runs and spans over a page filled with the
 * background colour. Tests of refusal start from a good record and spoil one thing, and they also
 * check that the output page is left alone. Others cover clipping at the page edges, the change of
 * colours for a 555 display, and the limit on the size of run data.
 */
#include "format/imagerecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/rng.h"
#include "format/test_image_encoder.h"

using testimg::record;
using testimg::Runs;

namespace {

// The page means something only when ok is true, as a refused record leaves it as constructed.
struct Decoded {
  bool ok = false;
  Page page;
};

// The side limit defaults to 4096, so a record 4097 pixels wide gets through only if the caller
// raises it. The stream reads from the caller's bytes and ends with this call.
Decoded decode(const std::vector<uint8_t>& bytes, bool is555 = false, int maxSide = 4096) {
  MemInStream in(bytes.data(), bytes.size());
  Decoded d;
  d.ok = decodeImageRecord(in, is555, d.page, maxSide);
  return d;
}

// The two pointers pick the vector's range constructor, so this copies the width pixels of row y.
std::vector<uint16_t> rowOf(const Page& p, int y) { return {p.row(y), p.row(y) + p.width}; }

TEST(ImageRecord, FillsTheBackgroundAndDrawsBothRecordTypes) {
  // Row 0 shows how a list advances: two pixels of 0x1111 from x 1 fill x 1 and 2, then 0x2222
  // lands on x 3, and x 0 and 4 keep the background 0x42. The empty list and the reversed span
  // must take up just their own headers, or the list after them would be read from the wrong byte.
  auto runs = Runs()
                  .list(0, 1, {{2, 0x1111}, {1, 0x2222}})
                  .span(1, 2, 4, {0xA, 0xB, 0xC})
                  .list(2, 0, {})  // first count 0: writes nothing
                  .span(2, 3, 1, {})  // x0 > x1: nothing follows
                  .list(2, 4, {{1, 0x3333}})
                  .end()
                  .bytes();
  Decoded d = decode(record(5, 3, 0x0042, runs));
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.page.width, 5);
  ASSERT_EQ(d.page.height, 3);
  EXPECT_EQ(rowOf(d.page, 0), (std::vector<uint16_t>{0x42, 0x1111, 0x1111, 0x2222, 0x42}));
  EXPECT_EQ(rowOf(d.page, 1), (std::vector<uint16_t>{0x42, 0x42, 0xA, 0xB, 0xC}));
  EXPECT_EQ(rowOf(d.page, 2), (std::vector<uint16_t>{0x42, 0x42, 0x42, 0x42, 0x3333}));
}

TEST(ImageRecord, EndRecordStopsTheWalkAndLeavesTheStreamAfterTheRecord) {
  // Bytes after the end record are never read as records.
  auto runs = Runs().span(0, 0, 0, {7}).end().byte(9).byte(9).bytes();
  auto first = record(1, 1, 0, runs);
  auto second = record(2, 1, 5, Runs().end().bytes());
  std::vector<uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  MemInStream in(both.data(), both.size());
  Page a, b;
  ASSERT_TRUE(decodeImageRecord(in, false, a));
  // The stream has to move by the stated compressed length, not by what the walk used. The two 9s
  // after the end record would be refused as a type if they were read, yet they belong to the
  // first record, so the second one starts at first.size().
  EXPECT_EQ(in.tell(), first.size());
  ASSERT_TRUE(decodeImageRecord(in, false, b));
  EXPECT_EQ(a.pixels, std::vector<uint16_t>{7});
  EXPECT_EQ(b.pixels, (std::vector<uint16_t>{5, 5}));
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(ImageRecord, RefusesBadRecords) {
  auto good = Runs().span(0, 0, 1, {1, 2}).end().bytes();
  auto goodRecord = record(2, 2, 0, good);
  std::vector<uint8_t> truncated(goodRecord.begin(), goodRecord.end() - 1);
  // The fixed header is 15 bytes long, so 10 bytes end inside it.
  std::vector<uint8_t> headerOnly(goodRecord.begin(), goodRecord.begin() + 10);
  std::vector<uint8_t> garbage = goodRecord;
  // The zlib stream starts with its own two header bytes right after the 15 of the record, so
  // index 17 is the first byte of the deflate data.
  garbage[15 + 2] ^= 0xFF;  // inside the deflate data

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"version 0", record(2, 2, 0, good, {.version = 0})},
      {"version 2", record(2, 2, 0, good, {.version = 2})},
      {"width 0", record(0, 2, 0, good)},
      {"height 0", record(2, 0, 0, good)},
      {"wider than allowed", record(4097, 1, 0, Runs().end().bytes())},
      {"header cut short", headerOnly},
      {"compressed data cut short", truncated},
      {"compressed length past the data", record(2, 2, 0, good, {.compressed = 1000})},
      {"compressed length short of the stream", record(2, 2, 0, good, {.compressed = 5})},
      {"inflates to more than stated", record(2, 2, 0, good, {.uncompressed = 3})},
      {"inflates to less than stated", record(2, 2, 0, good, {.uncompressed = 20})},
      {"stated size beyond what the image can need", record(1, 1, 0, good, {.uncompressed = 100000})},
      {"zlib garbage", garbage},
      {"unknown type 3", record(2, 2, 0, Runs().byte(3).end().bytes())},
      {"unknown type 255", record(2, 2, 0, Runs().span(0, 0, 0, {1}).byte(255).bytes())},
      {"missing end record", record(2, 2, 0, Runs().span(0, 0, 1, {1, 2}).bytes())},
      {"no data at all", record(2, 2, 0, {})},
      {"run list without its 0 count", record(2, 2, 0, Runs().list(0, 0, {{1, 5}}, false).bytes())},
      {"run list cut inside a colour", record(2, 2, 0, Runs().list(0, 0, {}, false).byte(1).byte(5).bytes())},
      {"run list header cut", record(2, 2, 0, Runs().byte(1).byte(0).byte(0).bytes())},
      {"span longer than the data", record(2, 2, 0, Runs().span(0, 0, 3, {1, 2}).bytes())},
      {"span header cut", record(2, 2, 0, Runs().byte(2).byte(0).byte(0).byte(0).bytes())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemInStream in(c.bytes.data(), c.bytes.size());
    // The 3 x 3 page filled with 77 matches none of the records in size, so a resize or fill
    // before the refusal would show.
    Page out(3, 3);
    out.pixels.assign(9, 77);
    EXPECT_FALSE(decodeImageRecord(in, false, out));
    // A refused record leaves the output page as it was.
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.pixels, std::vector<uint16_t>(9, 77));
  }
  // The unspoiled record must decode, or the refusals above would prove nothing. The two lines
  // after it show that the side limit is the argument: 4097 passes under 5000, and 300 fails under
  // 299.
  EXPECT_TRUE(decode(goodRecord).ok);
  EXPECT_TRUE(decode(record(4097, 1, 0, Runs().end().bytes()), false, 5000).ok);
  EXPECT_FALSE(decode(record(300, 1, 0, Runs().end().bytes()), false, 299).ok);
}

// Records that address pixels outside the image write only what lies inside
// (the sanitizer build catches any write beyond the page).
TEST(ImageRecord, WritesNothingOutsideThePage) {
  // Each record that is cut off still has to consume all its colours. The span on row 2 carries
  // eight but only the first fits, at x 3, and the 9s on row 3 come out right only if the other
  // seven were skipped properly.
  auto runs = Runs()
                  .list(0, 2, {{250, 1}, {255, 2}, {3, 3}})  // crosses the right edge
                  .list(1, 65535, {{255, 4}, {255, 4}})      // starts far right
                  .list(9, 0, {{4, 5}})                      // row below the page
                  .list(65535, 0, {{4, 5}})
                  .span(2, 3, 10, std::vector<uint16_t>(8, 6))  // beyond the width
                  .span(2, 65534, 65535, {8, 8})
                  .span(3, 0, 1, {9, 9})
                  .span(40000, 0, 1, {9, 9})
                  .end()
                  .bytes();
  Decoded d = decode(record(4, 4, 0, runs));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.page.pixels, (std::vector<uint16_t>{0, 0, 1, 1,  //
                                                  0, 0, 0, 0,  //
                                                  0, 0, 0, 6,  //
                                                  9, 9, 0, 0}));
}

// A long chain of runs moves x far beyond any page and any int.
TEST(ImageRecord, LongRunChainsStayDefined) {
  const size_t steps = 8'500'000;  // 8.5e6 * 255 > 2^31
  // Type 1 at (0, 0), then count 255 and colour 0x1234 again and again.
  std::vector<uint8_t> bytes(6 + 3 * steps + 1);
  // Type 1, two zero 16-bit values for the position, then the first count. Each step adds a
  // colour, low byte first, and the count of the next run, which is why a step ends in 255.
  const uint8_t head[6] = {1, 0, 0, 0, 0, 255};
  std::memcpy(bytes.data(), head, 6);
  const uint8_t step[3] = {0x34, 0x12, 255};
  for (size_t i = 0; i < steps; ++i) std::memcpy(bytes.data() + 6 + 3 * i, step, 3);
  // The count in the final step is the second last byte of the buffer. Setting it to 0 closes the
  // list, and the byte after it is the end record.
  bytes[bytes.size() - 2] = 0;  // the last count ends the record
  bytes[bytes.size() - 1] = 0;  // end of data
  Page page(2048, 2048);
  // This calls the run decoder directly on plain bytes, without record header or zlib.
  EXPECT_TRUE(decodeRunRecords(bytes.data(), bytes.size(), false, page));
  EXPECT_EQ(page.at(0, 0), 0x1234);
  EXPECT_EQ(page.at(2047, 0), 0x1234);
  // A run past the right edge must not wrap into the next row, so row 1 is still 0.
  EXPECT_EQ(page.at(0, 1), 0);
}

TEST(ImageRecord, ConvertsColoursOnA555Display) {
  auto runs = Runs().list(0, 0, {{1, 0xFFFF}, {1, 0x07E0}}).span(0, 2, 3, {0xF800, 0x0020}).end().bytes();
  Decoded d565 = decode(record(5, 1, 0xFFFF, runs), false);
  Decoded d555 = decode(record(5, 1, 0xFFFF, runs), true);
  ASSERT_TRUE(d565.ok && d555.ok);
  EXPECT_EQ(d565.page.pixels, (std::vector<uint16_t>{0xFFFF, 0x07E0, 0xF800, 0x0020, 0xFFFF}));
  // Red and green move down one bit and green loses its lowest: 0x07E0 becomes 0x03E0, and 0x0020,
  // which is that lowest bit alone, becomes 0. The background in the last pixel is converted too.
  EXPECT_EQ(d555.page.pixels, (std::vector<uint16_t>{0x7FFF, 0x03E0, 0x7C00, 0x0000, 0x7FFF}));
}

// Random pictures written by the row encoder come back unchanged, in both
// pixel layouts.
TEST(ImageRecord, EncodedRandomPagesDecodeIdentically) {
  Rng15 rng;
  rng.seed(2024);
  for (int iter = 0; iter < 150; ++iter) {
    bool is555 = iter % 2;
    // Every tenth page may be up to 700 wide, which gives runs longer than one count byte can
    // hold. These iterations have even numbers, so the wide pages are always in the 565 layout.
    int w = 1 + rng.next() % (iter % 10 == 0 ? 700 : 40);
    int h = 1 + rng.next() % 30;
    uint16_t key = static_cast<uint16_t>(rng.next() % 3 == 0 ? 0 : rng.next());
    // A 555 pixel has 15 bits. With the top bit set, the key could not come back unchanged and the
    // comparison would fail. The pixels below are masked for the same reason.
    if (is555) key &= 0x7FFF;
    Page p(w, h);
    p.pixels.assign(p.pixels.size(), key);
    // Blocks of flat colour (runs, some longer than 250) and noisy stretches.
    int blocks = rng.next() % 12;
    for (int b = 0; b < blocks; ++b) {
      // The length may reach beyond the row, and the inner loop stops at the right edge. Later
      // blocks may overwrite earlier ones.
      int y = rng.next() % h, x = rng.next() % w, n = 1 + rng.next() % 600;
      bool noisy = rng.next() % 2;
      uint16_t c = static_cast<uint16_t>(rng.next() * 2 + 1);
      for (int i = 0; i < n && x + i < w; ++i) {
        uint16_t v = noisy ? static_cast<uint16_t>(rng.next() * 3) : c;
        p.set(x + i, y, is555 ? (v & 0x7FFF) : v);
      }
    }
    Decoded d = decode(testimg::encodePage(p, key, is555), is555);
    ASSERT_TRUE(d.ok) << iter;
    ASSERT_EQ(d.page.width, w);
    ASSERT_EQ(d.page.height, h);
    ASSERT_EQ(d.page.pixels, p.pixels) << iter;
  }
}

TEST(ImageRecord, RunDataLimitCoversTheWorstCaseEncoding) {
  // One-pixel runs alternating with the key: every pixel its own run.
  for (int w : {1, 2, 3, 250, 251, 1000}) {
    Page p(w, 3);
    for (int x = 0; x < w; x += 2) p.set(x, 1, 0x1234);
    // Row 2 holds the colours 1, 2, 3 and so on, so no pixel equals its neighbour or the key 0.
    // Row 0 stays wholly key.
    for (int x = 0; x < w; ++x) p.set(x, 2, static_cast<uint16_t>(x + 1));
    auto runs = testimg::encodeRuns(p, 0, false);
    // The decoder refuses a stated size beyond what the image can need, so a limit set too low
    // would turn away honest pages.
    EXPECT_LE(runs.size(), maxRunDataSize(w, 3)) << w;
    EXPECT_TRUE(decode(testimg::encodePage(p, 0)).ok) << w;
  }
}

}  // namespace
