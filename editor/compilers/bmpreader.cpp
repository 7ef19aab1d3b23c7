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

bool decodeBitmap(const uint8_t* data, size_t size, Page& out, int maxSide) {
  if (!data || size < 2 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  const auto* p = reinterpret_cast<const stbi_uc*>(data);
  const int len = static_cast<int>(size);
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(p, len, &w, &h, &n)) return false;
  if (w < 1 || h < 1 || w > maxSide || h > maxSide) return false;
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
