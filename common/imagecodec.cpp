/*
 * Turns a compressed image record from a stream into a page of 16-bit pixels. decodeImageRecord
 * has readImageRecordHeader check the sizes before anything is allocated, inflates the data, fills
 * a page with the background colour and lets decodeRunRecords paint the records over it. The
 * finished page replaces the caller's only once the end record is reached, so a failed decode
 * leaves that page as it was.
 */
#include "common/imagecodec.h"

#include <algorithm>
#include <new>

#include "common/zlibx.h"

// The 9 bytes are type 1, y 2, x 2, run length 1, colour 2 and the closing zero length 1. A 2 x 2
// image gives 4 * 9 + 16 = 52.
uint64_t maxRunDataSize(int width, int height) {
  // Worst case: every pixel its own type-1 record (9 bytes), plus the end byte.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 9 + 16;
}

namespace {

class RunReader {
 public:
  RunReader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  // The reads below check nothing themselves: callers ask has() first, which keeps pos_ <= n_ and
  // this subtraction from wrapping.
  bool has(size_t k) const { return k <= n_ - pos_; }
  uint8_t u8() { return d_[pos_++]; }
  uint16_t u16() {
    uint16_t v = loadU16(d_ + pos_);
    pos_ += 2;
    return v;
  }
  const uint8_t* here() const { return d_ + pos_; }
  void skip(size_t k) { pos_ += k; }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t pos_ = 0;
};

}  // namespace

bool decodeRunRecords(const uint8_t* data, size_t size, bool is555, Page& page) {
  auto conv = [is555](uint16_t c) { return is555 ? convert565to555(c) : c; };
  RunReader r(data, size);
  for (;;) {
    if (!r.has(1)) return false;
    uint8_t type = r.u8();
    if (type == 0) return true;
    if (type == 1) {
      if (!r.has(5)) return false;
      int y = r.u16();
      // 64-bit: a long chain of runs can carry x far past any int.
      int64_t x = r.u16();
      int n = r.u8();
      while (n != 0) {
        // Three bytes cover the colour and the next length, read at the end of the loop. From x =
        // 10, lengths 3, 2, 0 paint columns 10..12 and 13..14, then end the record.
        if (!r.has(3)) return false;
        uint16_t c = conv(r.u16());
        if (y < page.height && x < page.width) {
          int x0 = static_cast<int>(x);
          int x1 = static_cast<int>(std::min<int64_t>(x + n, page.width));
          std::fill(page.row(y) + x0, page.row(y) + x1, c);
        }
        x += n;
        n = r.u8();
      }
    } else if (type == 2) {
      if (!r.has(6)) return false;
      int y = r.u16();
      int x0 = r.u16();
      int x1 = r.u16();
      if (x0 > x1) continue;
      size_t count = static_cast<size_t>(x1 - x0 + 1);
      if (!r.has(count * 2)) return false;
      const uint8_t* p = r.here();
      if (y < page.height) {
        uint16_t* row = page.row(y);
        int last = std::min(x1, page.width - 1);
        for (int x = x0; x <= last; ++x) row[x] = conv(loadU16(p + 2 * static_cast<size_t>(x - x0)));
      }
      // The whole stored span is skipped, even where it was clipped, so that the next read lands
      // on a type byte.
      r.skip(count * 2);
    } else {
      return false;
    }
  }
}

bool readImageRecordHeader(InStream& in, ImageRecordHeader& h, int maxSide) {
  h.version = in.u8();
  h.width = in.u16();
  h.height = in.u16();
  h.background = in.u16();
  h.compressed = in.u32();
  h.uncompressed = in.u32();
  return in.ok() && h.version == 1 && h.width >= 1 && h.height >= 1 && h.width <= maxSide &&
         h.height <= maxSide && h.compressed <= in.remaining() &&
         h.uncompressed <= maxRunDataSize(h.width, h.height);
}

bool decodeImageRecord(InStream& in, bool is555, Page& out, int maxSide, ImageRecordHeader* hdr) {
  ImageRecordHeader h;
  bool good = readImageRecordHeader(in, h, maxSide);
  if (hdr) *hdr = h;
  if (!good) return false;

  // An allocation failure fails the load; it is never fatal.
  try {
    std::vector<uint8_t> packed(h.compressed);
    if (!in.read(packed.data(), packed.size())) return false;
    std::vector<uint8_t> runs;
    if (!zInflateExact(packed.data(), packed.size(), h.uncompressed, runs)) return false;
    // clear() alone keeps the capacity; shrinking asks for the memory back before the page is
    // allocated.
    packed.clear();
    packed.shrink_to_fit();

    Page page(h.width, h.height);
    std::fill(page.pixels.begin(), page.pixels.end(), is555 ? convert565to555(h.background) : h.background);
    if (!decodeRunRecords(runs.data(), runs.size(), is555, page)) return false;
    out = std::move(page);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
