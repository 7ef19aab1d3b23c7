/*
 * Builds a PNG in memory from a 16-bit page and hands it to the atomic file writer. encodePng
 * expands the pixels into rows of RGB bytes, compresses them as one block and wraps the result in
 * chunks. The output is filled only after compression succeeds, so a failed call leaves it empty.
 */
#include "common/png.h"

#include <cstring>

#include "common/atomicfile.h"
#include "common/zlibx.h"

namespace {

void put32(std::vector<uint8_t>& v, uint32_t x) {
  // PNG stores its numbers with the highest byte first.
  for (int shift = 24; shift >= 0; shift -= 8) v.push_back(static_cast<uint8_t>(x >> shift));
}

void chunk(std::vector<uint8_t>& out, const char (&kind)[5], const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the kind and the data but not the length, so start is taken after the
  // length is written.
  const size_t start = out.size();
  out.insert(out.end(), kind, kind + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, zCrc32(0, out.data() + start, out.size() - start));
}

// The top bits refill the low ones: 16 becomes 128 | 4 = 132.
uint8_t widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

Rgb8 expandPixel(uint16_t p, bool is555) {
  if (is555) return {widen5((p >> 10) & 0x1F), widen5((p >> 5) & 0x1F), widen5(p & 0x1F)};
  // The shift by 11 leaves just five bits of a 16-bit value, so red needs no mask.
  return {widen5(p >> 11), widen6((p >> 5) & 0x3F), widen5(p & 0x1F)};
}

bool encodePng(const Page& page, bool is555, std::vector<uint8_t>& out) {
  out.clear();
  if (page.width <= 0 || page.height <= 0) return false;
  // Each row has one filter byte ahead of its three bytes per pixel.
  const size_t rowBytes = 1 + static_cast<size_t>(page.width) * 3;
  std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    uint8_t* d = raw.data() + rowBytes * static_cast<size_t>(y);
    *d++ = 0;  // filter: none
    const uint16_t* s = page.row(y);
    for (int x = 0; x < page.width; ++x) {
      const Rgb8 c = expandPixel(s[x], is555);
      *d++ = c.r;
      *d++ = c.g;
      *d++ = c.b;
    }
  }
  std::vector<uint8_t> packed;
  if (!zCompress(raw.data(), raw.size(), packed, 6)) return false;

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(page.width));
  put32(header, static_cast<uint32_t>(page.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  return true;
}

bool writePng(const std::string& path, const Page& page, bool is555) {
  std::vector<uint8_t> bytes;
  return encodePng(page, is555, bytes) && writeFileAtomic(path, bytes);
}
