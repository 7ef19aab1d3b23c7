/*
 * Draws on 16-bit pages by clipping the destination first and then working row by row on raw
 * pointers. blitPage picks the cheapest loop that fits: unscaled blits go to pagerows::blit, blits
 * of equal width copy straight rows, exact doubling writes pixel pairs, and the rest look columns
 * up in a table. fillPage and darkenPage clip in the same way. Row pointers are not checked again,
 * so the clipping has to come before every loop.
 */
#include "common/page.h"

#include <algorithm>
#include <cstring>

#include "common/pagerows.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool insidePage(const Rect& r, const Page& p) {
  return r.left >= 0 && r.top >= 0 && r.right <= p.width && r.bottom <= p.height;
}

}  // namespace

void blitPage(Page& dst, const Rect* dstRect, const Page& srcIn, const Rect* srcRect, int flags) {
  if (dst.width <= 0 || dst.height <= 0 || srcIn.width <= 0 || srcIn.height <= 0) return;
  Rect d = dstRect ? *dstRect : dst.bounds();
  Rect s = srcRect ? *srcRect : srcIn.bounds();
  // The source is refused rather than clipped: the loops below index it without checks and rely on
  // s lying wholly inside the page.
  if (d.empty() || s.empty() || !insidePage(s, srcIn)) return;

  // Clipped destination range.
  int cx0 = std::max(d.left, 0), cx1 = std::min(d.right, dst.width);
  int cy0 = std::max(d.top, 0), cy1 = std::min(d.bottom, dst.height);
  if (cx0 >= cx1 || cy0 >= cy1) return;

  // A blit within one page reads from a copy, so overlapping areas come out right.
  Page copy;
  const Page* srcp = &srcIn;
  if (&srcIn == &dst) {
    copy = srcIn;
    srcp = &copy;
  }
  const Page& src = *srcp;

  const bool mirrorX = flags & BLIT_MIRROR_LR;
  const bool mirrorY = flags & BLIT_MIRROR_UD;
  const bool keyed = flags & BLIT_TRANSPARENT;
  // Raising the upper bound to keyLow keeps the range from being inverted, as pagerows::blit
  // requires. The default key 0..0 skips black only.
  const uint16_t kLo = src.keyLow, kHi = std::max(src.keyLow, src.keyHigh);
  // 64-bit: a destination rectangle may span more than the int range.
  const int64_t dw = int64_t{d.right} - d.left, dh = int64_t{d.bottom} - d.top;
  const int64_t sw = s.width(), sh = s.height();
  const int n = cx1 - cx0;

  if (dw == sw && dh == sh) {
    // One to one (sprites, panel parts, the terrain): destination column x
    // shows source column s.left + (x - d.left), or s.right - 1 - (x - d.left)
    // mirrored; the same for rows.
    const int first = mirrorX ? s.right - (cx1 - d.left) : s.left + (cx0 - d.left);
    const int sy = mirrorY ? s.bottom - 1 - (cy0 - d.top) : s.top + (cy0 - d.top);
    // With a negative pitch the rows start at the lowest one shown and walk up the source page.
    const ptrdiff_t srcPitch = mirrorY ? -ptrdiff_t{src.width} : src.width;
    // The source pointer is the leftmost column even when mirrored, because the reversed modes
    // index from the row's end. Ten columns drawn at 0 on a page eight wide give first = 10 - 8 =
    // 2, and destination column 0 reads s[7], which is source column 9.
    const pagerows::Rows rows{dst.row(cy0) + cx0, dst.width, src.row(sy) + first, srcPitch, n, cy1 - cy0};
    using pagerows::Mode;
    pagerows::blit(rows, keyed ? (mirrorX ? Mode::KeyedReversed : Mode::Keyed) : (mirrorX ? Mode::Reversed : Mode::Copy),
                   kLo, kHi);
    return;
  }

  // Rounds down, so v stays in 0..sh-1 for rows inside d. Two source rows over five destination
  // rows give 0, 0, 0, 1, 1, or 1, 1, 1, 0, 0 mirrored.
  auto srcRowFor = [&](int y) {
    int64_t v = ((int64_t{y} - d.top) * sh) / dh;
    return static_cast<int>(mirrorY ? s.bottom - 1 - v : s.top + v);
  };

  // Only the height differs here, so each row is one contiguous stretch of source pixels and needs
  // no column mapping.
  if (dw == sw && !mirrorX) {
    const int sx0 = static_cast<int>(s.left + (int64_t{cx0} - d.left));
    for (int y = cy0; y < cy1; ++y) {
      const uint16_t* sp = src.row(srcRowFor(y)) + sx0;
      uint16_t* dp = dst.row(y) + cx0;
      if (!keyed) {
        std::memcpy(dp, sp, static_cast<size_t>(n) * 2);
      } else {
        for (int i = 0; i < n; ++i) {
          uint16_t p = sp[i];
          if (p < kLo || p > kHi) dp[i] = p;
        }
      }
    }
    return;
  }

  const bool doubleWidth = dw == 2 * sw && !mirrorX;
  std::vector<int> xmap;
  // The column mapping is the same for every row, so its divisions are done once per blit.
  // Mirrored doubling also comes through here, as doubleWidth excludes it.
  if (!doubleWidth) {
    xmap.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      int64_t u = ((int64_t{cx0} + i - d.left) * sw) / dw;
      xmap[static_cast<size_t>(i)] = static_cast<int>(mirrorX ? s.right - 1 - u : s.left + u);
    }
  }

  int prevSy = -1;
  uint16_t* prevRow = nullptr;
  for (int y = cy0; y < cy1; ++y) {
    int sy = srcRowFor(y);
    uint16_t* dp = dst.row(y) + cx0;
    // A vertical stretch repeats source rows, so the finished row above is copied. Keyed blits
    // cannot do this: their skipped pixels must keep what their own destination row held.
    if (!keyed && sy == prevSy && prevRow) {
      std::memcpy(dp, prevRow, static_cast<size_t>(n) * 2);
      continue;
    }
    const uint16_t* srow = src.row(sy);
    if (doubleWidth) {
      // Destination column x reads source column s.left + (x - d.left) / 2.
      // dw == 2 * sw, so the offset fits an int.
      int rel = static_cast<int>(int64_t{cx0} - d.left);
      const uint16_t* sp = srow + s.left;
      if (!keyed) {
        int i = 0;
        // An odd offset means clipping cut a pair in half. With rel = 3, column 0 takes the second
        // half of sp[1], and the pairs start at sp[2].
        if (rel & 1) dp[i++] = sp[rel >> 1];
        // From here (rel + i) is even: each source pixel fills two columns.
        const uint16_t* sq = sp + ((rel + i) >> 1);
        const int pairs = (n - i) / 2;
        uint16_t* dq = dp + i;
        int k = 0;
#ifdef __SSE2__
        for (; k + 8 <= pairs; k += 8) {
          __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sq + k));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dq + 2 * k), _mm_unpacklo_epi16(v, v));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dq + 2 * k + 8), _mm_unpackhi_epi16(v, v));
        }
