/*
 * Keeps a 16-bit picture of the client area and copies parts of pages into it at a whole-number
 * magnification. The drawing clips the target once in 64-bit arithmetic, then works row by row:
 * the first picture row of a source row is built pixel by pixel, and the rows below it are copies.
 * Three stages build a row, namely the cut first pixel, fast paths for whole squares, and a
 * general loop that finishes what they leave.
 */
#include "editor/view/viewpicture.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Each source pixel z times, while a whole square row fits; returns where it stopped.
template <int Z>
uint16_t* replicate(uint16_t* o, uint16_t* const end, const uint16_t*& src) {
  for (; end - o >= Z; o += Z) {
    const uint16_t c = *src++;
    for (int k = 0; k < Z; ++k) o[k] = c;
  }
  return o;
}

}  // namespace

void ViewPicture::resize(int width, int height) {
  // A negative size becomes 0, so the product below cannot turn into a huge unsigned count.
  page_.width = std::max(width, 0);
  page_.height = std::max(height, 0);
  page_.pixels.resize(static_cast<size_t>(page_.width) * static_cast<size_t>(page_.height));
}

void ViewPicture::fill(const Rect& rect, uint16_t colour) {
  fillPage(page_, &rect, colour);
}

void ViewPicture::drawZoomed(const Page& page, const Rect& s, int zoom, int x, int y) {
  if (zoom < 1 || s.empty() || s.left < 0 || s.top < 0 || s.right > page.width || s.bottom > page.height) return;
  // The picture rectangle covered, clipped; then the source pixel of each column.
  const int width = page_.width, height = page_.height;
  const int64_t dx0 = std::max<int64_t>(x, 0), dx1 = std::min<int64_t>(int64_t{x} + int64_t{s.width()} * zoom, width);
  const int64_t dy0 = std::max<int64_t>(y, 0), dy1 = std::min<int64_t>(int64_t{y} + int64_t{s.height()} * zoom, height);
  if (dx0 >= dx1 || dy0 >= dy1) return;
  // With x = -5 and zoom 3, five picture columns are cut off: firstCol is 5 / 3 = 1 and lead is 3
  // - 5 % 3 = 1, so source column 1 appears once at the left edge.
  const int firstCol = static_cast<int>((dx0 - x) / zoom);
  const int lead = static_cast<int>(zoom - (dx0 - x) % zoom);  // copies of the first source pixel
  const size_t n = static_cast<size_t>(dx1 - dx0);
  int prevSrcRow = -1;
  for (int64_t dy = dy0; dy < dy1; ++dy) {
    uint16_t* out = page_.row(static_cast<int>(dy));
    const int srcRow = s.top + static_cast<int>((dy - y) / zoom);
    // The same source row again: copy the picture row above, which lies exactly width pixels
    // earlier because rows are stored without gaps.
    if (srcRow == prevSrcRow) {
      std::memcpy(out + dx0, out - width + dx0, n * 2);
      continue;
    }
    prevSrcRow = srcRow;
    const uint16_t* src = page.row(srcRow) + s.left + firstCol;
    if (zoom == 1) {
      std::memcpy(out + dx0, src, n * 2);
      continue;
    }
    uint16_t* o = out + dx0;
    uint16_t* const end = out + dx1;
    // The first source pixel may be cut at the left edge, the last at the right.
    for (int k = 0; k < lead && o < end; ++k) *o++ = *src;
    ++src;
#ifdef __SSE2__
    // Eight source pixels become 16 (zoom 2) or 32 (zoom 4) at a time.
    if (zoom == 2)
      for (; end - o >= 16; o += 16, src += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi16(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi16(v, v));
      }
    if (zoom == 4)
      for (; end - o >= 32; o += 32, src += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        // Pixels a b c d become a a b b c c d d in lo; pairing its 32-bit halves below then gives
        // each pixel four times.
        const __m128i lo = _mm_unpacklo_epi16(v, v), hi = _mm_unpackhi_epi16(v, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi32(lo, lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi32(lo, lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpacklo_epi32(hi, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 24), _mm_unpackhi_epi32(hi, hi));
      }
#endif
    switch (zoom) {
      case 3: o = replicate<3>(o, end, src); break;
      case 5: o = replicate<5>(o, end, src); break;
      case 6: o = replicate<6>(o, end, src); break;
      case 7: o = replicate<7>(o, end, src); break;
      case 8: o = replicate<8>(o, end, src); break;
      default: break;
    }
    // Handles zooms without a fast path, and the whole squares that the eight-pixel steps leave
    // over.
    while (end - o >= zoom) {
      std::fill(o, o + zoom, *src++);
      o += zoom;
    }
    if (o < end) std::fill(o, end, *src);
  }
}
