// Image record and sprite table writers, and the file record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/zlibx.h"
#include "format/imagerecord.h"
#include "format/packedfile.h"
#include "format/spritetable.h"
#include "tests/editor/compiler_fixtures.h"

namespace {

// Encodes small pages, sprite tables and packed files in memory and checks the bytes in two ways.
// The decoders read them back for a round trip, and parseRecord takes an image record apart into
// RunRecord entries, one for each stored row. The second way is needed because a round trip also
// succeeds when the encoder picks the larger kind of row or stores rows it could omit. Several
// failure tests put one byte into the writer first, so that anything written before the refusal
// shows up in its size.
struct RunRecord {
  int type = 0;
  int y = 0, x0 = 0, x1 = 0;                   // x1 only for type 2
  std::vector<std::pair<int, uint16_t>> runs;  // type 1
  std::vector<uint16_t> colours;               // type 2
};

// Splits an encoded image record into its header and inflated run records.
bool parseRecord(const std::vector<uint8_t>& bytes, ImageRecordHeader& h, std::vector<RunRecord>& recs) {
  // The fixed header is 15 bytes: one for the version, three 16-bit values and two 32-bit lengths.
  if (bytes.size() < 15) return false;
  h.version = bytes[0];
  h.width = loadU16(&bytes[1]);
  h.height = loadU16(&bytes[3]);
  h.background = loadU16(&bytes[5]);
  h.compressed = loadU32(&bytes[7]);
  h.uncompressed = loadU32(&bytes[11]);
  // The length must match exactly, so stray bytes after the compressed data fail as well as
  // missing ones.
  if (bytes.size() != 15 + h.compressed) return false;
  std::vector<uint8_t> raw;
  if (!zInflateExact(bytes.data() + 15, h.compressed, h.uncompressed, raw)) return false;
  size_t p = 0;
  // at() throws at the end of the data, so a record list without its ending fails the test.
  auto u8 = [&] { return raw.at(p++); };
  auto u16 = [&] {
    uint16_t v = loadU16(&raw.at(p));
    p += 2;
    return v;
  };
  for (;;) {
    RunRecord r;
    r.type = u8();
    // Type 0 ends the list and has to be the very last byte, otherwise the record is refused.
    if (r.type == 0) return p == raw.size();
    r.y = u16();
    r.x0 = u16();
    if (r.type == 1) {
      // A count of 0 ends the runs of a row, which leaves 1 to 255 for a single run.
      for (int n = u8(); n != 0; n = u8()) r.runs.emplace_back(n, u16());
    } else if (r.type == 2) {
      r.x1 = u16();
      // x1 is inclusive: x0 = 2 and x1 = 4 stand for three colours.
      for (int x = r.x0; x <= r.x1; ++x) r.colours.push_back(u16());
    } else {
      return false;
    }
    recs.push_back(r);
  }
}

Page decode(const std::vector<uint8_t>& bytes, bool is555 = false) {
  MemInStream in(bytes.data(), bytes.size());
  Page p;
  EXPECT_TRUE(decodeImageRecord(in, is555, p));
  return p;
}

// A sheet with a key background, a few rectangles and a gradient sprite.
Page sampleSheet(int w, int h) {
  Page p(w, h);
  const uint16_t key = rgb565(255, 0, 255);
  std::fill(p.pixels.begin(), p.pixels.end(), key);
  for (int y = 2; y < h / 2; ++y)
    for (int x = 3; x < w / 3; ++x) p.set(x, y, rgb565(x * 7, y * 5, 40));
  // The colours change every three pixels along a row, which gives short runs near the point where
  // the two record types trade places.
  for (int y = h / 2 + 1; y < h - 1; ++y)
    for (int x = w / 2; x < w - 2; ++x) p.set(x, y, ((x / 3 + y) & 1) ? 0x1234 : 0x4321);
  p.set(w - 1, 0, 0xFFFF);
  return p;
}

}  // namespace