#endif
        for (; k < pairs; ++k) {
          // The product holds the pixel in both halves, 0x1234 becoming 0x12341234, so byte order
          // does not matter. memcpy is used because dq need not be aligned for 32 bits.
          uint32_t twice = sq[k] * 0x10001u;
          std::memcpy(dq + 2 * k, &twice, 4);
        }
        i += 2 * pairs;
        // An odd column left over at the right edge gets the first half of the next pair.
        if (i < n) dp[i] = sq[pairs];
      } else {
        for (int i = 0; i < n; ++i) {
          uint16_t p = sp[(rel + i) >> 1];
          if (p < kLo || p > kHi) dp[i] = p;
        }
      }
    } else if (!keyed) {
      for (int i = 0; i < n; ++i) dp[i] = srow[xmap[static_cast<size_t>(i)]];
    } else {
      for (int i = 0; i < n; ++i) {
        uint16_t p = srow[xmap[static_cast<size_t>(i)]];
        if (p < kLo || p > kHi) dp[i] = p;
      }
    }
    prevSy = sy;
    prevRow = dp;
  }
}

void fillPage(Page& page, const Rect* rect, uint16_t colour) {
  Rect r = rect ? *rect : page.bounds();
  int x0 = std::max(r.left, 0), x1 = std::min(r.right, page.width);
  int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, page.height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) std::fill(page.row(y) + x0, page.row(y) + x1, colour);
}

namespace {

// One layout's darkening: channels at shifts rs, gs and 0, five bits each.
template <int rs, int gs>
void darkenRows(Page& page, int x0, int x1, int y0, int y1, const uint32_t (&dim)[32]) {
  // One-entry cache: a run of equal pixels is converted once.
  uint16_t lastIn = 0, lastOut = 0;
  // The cache starts with black giving black, which matches dim[0] for amounts of 0 and up.
  for (int y = y0; y < y1; ++y) {
    uint16_t* p = page.row(y);
    for (int x = x0; x < x1; ++x) {
      uint16_t v = p[x];
      if (v != lastIn) {
        lastIn = v;
        // In 5-6-5, 0xFFFF with amount 4 turns each channel from 31 into 27, which gives 0xDEDB.
        lastOut = static_cast<uint16_t>((dim[(v >> rs) & 0x1F] << rs) | (dim[(v >> gs) & 0x1F] << gs) |
                                        dim[v & 0x1F]);
      }
      p[x] = lastOut;
    }
  }
}

}  // namespace

void darkenPage(Page& page, int amount, const Rect* rect, bool is555) {
  Rect r = rect ? *rect : page.bounds();
  int x0 = std::max(r.left, 0), x1 = std::min(r.right, page.width);
  int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, page.height);
  if (x0 >= x1 || y0 >= y1) return;
  // Each channel becomes channel - amount when above amount, else 0.
  uint32_t dim[32];
  // With amount 10, channel 12 becomes 2 and channel 7 becomes 0. The table spares the pixel loop
  // this comparison.
  for (int c = 0; c < 32; ++c) dim[c] = c > amount ? static_cast<uint32_t>(int64_t{c} - amount) : 0;
  if (is555)
    darkenRows<10, 5>(page, x0, x1, y0, y1, dim);
  else
    darkenRows<11, 6>(page, x0, x1, y0, y1, dim);
}
