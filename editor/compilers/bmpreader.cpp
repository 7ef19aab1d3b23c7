#include "editor/compilers/bmpreader.h"

#include <limits>
#include <vector>

#include "common/bytes.h"

// The decoder is private to this file: BMP only, from memory only.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_THREAD_LOCALS
#define STBI_MAX_DIMENSIONS (1 << 16)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// The decoder fills pixels missing at the end of a file with black, and takes
// palette entries beyond the palette from uninitialised memory. A file must
// hold all its rows (the last one may lack its padding) and palette indices
// must lie inside the palette the decoder reads.
bool checkLayout(const uint8_t* d, size_t size) {
  if (size < 30) return false;
  const uint64_t offset = loadU32(d + 10);
  const uint32_t hsz = loadU32(d + 14);
  int64_t w = 0, h = 0;
  uint32_t bpp = 0;
  if (hsz == 12) {
    w = loadU16(d + 18);
    h = loadU16(d + 20);
    bpp = loadU16(d + 24);
  } else {
    w = static_cast<int32_t>(loadU32(d + 18));
    h = static_cast<int32_t>(loadU32(d + 22));
    bpp = loadU16(d + 28);
  }
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || bpp == 0 || bpp > 32) return false;
  const uint64_t rowBits = static_cast<uint64_t>(w) * bpp;
  const uint64_t stride = (rowBits + 31) / 32 * 4;
  if (offset + stride * static_cast<uint64_t>(h - 1) + (rowBits + 7) / 8 > size) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8) return true;

  // The palette size as the decoder works it out.
  int64_t entries = hsz == 12 ? (static_cast<int64_t>(offset) - 14 - 24) / 3
                              : (static_cast<int64_t>(offset) - 14 - hsz) / 4;
  if (entries <= 0 || entries > 256) return false;
  const uint32_t limit = static_cast<uint32_t>(entries);
  if (limit >= (1u << bpp)) return true;
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = d + offset + stride * static_cast<uint64_t>(y);
    for (int64_t x = 0; x < w; ++x) {
      uint64_t bit = static_cast<uint64_t>(x) * bpp;
      uint32_t v = row[bit / 8];
      v = (v >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
      if (v >= limit) return false;
    }
  }
  return true;
}

}  // namespace

bool decodeBitmap(const uint8_t* data, size_t size, Page& out, int maxSide) {
  if (!data || size < 2 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  const auto* p = reinterpret_cast<const stbi_uc*>(data);
  const int len = static_cast<int>(size);
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(p, len, &w, &h, &n)) return false;
  if (h < 0 && h != std::numeric_limits<int>::min()) h = -h;  // top-down rows
  if (w < 1 || h < 1 || w > maxSide || h > maxSide) return false;
  if (!checkLayout(data, size)) return false;
  stbi_uc* rgb = stbi_load_from_memory(p, len, &w, &h, &n, 3);
  if (!rgb) return false;
  bool good = w >= 1 && h >= 1 && w <= maxSide && h <= maxSide;
  if (good) {
    Page page(w, h);
    const stbi_uc* s = rgb;
    for (uint16_t& px : page.pixels) {
      px = rgb565(s[0], s[1], s[2]);
      s += 3;
    }
    out = std::move(page);
  }
  stbi_image_free(rgb);
  return good;
}

bool loadBitmapFile(const std::string& path, Page& out, int maxSide) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes, kMaxBitmapFile)) return false;
  return decodeBitmap(bytes.data(), bytes.size(), out, maxSide);
}