TEST(ImageEncoder, RecordsDecodeToTheSourcePage) {
  // The width of 300 needs column values above 255, so a position cut to one byte would be
  // noticed.
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 40}, {300, 9}}) {
    Page src = sampleSheet(w, h);
    ByteWriter out;
    ASSERT_TRUE(encodeImage(out, src, 0));
    Page back = decode(out.data());
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, src.pixels) << w << "x" << h;
  }
}

TEST(ImageEncoder, RecordChoicePerRow) {
  const uint16_t key = 0x0001;
  const uint16_t a = 0xAAAA, b = 0xBBBB;
  struct Case {
    const char* name;
    std::vector<uint16_t> row;  // pixel 0 of the page is the key
    int type;
    int x0;
    std::vector<std::pair<int, uint16_t>> runs;
  };
  std::vector<uint16_t> long300(301, a);
  long300[0] = key;
  std::vector<uint16_t> alternating = {key};
  for (int i = 0; i < 20; ++i) alternating.push_back(i & 1 ? a : b);
  // A run takes three bytes and a plain pixel two. Twenty alternating pixels would cost 60 bytes
  // as runs against 40 as plain colours, so type 2 is expected, while three equal pixels cost 3
  // against 6 and become a run. The long row shows the limit of 250 for one run: 300 pixels are
  // split into 250 and 50.
  std::vector<Case> cases = {
      {"300 pixels of one colour", long300, 1, 1, {{250, a}, {50, a}}},
      {"a single non-key pixel", {key, key, a, key}, 2, 2, {}},
      {"two pixels of one colour", {key, a, a}, 2, 1, {}},  // estimate 4 is not below 4
      {"three pixels of one colour", {key, a, a, a}, 1, 1, {{3, a}}},
      {"alternating colours", alternating, 2, 1, {}},
      {"key pixels inside the span are kept", {key, a, a, a, key, a, a, a, a}, 1, 1, {{3, a}, {1, key}, {4, a}}},
  };
  for (const Case& c : cases) {
    // Row 0 stays all key. It supplies the top-left pixel that sets the key and also shows that
    // such a row is omitted, leaving one record for row 1.
    Page p(static_cast<int>(c.row.size()), 2);
    std::fill(p.pixels.begin(), p.pixels.end(), key);
    std::copy(c.row.begin(), c.row.end(), p.row(1));
    ByteWriter out;
    ASSERT_TRUE(encodeImage(out, p, 0)) << c.name;
    ImageRecordHeader h;
    std::vector<RunRecord> recs;
    ASSERT_TRUE(parseRecord(out.data(), h, recs)) << c.name;
    EXPECT_EQ(h.background, key);
    ASSERT_EQ(recs.size(), 1u) << c.name << ": the all-key row has no record";
    EXPECT_EQ(recs[0].type, c.type) << c.name;
    EXPECT_EQ(recs[0].y, 1);
    EXPECT_EQ(recs[0].x0, c.x0) << c.name;
    if (c.type == 1) {
      EXPECT_EQ(recs[0].runs, c.runs) << c.name;
    } else {
      // Key pixels at the end of the row are not stored. For key, key, a, key the index goes from
      // 3 back to 2, so x0 and x1 are both 2 and one colour remains.
      int last = static_cast<int>(c.row.size()) - 1;
      while (c.row[static_cast<size_t>(last)] == key) --last;
      EXPECT_EQ(recs[0].x1, last) << c.name;
      EXPECT_EQ(recs[0].colours, std::vector<uint16_t>(c.row.begin() + c.x0, c.row.begin() + last + 1));
    }
    EXPECT_EQ(decode(out.data()).pixels, p.pixels) << c.name;
  }
}

