/*
 * Builds a rectangle of the view row by row: at each pixel the sketch colour wins over the terrain
 * colour, and that over the background, with key pixels passed over. When the colour keys are
 * single values, a vector routine fills the front of the row and returns how far it got; the
 * scalar loop finishes the rest, or does the whole row when a key is a range.
 */
#include "editor/view/compose.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZAB_X86 1
#endif

namespace {

inline bool see(uint16_t p, uint16_t lo, uint16_t hi) { return p >= lo && p <= hi; }

#ifdef ZAB_X86
// Sixteen pixels at a time where the processor has AVX2; pages whose key is
// one colour. Returns the pixels done.
__attribute__((target("avx2"))) int rowAvx2(uint16_t* o, const uint16_t* t, const uint16_t* s, int n, uint16_t tk,
                                            uint16_t sk, uint16_t background) {
  const __m256i bg = _mm256_set1_epi16(static_cast<short>(background));
  const __m256i tkey = _mm256_set1_epi16(static_cast<short>(tk));
  const __m256i skey = _mm256_set1_epi16(static_cast<short>(sk));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i tv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
    // A matching pixel gives a mask with both bytes set, so the byte-wise blend takes whole
    // pixels.
    __m256i v = _mm256_blendv_epi8(tv, bg, _mm256_cmpeq_epi16(tv, tkey));
    if (s) {
      const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      v = _mm256_blendv_epi8(sv, v, _mm256_cmpeq_epi16(sv, skey));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), v);
  }
  return i;
}

// Eight pixels at a time (every x86-64 processor has SSE2).
int rowSse2(uint16_t* o, const uint16_t* t, const uint16_t* s, int n, uint16_t tk, uint16_t sk, uint16_t background) {
  const __m128i bg = _mm_set1_epi16(static_cast<short>(background));
  const __m128i tkey = _mm_set1_epi16(static_cast<short>(tk));
  const __m128i skey = _mm_set1_epi16(static_cast<short>(sk));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i tSee = _mm_cmpeq_epi16(tv, tkey);
    // SSE2 has no blend instruction, so the mask selects with and / andnot: background where the
    // key matched, terrain elsewhere.
    __m128i v = _mm_or_si128(_mm_and_si128(tSee, bg), _mm_andnot_si128(tSee, tv));
    if (s) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i sSee = _mm_cmpeq_epi16(sv, skey);
      v = _mm_or_si128(_mm_and_si128(sSee, v), _mm_andnot_si128(sSee, sv));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), v);
  }
  return i;
}
#endif

}  // namespace

void composeTerrain(Page& out, const Page& terrain, const Page* sketch, const Rect& rect, uint16_t background) {
  int x0 = std::max(rect.left, 0), y0 = std::max(rect.top, 0);
  int x1 = std::min({rect.right, out.width, terrain.width}), y1 = std::min({rect.bottom, out.height, terrain.height});
  if (sketch) {
    x1 = std::min(x1, sketch->width);
    y1 = std::min(y1, sketch->height);
  }
  if (x0 >= x1 || y0 >= y1) return;
  // A high key below the low one is raised to it, leaving a key of one colour.
  const uint16_t tLo = terrain.keyLow, tHi = std::max(terrain.keyLow, terrain.keyHigh);
  const uint16_t sLo = sketch ? sketch->keyLow : 0, sHi = sketch ? std::max(sketch->keyLow, sketch->keyHigh) : 0;
  const int n = x1 - x0;
#ifdef ZAB_X86
  static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
  for (int y = y0; y < y1; ++y) {
    uint16_t* o = out.row(y) + x0;
    const uint16_t* t = terrain.row(y) + x0;
    const uint16_t* s = sketch ? sketch->row(y) + x0 : nullptr;
    int i = 0;
#ifdef ZAB_X86
    // The vector code tests for equality only, so a key range goes to the loop below. With n = 45,
    // AVX2 does 32 pixels and leaves 13; SSE2 does 40 and leaves 5.
    if (tLo == tHi && (!s || sLo == sHi))
      i = avx2 ? rowAvx2(o, t, s, n, tLo, sLo, background) : rowSse2(o, t, s, n, tLo, sLo, background);
#endif
    for (; i < n; ++i) {
      uint16_t v = see(t[i], tLo, tHi) ? background : t[i];
      if (s && !see(s[i], sLo, sHi)) v = s[i];
      o[i] = v;
    }
  }
}
