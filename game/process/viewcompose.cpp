/*
 * Fills and copies rows of 16-bit pixels for the play frame. Both copies test their rectangles
 * before the first write, so a false answer leaves the destination as it was and the caller can
 * still draw another way.
 */
#include "game/process/viewcompose.h"

#include <algorithm>
#include <cstring>

#include "common/pagerows.h"

namespace viewcompose {

namespace {

// Eight pixels at a time through vector types, which compile to SIMD code
// even where the optimiser does not vectorise loops by itself.
using V8 = uint16_t __attribute__((vector_size(16)));
constexpr int kLanes = 8;

// Going through memcpy lets the pointer have any alignment, as a rectangle may start at any pixel.
inline V8 load(const uint16_t* p) {
  V8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(uint16_t* p, V8 v) { std::memcpy(p, &v, sizeof v); }

bool inside(const Rect& r, const Page& p) {
  return !r.empty() && r.left >= 0 && r.top >= 0 && r.right <= p.width && r.bottom <= p.height;
}

}  // namespace

void fill(Page& page, uint16_t colour) {
  if (page.width <= 0 || page.height <= 0) return;
  uint16_t* first = page.row(0);
  std::fill(first, first + page.width, colour);
  for (int y = 1; y < page.height; ++y) std::memcpy(page.row(y), first, static_cast<size_t>(page.width) * 2);
}

bool copyKeyed(Page& dst, const Rect& d, const Page& src, const Rect& s) {
  if (&dst == &src || !inside(d, dst) || !inside(s, src) || d.width() != s.width() || d.height() != s.height())
    return false;
  // A keyHigh below keyLow is raised to it, which leaves a range of the one colour keyLow.
  const uint16_t lo = src.keyLow, hi = std::max(src.keyLow, src.keyHigh);
  const pagerows::Rows rows{dst.row(d.top) + d.left, dst.width, src.row(s.top) + s.left, src.width, s.width(), s.height()};
  pagerows::blit(rows, pagerows::Mode::Keyed, lo, hi);
  return true;
}

bool copyDoubled(Page& dst, const Rect& d, const Page& src, const Rect& s) {
  if (&dst == &src || !inside(d, dst) || !inside(s, src) || d.width() != 2 * s.width() ||
      d.height() != 2 * s.height())
    return false;
  const int n = s.width();
  for (int y = 0; y < s.height(); ++y) {
    const uint16_t* sp = src.row(s.top + y) + s.left;
    uint16_t* dp = dst.row(d.top + 2 * y) + d.left;
    int i = 0;
    // Each round turns eight pixels into sixteen; with a width of 20, two rounds cover 16 pixels
    // and the loop after them the last 4.
    for (; i + kLanes <= n; i += kLanes) {
      const V8 v = load(sp + i);
      store(dp + 2 * i, __builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3));
      store(dp + 2 * i + kLanes, __builtin_shufflevector(v, v, 4, 4, 5, 5, 6, 6, 7, 7));
    }
    for (; i < n; ++i) dp[2 * i] = dp[2 * i + 1] = sp[i];
    // The row below is the same, so the doubled row is copied, not worked out again.
    std::memcpy(dst.row(d.top + 2 * y + 1) + d.left, dp, static_cast<size_t>(d.width()) * 2);
  }
  return true;
}

}  // namespace viewcompose
