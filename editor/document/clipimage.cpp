/*
 * Converts between 16-bit page pixels and 32-bit pictures for copy and paste. For a copy,
 * clipboardRect() limits the dragged box to the level and pagePicture() widens the pixels inside
 * it; for a paste, pictureToNewPage() narrows a picture into a new page.
 */
#include "editor/document/clipimage.h"

#include <algorithm>

#include "common/page.h"
#include "editor/document/graphicslayer.h"

// Corners (90, 40) and (-10, 10) in an 80 by 100 level give left 0, top 10, right 80, bottom 40. A
// box without width or height gives none.
std::optional<Rect> clipboardRect(int x1, int y1, int x2, int y2, int levelWidth, int levelHeight) {
  int left = std::max(std::min(x1, x2), 0), right = std::max(x1, x2);
  int top = std::max(std::min(y1, y2), 0), bottom = std::max(y1, y2);
  if (left >= levelWidth || right < 0 || top >= levelHeight || bottom < 0) return std::nullopt;
  right = std::min(right, levelWidth);
  bottom = std::min(bottom, levelHeight);
  if (right - left <= 0 || bottom - top <= 0) return std::nullopt;
  return Rect{left, top, right, bottom};
}

uint32_t widenPixel(uint16_t c, bool is555) {
  int r5, g, b5 = c & 0x1F;
  int g8;
  if (is555) {
    r5 = (c >> 10) & 0x1F;
    g = (c >> 5) & 0x1F;
    g8 = (g << 3) | (g >> 2);
  } else {
    r5 = (c >> 11) & 0x1F;
    g = (c >> 5) & 0x3F;
    g8 = (g << 2) | (g >> 4);
  }
  // Repeating the top bits in the low ones makes full intensity exact: 31 becomes 248 | 7 = 255,
  // and 16 becomes 132, which shifts back to 16.
  int r8 = (r5 << 3) | (r5 >> 2), b8 = (b5 << 3) | (b5 >> 2);
  return 0xFF000000u | (static_cast<uint32_t>(r8) << 16) | (static_cast<uint32_t>(g8) << 8) |
         static_cast<uint32_t>(b8);
}

ClipPicture pagePicture(const Page& page, const Rect& r, bool is555) {
  ClipPicture pic;
  Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, page.width), std::min(r.bottom, page.height)};
  // A rectangle wholly outside the page yields a picture of size 0 by 0.
  if (c.empty()) return pic;
  pic.width = c.width();
  pic.height = c.height();
  pic.pixels.reserve(static_cast<size_t>(pic.width) * pic.height);
  for (int y = c.top; y < c.bottom; ++y) {
    const uint16_t* row = page.row(y);
    for (int x = c.left; x < c.right; ++x) pic.pixels.push_back(widenPixel(row[x], is555));
  }
  return pic;
}

int pictureToNewPage(GraphicsLayer& gfx, const uint32_t* pixels, int width, int height, size_t stride) {
  // Everything is checked before a page is looked for, so a refused picture takes none.
  if (!pixels || width < 1 || height < 1 || width > kMaxPasteSide || height > kMaxPasteSide ||
      stride < static_cast<size_t>(width))
    return -1;
  int index = gfx.findFreePage();
  if (index < 0 || !gfx.createPage(index, width, height)) return -1;
  Page& page = *gfx.page(index);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by stride, not width, so padding at the end of a source row is skipped.
    const uint32_t* src = pixels + stride * static_cast<size_t>(y);
    uint16_t* dst = page.row(y);
    for (int x = 0; x < width; ++x) {
      uint32_t p = src[x];
      dst[x] = gfx.rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
  }
  return index;
}
