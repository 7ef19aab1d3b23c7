/*
 * Packs pages of 16-bit pixels and plain byte blocks with zlib, and lists the sprites of a sheet.
 * encodeImage() sends every row through encodeRow() into one RunBuffer, then compressBytes() packs
 * that buffer behind its two lengths; extractFile() reads the same layout back. Results are
 * appended to the caller's ByteWriter. Since writeSpriteTable() erases sprites from the page as it
 * scans, a caller that needs both records must encode the image first.
 */
#include "editor/compilers/imageencoder.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/zlibx.h"

namespace {

// Must stay below 256: a run's length is stored in one byte.
constexpr int kMaxRun = 250;

// Red and green move up one bit and the new low green bit stays 0, so 5-5-5 white 0x7FFF becomes
// 0xFFDF.
inline uint16_t to565(uint16_t c, bool is555) {
  if (!is555) return c;
  return static_cast<uint16_t>(((c & 0x7FE0) << 1) | (c & 0x001F));
}

// Run records are built in one buffer grown by hand: push_back per byte costs
// more than the encoding itself on large sheets.
class RunBuffer {
 public:
  explicit RunBuffer(size_t reserve) { buf_.resize(std::max<size_t>(reserve, 64)); }
  void need(size_t n) {
    if (pos_ + n > buf_.size()) buf_.resize(std::max(buf_.size() * 2, pos_ + n));
  }
  // Neither writer checks for room; need() must have covered the bytes first.
  void u8(uint8_t v) { buf_[pos_++] = v; }
  void u16(uint16_t v) {
    buf_[pos_++] = static_cast<uint8_t>(v);
    buf_[pos_++] = static_cast<uint8_t>(v >> 8);
  }
  const uint8_t* data() const { return buf_.data(); }
  size_t size() const { return pos_; }

 private:
  // The vector's size is the room available; pos_ is the length written.
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
};

void encodeRow(RunBuffer& rb, const uint16_t* row, int width, int y, uint16_t key, bool is555) {
  int x0 = 0;
  while (x0 < width && row[x0] == key) ++x0;
  // A row of key pixels leaves no record; the others carry their own y, so gaps need no marker.
  if (x0 == width) return;
  // No bound is needed: row[x0] is not the key, so the scan stops there at the latest.
  int x1 = width - 1;
  while (row[x1] == key) --x1;

  long changes = 0;
  for (int x = x0 + 1; x <= x1; ++x) changes += row[x] != row[x - 1];
  long span = x1 - x0 + 1;
  // Ten pixels with 5 changes give 19 < 20 and become runs; with 6 changes, 22, a literal span.
  long estimate = 4 + 3 * changes;

  if (estimate < 2 * span) {
    // Worst case: one run per kMaxRun pixels plus one per change.
    rb.need(6 + 3 * (static_cast<size_t>(changes) + static_cast<size_t>(span) / kMaxRun + 1));
    rb.u8(1);
    rb.u16(static_cast<uint16_t>(y));
    rb.u16(static_cast<uint16_t>(x0));
    int x = x0;
    while (x <= x1) {
      uint16_t c = row[x];
      int n = 1;
      while (x + n <= x1 && n < kMaxRun && row[x + n] == c) ++n;
      rb.u8(static_cast<uint8_t>(n));
      rb.u16(to565(c, is555));
      x += n;
    }
    // Runs hold at least one pixel, so a count of 0 can end the record.
    rb.u8(0);
  } else {
    rb.need(7 + 2 * static_cast<size_t>(span));
    rb.u8(2);
    rb.u16(static_cast<uint16_t>(y));
    rb.u16(static_cast<uint16_t>(x0));
    rb.u16(static_cast<uint16_t>(x1));
    for (int x = x0; x <= x1; ++x) rb.u16(to565(row[x], is555));
  }
}

}  // namespace

