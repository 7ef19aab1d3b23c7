/*
 * Converts between compressed image records and 16-bit pixel pages. Decoding must keep its order:
 * the header is read and bounded, inflateBody leaves the run records in runs_, and drawBody fills
 * the page with the key colour and lays the runs over it. Encoding builds the runs row by row,
 * then appends the header and the packed runs. Key-coloured row ends are not stored, so the
 * picture depends on that fill.
 */
#include "format/imagerecord.h"

#include <algorithm>
#include <new>

#include "common/zlibx.h"
#include "format/packedfile.h"

// The nine bytes are type 1, y 2, x 2, run length 1, colour 2 and closing zero length 1. The sides
// are widened first because 65535 x 65535 x 9 does not fit in 32 bits.
uint64_t maxRunDataSize(int width, int height) {
  // Worst case: every pixel its own type-1 record (9 bytes), plus the end byte.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 9 + 16;
}

namespace {

// The read methods do not test for the end, so has() must cover their bytes first. As pos_ then
// stays within n_, the subtraction in has() cannot wrap.
class RunReader {
 public:
  RunReader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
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

// Succeeds only at an end record; data that stop without one fail. Pixels outside the page are
// dropped, but their bytes are still consumed so that the next record is found.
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
        // Three bytes cover the colour and the next run length, so the u8() that closes the loop
        // needs no check of its own.
        if (!r.has(3)) return false;
        uint16_t c = conv(r.u16());
        if (y < page.height && x < page.width) {
          int x0 = static_cast<int>(x);
          // With width 320, x 318 and n 5, only columns 318 and 319 are filled, while x moves on
          // to 323.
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

bool readImageRecordSize(InStream& in, int& width, int& height) {
  if (in.u8() != 1 || !in.ok()) return false;
  width = in.u16();
  height = in.u16();
  return in.ok();
}

bool skipImageRecord(InStream& in) {
  in.u8();
  in.u16();
  in.u16();
  in.u16();
  uint32_t c = in.u32();
  in.u32();
  return in.ok() && in.skip(c);
}

bool ImageRecordDecoder::inflateBody(InStream& in, const ImageRecordHeader& h) {
  // An allocation failure fails the load; it is never fatal.
  try {
    packed_.resize(h.compressed);
    if (!in.read(packed_.data(), packed_.size())) return false;
    // Buffers kept from a larger record take the data in one go; otherwise
    // they grow only as far as the data really inflate, so a record that
    // claims a large size but holds little costs little memory.
    if (runs_.size() >= h.uncompressed)
      return zInflateExactInto(packed_.data(), packed_.size(), runs_.data(), h.uncompressed);
    return zInflateExact(packed_.data(), packed_.size(), h.uncompressed, runs_);
  } catch (const std::bad_alloc&) {
    // Emptied so that a later drawBody cannot draw runs left from an earlier record.
    packed_ = {};
    runs_ = {};
    return false;
  }
}

bool ImageRecordDecoder::drawBody(const ImageRecordHeader& h, bool is555, Page& page, bool fillWithZero) {
  // runs_ may be longer than this record when kept from a larger one, so the header's length, not
  // runs_.size(), limits what is decoded below.
  if (page.width != h.width || page.height != h.height || runs_.size() < h.uncompressed) return false;
  const uint16_t key = fillWithZero ? 0 : is555 ? convert565to555(h.background) : h.background;
  std::fill(page.pixels.begin(), page.pixels.end(), key);
  return decodeRunRecords(runs_.data(), h.uncompressed, is555, page);
}

bool ImageRecordDecoder::decodeBody(InStream& in, const ImageRecordHeader& h, bool is555, Page& page,
                                    bool fillWithZero) {
  if (page.width != h.width || page.height != h.height) return false;
  return inflateBody(in, h) && drawBody(h, is555, page, fillWithZero);
}

bool decodeImageRecord(InStream& in, bool is555, Page& out, int maxSide, ImageRecordHeader* hdr,
                       bool fillWithZero) {
  ImageRecordHeader h;
  bool good = readImageRecordHeader(in, h, maxSide);
  if (hdr) *hdr = h;
  if (!good) return false;
  ImageRecordDecoder decoder;
  if (!decoder.inflateBody(in, h)) return false;
  try {
    Page page(h.width, h.height);
    if (!decoder.drawBody(h, is555, page, fillWithZero)) return false;
    out = std::move(page);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// ---- the encoder -------------------------------------------------------------

namespace {

// Must stay within 1..255: a run length is one byte, and 0 ends the list.
constexpr int kMaxRun = 250;

// Red and green move up one bit and blue stays, so the new low green bit is 0: 0x7FFF becomes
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
  // u8() and u16() write without a check, so this must be called first for the bytes that follow.
  // With 64 bytes, 60 used and 100 needed, the buffer becomes 160, not 128.
  void need(size_t n) {
    if (pos_ + n > buf_.size()) buf_.resize(std::max(buf_.size() * 2, pos_ + n));
  }
  void u8(uint8_t v) { buf_[pos_++] = v; }
  void u16(uint16_t v) {
    buf_[pos_++] = static_cast<uint8_t>(v);
    buf_[pos_++] = static_cast<uint8_t>(v >> 8);
  }
  const uint8_t* data() const { return buf_.data(); }
  size_t size() const { return pos_; }

 private:
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
};

void encodeRow(RunBuffer& rb, const uint16_t* row, int width, int y, uint16_t key, bool is555) {
  int x0 = 0;
  while (x0 < width && row[x0] == key) ++x0;
  if (x0 == width) return;
  // The scan from the right needs no lower bound, since the pixel at x0 is known to differ from
  // the key.
  int x1 = width - 1;
  while (row[x1] == key) --x1;

  long changes = 0;
  for (int x = x0 + 1; x <= x1; ++x) changes += row[x] != row[x - 1];
  long span = x1 - x0 + 1;
  // Splits at kMaxRun are not counted. For a span of 10, 3 colour changes give 13 < 20 and so
  // runs, while 6 give 22 and a literal span; a lone pixel gives 4 against 2, also literal.
  long estimate = 4 + 3 * changes;

  if (estimate < 2 * span) {
    // Worst case: one run per kMaxRun pixels plus one per change.
    rb.need(6 + 3 * (static_cast<size_t>(changes) + static_cast<size_t>(span) / kMaxRun + 1));
    rb.u8(1);
    rb.u16(static_cast<uint16_t>(y));
    rb.u16(static_cast<uint16_t>(x0));
    int x = x0;
    // A flat span of 600 pixels becomes runs of 250, 250 and 100.
    while (x <= x1) {
      uint16_t c = row[x];
      int n = 1;
      while (x + n <= x1 && n < kMaxRun && row[x + n] == c) ++n;
      rb.u8(static_cast<uint8_t>(n));
      rb.u16(to565(c, is555));
      x += n;
    }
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
  // The two lengths after the key colour are left to writePackedBody. On failure the resize drops
  // the header and whatever of the body was appended.
  if (!writePackedBody(out, rb.data(), rb.size())) {
    out.data().resize(start);
    return false;
  }
  return true;
}
