#include "editor/view/compose.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

inline bool see(uint16_t p, uint16_t lo, uint16_t hi) { return p >= lo && p <= hi; }

}  // namespace

void composeTerrain(Page& out, const Page& terrain, const Page* sketch, const Rect& rect, uint16_t background) {
  int x0 = std::max(rect.left, 0), y0 = std::max(rect.top, 0);
  int x1 = std::min({rect.right, out.width, terrain.width}), y1 = std::min({rect.bottom, out.height, terrain.height});
  if (sketch) {
    x1 = std::min(x1, sketch->width);
    y1 = std::min(y1, sketch->height);
  }
  if (x0 >= x1 || y0 >= y1) return;
  const uint16_t tLo = terrain.keyLow, tHi = std::max(terrain.keyLow, terrain.keyHigh);
  const uint16_t sLo = sketch ? sketch->keyLow : 0, sHi = sketch ? std::max(sketch->keyLow, sketch->keyHigh) : 0;
  const int n = x1 - x0;
  for (int y = y0; y < y1; ++y) {
    uint16_t* o = out.row(y) + x0;
    const uint16_t* t = terrain.row(y) + x0;
    const uint16_t* s = sketch ? sketch->row(y) + x0 : nullptr;
    int i = 0;
#ifdef __SSE2__
    // Pages whose key is a single colour, eight pixels at a time.
    if (tLo == tHi && (!s || sLo == sHi)) {
      const __m128i bg = _mm_set1_epi16(static_cast<short>(background));
      const __m128i tk = _mm_set1_epi16(static_cast<short>(tLo));
      const __m128i sk = _mm_set1_epi16(static_cast<short>(sLo));
      for (; i + 8 <= n; i += 8) {
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i tSee = _mm_cmpeq_epi16(tv, tk);
        __m128i v = _mm_or_si128(_mm_and_si128(tSee, bg), _mm_andnot_si128(tSee, tv));
        if (s) {
          const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
          const __m128i sSee = _mm_cmpeq_epi16(sv, sk);
          v = _mm_or_si128(_mm_and_si128(sSee, v), _mm_andnot_si128(sSee, sv));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), v);
      }
    }
#endif
    for (; i < n; ++i) {
      uint16_t v = see(t[i], tLo, tHi) ? background : t[i];
      if (s && !see(s[i], sLo, sHi)) v = s[i];
      o[i] = v;
    }
  }
}