TEST(ImageEncoder, ZeroKeyOmitsBlackRowsAndStoresKeyZero) {
  Page p(5, 4);
  p.set(0, 0, 0x7777);  // the top-left pixel is not the key with zeroKey 1
  p.set(2, 2, 0x1111);
  ByteWriter out;
  ASSERT_TRUE(encodeImage(out, p, 1));
  ImageRecordHeader h;
  std::vector<RunRecord> recs;
  ASSERT_TRUE(parseRecord(out.data(), h, recs));
  // Had the top-left pixel been used as the key, the background would be 0x7777 here.
  EXPECT_EQ(h.background, 0);
  // Only rows 0 and 2 hold a pixel that is not black, so two of the four rows get a record.
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].y, 0);
  EXPECT_EQ(recs[1].y, 2);
  EXPECT_EQ(decode(out.data()).pixels, p.pixels);
}

TEST(ImageEncoder, FiveFiveFivePagesAreStoredAsFiveSixFive) {
  Page p565 = sampleSheet(20, 10);
  // Only colours that 5-5-5 can hold: green's lowest bit clear.
  for (auto& c : p565.pixels) c &= 0xFFDF;
  Page p555 = p565;
  for (auto& c : p555.pixels) c = convert565to555(c);
  ByteWriter a, b;
  ASSERT_TRUE(encodeImage(a, p565, 0));
  ASSERT_TRUE(encodeImage(b, p555, 0, true));
  // Reading the second record without the 5-5-5 flag must give the 5-6-5 page, which proves that
  // the conversion happened while writing. The line after it checks the way back.
  EXPECT_EQ(decode(b.data()).pixels, p565.pixels);
  EXPECT_EQ(decode(b.data(), true).pixels, p555.pixels);
}

TEST(ImageEncoder, RefusesPagesWithoutPixels) {
  ByteWriter out;
  // The byte already in the writer must be all it holds after both refusals.
  out.u8(42);
  EXPECT_FALSE(encodeImage(out, Page(), 0));
  EXPECT_FALSE(encodeImage(out, Page(0, 5), 0));
  EXPECT_EQ(out.size(), 1u);
}