bool compressBytes(const uint8_t* data, size_t size, ByteWriter& out) {
  if (size > std::numeric_limits<uint32_t>::max()) return false;
  std::vector<uint8_t> packed;
  if (!zCompress(data, size, packed, 9)) return false;
  if (packed.size() > std::numeric_limits<uint32_t>::max()) return false;
  // Nothing is appended until compression has succeeded, which keeps out unchanged on failure.
  out.u32(static_cast<uint32_t>(packed.size()));
  out.u32(static_cast<uint32_t>(size));
  out.bytes(packed.data(), packed.size());
  return true;
}

bool compressFile(const std::string& path, ByteWriter& out) {
  std::vector<uint8_t> data;
  if (!readWholeFile(path, data, kMaxPackedFile)) return false;
  return compressBytes(data.data(), data.size(), out);
}

bool extractFile(InStream& in, ByteWriter& out, uint64_t maxBytes) {
  uint32_t c = in.u32();
  uint32_t u = in.u32();
  // Both lengths are checked before any buffer is sized from them.
  if (!in.ok() || u > maxBytes || c > in.remaining()) return false;
  std::vector<uint8_t> packed(c);
  if (!in.read(packed.data(), packed.size())) return false;
  std::vector<uint8_t> plain;
  if (!zInflateExact(packed.data(), packed.size(), u, plain)) return false;
  out.bytes(plain.data(), plain.size());
  return true;
}

bool encodeImage(ByteWriter& out, const Page& page, int zeroKey, bool is555) {
  if (page.width < 1 || page.height < 1 || page.width > 0xFFFF || page.height > 0xFFFF) return false;
  if (page.pixels.size() != static_cast<size_t>(page.width) * static_cast<size_t>(page.height))
    return false;
  const uint16_t key = zeroKey ? 0 : page.at(0, 0);

  RunBuffer rb(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) / 2);
  for (int y = 0; y < page.height; ++y) encodeRow(rb, page.row(y), page.width, y, key, is555);
  rb.need(1);
  rb.u8(0);

  const size_t start = out.size();
  out.u8(1);
  out.u16(static_cast<uint16_t>(page.width));
  out.u16(static_cast<uint16_t>(page.height));
  out.u16(to565(key, is555));
  if (!compressBytes(rb.data(), rb.size(), out)) {
    // compressBytes() added nothing, but the seven header bytes are already there.
    out.data().resize(start);
    return false;
  }
  return true;
}

int writeSpriteTable(ByteWriter& out, Page& page, bool* tooMany) {
  if (tooMany) *tooMany = false;
  const int w = page.width, h = page.height;
  if (w < 1 || h < 1 || page.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    return 0;
  if (w > 0xFFFF || h > 0xFFFF) return 0;

  const size_t start = out.size();
  out.u8(1);
  out.u16(0);
  const uint16_t key = page.at(0, 0);
  long count = 0;
  for (int y = 0; y < h; ++y) {
    uint16_t* row = page.row(y);
    int x = 0;
    while (x < w) {
      if (row[x] == key) {
        ++x;
        continue;
      }
      // The box is measured along its top row and left column only; right and bottom are
      // exclusive. A solid 5 x 4 sprite at (3, 2) is stored as 3, 2, 8, 6.
      int right = x;
      while (right < w && row[right] != key) ++right;
      int bottom = y;
      while (bottom < h && page.at(x, bottom) != key) ++bottom;
      if (count >= 0xFFFF) {
        if (tooMany) *tooMany = true;
        out.data().resize(start);
        return 0;
      }
      out.u16(static_cast<uint16_t>(count));
      out.u16(static_cast<uint16_t>(x));
      out.u16(static_cast<uint16_t>(y));
      out.u16(static_cast<uint16_t>(right));
      out.u16(static_cast<uint16_t>(bottom));
      ++count;
      // Erasing the box keeps later rows from finding the same sprite again.
      for (int yy = y; yy < bottom; ++yy) std::fill(page.row(yy) + x, page.row(yy) + right, key);
      x = right + 1;
    }
  }
  if (count == 0) {
    out.data().resize(start);
    return 0;
  }
  // Fills in the count left as 0 above, low byte first.
  out.data()[start + 1] = static_cast<uint8_t>(count);
  out.data()[start + 2] = static_cast<uint8_t>(count >> 8);
  return static_cast<int>(count);
}
