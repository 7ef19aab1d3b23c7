#include "editor/view/viewpicture.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t widen(uint32_t v, int bits) { return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); }

}  // namespace

ViewPicture::ViewPicture() { setFormat555(false); }

void ViewPicture::setFormat555(bool on) {
  if (!lut_.empty() && on == is555_) return;
  is555_ = on;
  lut_.resize(65536);
  for (uint32_t p = 0; p < 65536; ++p) {
    const uint32_t r = on ? widen((p >> 10) & 0x1F, 5) : widen(p >> 11, 5);
    const uint32_t g = on ? widen((p >> 5) & 0x1F, 5) : widen((p >> 5) & 0x3F, 6);
    const uint32_t b = widen(p & 0x1F, 5);
    lut_[p] = 0xFF000000u | (r << 16) | (g << 8) | b;
  }
}

void ViewPicture::resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

void ViewPicture::fill(const Rect& rect, uint16_t pixel) {
  const int x0 = std::max(rect.left, 0), x1 = std::min(rect.right, width_);
  const int y0 = std::max(rect.top, 0), y1 = std::min(rect.bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t c = lut_[pixel];
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = &pixels_[static_cast<size_t>(y) * width_];
    std::fill(row + x0, row + x1, c);
  }
}

void ViewPicture::drawZoomed(const Page& page, const Rect& s, int zoom, int x, int y) {
  if (zoom < 1 || s.empty() || s.left < 0 || s.top < 0 || s.right > page.width || s.bottom > page.height) return;
  // The picture rectangle covered, clipped; then the source pixel of each column.
  const int64_t dx0 = std::max<int64_t>(x, 0), dx1 = std::min<int64_t>(int64_t{x} + int64_t{s.width()} * zoom, width_);
  const int64_t dy0 = std::max<int64_t>(y, 0), dy1 = std::min<int64_t>(int64_t{y} + int64_t{s.height()} * zoom, height_);
  if (dx0 >= dx1 || dy0 >= dy1) return;
  const uint32_t* lut = lut_.data();
  const int firstCol = static_cast<int>((dx0 - x) / zoom);
  const int lead = static_cast<int>(zoom - (dx0 - x) % zoom);  // copies of the first source pixel
  int prevSrcRow = -1;
  for (int64_t dy = dy0; dy < dy1; ++dy) {
    uint32_t* out = &pixels_[static_cast<size_t>(dy) * width_];
    const int srcRow = s.top + static_cast<int>((dy - y) / zoom);
    if (srcRow == prevSrcRow) {
      std::memcpy(out + dx0, out - width_ + dx0, static_cast<size_t>(dx1 - dx0) * 4);
      continue;
    }
    prevSrcRow = srcRow;
    const uint16_t* src = page.row(srcRow) + s.left + firstCol;
    uint32_t* o = out + dx0;
    uint32_t* const end = out + dx1;
    if (zoom == 1) {
      const int n = static_cast<int>(end - o);
      for (int i = 0; i < n; ++i) o[i] = lut[src[i]];
      continue;
    }
    // The first source pixel may be cut at the left edge.
    {
      const uint32_t c = lut[*src++];
      for (int k = 0; k < lead && o < end; ++k) *o++ = c;
    }
    while (end - o >= zoom) {
      const uint32_t c = lut[*src++];
      for (int k = 0; k < zoom; ++k) o[k] = c;
      o += zoom;
    }
    if (o < end) {
      const uint32_t c = lut[*src];
      while (o < end) *o++ = c;
    }
  }
}