TEST(SpriteTable, FindsSpritesByTopRowAndLeftColumn) {
  const uint16_t k = 9;
  // A 3x2 block, a single pixel right of a gap on the block's row, an L whose
  // rectangle spans its top row and left column, and a pixel beside the L.
  std::vector<std::string> art = {
      "..........",
      ".AAA....C.",
      ".AAA......",
      "..........",
      ".BBBB.....",
      ".B........",
      ".B....B...",
  };
  Page p(10, 7);
  // A letter turns into 0x100 plus its character code, so A becomes 0x141 and cannot equal the key
  // 9.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) p.set(x, y, art[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.' ? k : 0x100 + art[static_cast<size_t>(y)][static_cast<size_t>(x)]);
  ByteWriter out;
  ASSERT_EQ(writeSpriteTable(out, p), 4);
  // The pixel at (6, 6) lies outside the L's rectangle and is found on its own.
  std::vector<std::vector<int>> want = {{0, 1, 1, 4, 3}, {1, 8, 1, 9, 2}, {2, 1, 4, 5, 7}, {3, 6, 6, 7, 7}};
  // One byte and a 16-bit count come first, then five 16-bit fields for each sprite: 3 + 10 * 4 =
  // 43 bytes.
  ASSERT_EQ(out.size(), 3u + 10u * want.size());
  EXPECT_EQ(out.data()[0], 1);
  EXPECT_EQ(loadU16(&out.data()[1]), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    for (size_t f = 0; f < 5; ++f)
      EXPECT_EQ(loadU16(&out.data()[3 + 10 * i + 2 * f]), want[i][f]) << "sprite " << i << " field " << f;
  // The page is used up by the call, so a caller who still needs its pixels has to pass a copy.
  for (uint16_t c : p.pixels) EXPECT_EQ(c, k) << "the scan fills what it found";
}

TEST(SpriteTable, FailuresWriteNothing) {
  ByteWriter out;
  out.u8(7);
  Page blank(6, 6);
  // Starts as true to show that the call clears it. A blank page and too many sprites both return
  // 0, and this flag is what tells them apart.
  bool tooMany = true;
  EXPECT_EQ(writeSpriteTable(out, blank, &tooMany), 0);
  EXPECT_FALSE(tooMany);

  // 65536 isolated pixels do not fit the u16 count.
  Page dots(512, 512);
  // The odd rows and columns up to 511 give 256 * 256 = 65536 dots, one more than 16 bits can
  // count.
  for (int y = 1; y < 512; y += 2)
    for (int x = 1; x < 512; x += 2) dots.set(x, y, 5);
  dots.set(511, 511, 5);
  EXPECT_EQ(writeSpriteTable(out, dots, &tooMany), 0);
  EXPECT_TRUE(tooMany);
  EXPECT_EQ(out.size(), 1u);
}

TEST(FileRecord, CompressAndExtractRoundTrip) {
  std::string path = ::testing::TempDir() + "/zab_file_record.bin";
  std::vector<uint8_t> content;
  for (int i = 0; i < 5000; ++i) content.push_back(static_cast<uint8_t>(i * i % 251));
  ASSERT_TRUE(writeWholeFileForTest(path, content));

  ByteWriter out;
  ASSERT_TRUE(writePackedFileBody(out, path));
  // The first length counts the compressed data alone, without the 8 bytes of the two lengths.
  EXPECT_EQ(loadU32(&out.data()[0]), out.size() - 8);
  EXPECT_EQ(loadU32(&out.data()[4]), content.size());

  MemInStream in(out.data().data(), out.size());
  std::vector<uint8_t> back;
  ASSERT_TRUE(readPackedBody(in, back));
  EXPECT_EQ(back, content);
  // Removing the file also prepares the next step, where the same path can no longer be read and
  // nothing may be written.
  std::remove(path.c_str());

  ByteWriter none;
  EXPECT_FALSE(writePackedFileBody(none, path));
  EXPECT_EQ(none.size(), 0u);
}

TEST(FileRecord, ExtractRefusesBadRecords) {
  ByteWriter good;
  // 300 is 0x012C, stored low byte first at offsets 4 and 5. The cases below change these bytes to
  // claim 10 or 301 instead.
  std::vector<uint8_t> content(300, 'x');
  ASSERT_TRUE(writePackedBody(good, content.data(), content.size()));
  auto with = [&](auto edit) {
    std::vector<uint8_t> v = good.data();
    edit(v);
    return v;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint64_t max;
  };
  // In the case with 3000 bytes, C becomes 0x0B54, which is 2900. The input holds 2992 bytes after
  // the lengths, so C fits and the refusal has to come from the cap of 300.
  std::vector<Case> cases = {
      {"truncated data", with([](auto& v) { v.resize(v.size() - 1); }), kMaxPackedFile},
      {"length U too small", with([](auto& v) { v[4] = 10; v[5] = 0; }), kMaxPackedFile},
      {"length U too large", with([](auto& v) { v[4] = 0x2D; v[5] = 1; }), kMaxPackedFile},
      {"C beyond the input", with([](auto& v) { v[3] = 0x7F; }), kMaxPackedFile},
      {"C of 0", with([](auto& v) { v[0] = v[1] = v[2] = v[3] = 0; }), kMaxPackedFile},
      {"C beyond what any file of the cap needs", with([](auto& v) { v.resize(3000); v[0] = 0x54, v[1] = 0x0B; }), 300},
      {"U above the cap", good.data(), 100},
      {"no header", {1, 2, 3}, kMaxPackedFile},
  };
  for (const Case& c : cases) {
    MemInStream in(c.bytes.data(), c.bytes.size());
    // The vector starts with one element, so the check below shows that a refusal empties it.
    std::vector<uint8_t> out{1};
    EXPECT_FALSE(readPackedBody(in, out, c.max)) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
  // A whole record opens with version 1.
  for (uint8_t version : {1, 2}) {
    ByteWriter record;
    record.u8(version);
    record.bytes(good.data());
    MemInStream in(record.data());
    std::vector<uint8_t> out;
    // The cap equals the content's 300 bytes and version 1 still passes, so a file of exactly the
    // cap is allowed.
    EXPECT_EQ(readPackedRecord(in, out, 300), version == 1) << int{version};
  }
}
