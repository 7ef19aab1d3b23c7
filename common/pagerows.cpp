#include "common/pagerows.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pagerows {

namespace {

// Vector types of eight and sixteen pixels. The kernels below are written
// once for both; the wide form is only used inside a function compiled for
// AVX2, into which everything is inlined.
using V8 = uint16_t __attribute__((vector_size(16)));
using V16 = uint16_t __attribute__((vector_size(32)));

#define ZAB_KERNEL inline __attribute__((always_inline))

template <typename V>
constexpr int lanesOf = sizeof(V) / sizeof(uint16_t);

template <typename V>
ZAB_KERNEL V load(const uint16_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename V>
ZAB_KERNEL void store(uint16_t* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}
template <typename V>
ZAB_KERNEL V splat(uint16_t c) {
  V v;
  for (int i = 0; i < lanesOf<V>; ++i) v[i] = c;
  return v;
}

// The lanes in reverse order.
ZAB_KERNEL V8 reversed(const V8& v) {
#ifdef __SSE2__
  // Three shuffles; the generic shuffle on plain SSE2 goes lane by lane
  // through general registers.
  __m128i x;
  std::memcpy(&x, &v, sizeof x);
  x = _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0x1B), 0x1B), 0x4E);
  V8 r;
  std::memcpy(&r, &x, sizeof r);
  return r;
#else
  return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
#endif
}
ZAB_KERNEL V16 reversed(const V16& v) {
  return __builtin_shufflevector(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// A key range: the lanes with low <= p <= high stay the destination's.
template <typename V>
struct RangeKey {
  RangeKey(uint16_t low, uint16_t high)
      : low(low), span(static_cast<uint16_t>(high - low)), lows(splat<V>(low)), spans(splat<V>(span)) {}
  bool skips(uint16_t p) const { return static_cast<uint16_t>(p - low) <= span; }
  ZAB_KERNEL V over(const V& src, const V& dst) const {
    const V keep = (V)(src - lows <= spans);
    return (src & ~keep) | (dst & keep);
  }
  uint16_t low, span;
  V lows, spans;
};

// The usual key, black alone: the source ORed with the destination where the
// source is 0.
template <typename V>
struct BlackKey {
  bool skips(uint16_t p) const { return p == 0; }
  ZAB_KERNEL V over(const V& src, const V& dst) const { return src | (dst & (V)(src == splat<V>(0))); }
};

// The source pixels for destination pixels i .. i + lanes - 1 of a row of n.
template <typename V, bool kReversed>
ZAB_KERNEL V source(const uint16_t* s, int i, int n) {
  if constexpr (kReversed)
    return reversed(load<V>(s + n - lanesOf<V> - i));
  else
    return load<V>(s + i);
}

template <bool kReversed>
ZAB_KERNEL uint16_t sourcePixel(const uint16_t* s, int i, int n) {
  return kReversed ? s[n - 1 - i] : s[i];
}

// One row. A row that is no whole number of vectors ends with one vector laid
// over the last pixels, computed before anything of the row is stored.
template <typename V, bool kReversed, typename K>
ZAB_KERNEL void keyedRow(uint16_t* d, const uint16_t* s, int n, const K& k) {
  constexpr int L = lanesOf<V>;
  const bool ragged = n % L != 0;
  V last{};
  if (ragged) last = k.over(source<V, kReversed>(s, n - L, n), load<V>(d + n - L));
  int i = 0;
  for (; i + L <= n; i += L) store(d + i, k.over(source<V, kReversed>(s, i, n), load<V>(d + i)));
  if (ragged) store(d + n - L, last);
}

template <typename V>
ZAB_KERNEL void reversedRow(uint16_t* d, const uint16_t* s, int n) {
  constexpr int L = lanesOf<V>;
  int i = 0;
  for (; i + L <= n; i += L) store(d + i, source<V, true>(s, i, n));
  if (i < n) store(d + n - L, source<V, true>(s, n - L, n));
}

template <bool kReversed, typename K>
ZAB_KERNEL void scalarRow(uint16_t* d, const uint16_t* s, int n, const K& k) {
  for (int i = 0; i < n; ++i) {
    const uint16_t p = sourcePixel<kReversed>(s, i, n);
    if (!k.skips(p)) d[i] = p;
  }
}

// Every row with vectors of V, rows narrower than V with eight lanes, rows
// narrower than eight pixel by pixel.
template <typename V, template <typename> class Key, bool kReversed>
ZAB_KERNEL void keyedRows(const Rows& r, uint16_t keyLow, uint16_t keyHigh) {
  const Key<V> wide(keyLow, keyHigh);
  const Key<V8> narrow(keyLow, keyHigh);
  uint16_t* d = r.dst;
  const uint16_t* s = r.src;
  const int n = r.width;
  for (int y = 0; y < r.height; ++y, d += r.dstPitch, s += r.srcPitch) {
    if (n >= lanesOf<V>)
      keyedRow<V, kReversed>(d, s, n, wide);
    else if (n >= 8)
      keyedRow<V8, kReversed>(d, s, n, narrow);
    else
      scalarRow<kReversed>(d, s, n, narrow);
  }
}

template <typename V>
ZAB_KERNEL void reversedRows(const Rows& r) {
  uint16_t* d = r.dst;
  const uint16_t* s = r.src;
  const int n = r.width;
  for (int y = 0; y < r.height; ++y, d += r.dstPitch, s += r.srcPitch) {
    if (n >= lanesOf<V>) {
      reversedRow<V>(d, s, n);
    } else if (n >= 8) {
      reversedRow<V8>(d, s, n);
    } else {
      for (int i = 0; i < n; ++i) d[i] = s[n - 1 - i];
    }
  }
}

// Black-key forms of the constructors the row loops call.
template <typename V>
struct Black : BlackKey<V> {
  Black(uint16_t, uint16_t) {}
};

template <typename V>
ZAB_KERNEL void blitWith(const Rows& r, Mode mode, uint16_t keyLow, uint16_t keyHigh) {
  const bool black = keyHigh == 0;
  switch (mode) {
    case Mode::Copy:
      break;
    case Mode::Reversed:
      reversedRows<V>(r);
      break;
    case Mode::Keyed:
      black ? keyedRows<V, Black, false>(r, keyLow, keyHigh) : keyedRows<V, RangeKey, false>(r, keyLow, keyHigh);
      break;
    case Mode::KeyedReversed:
      black ? keyedRows<V, Black, true>(r, keyLow, keyHigh) : keyedRows<V, RangeKey, true>(r, keyLow, keyHigh);
      break;
  }
}

void blitNarrow(const Rows& r, Mode mode, uint16_t keyLow, uint16_t keyHigh) {
  blitWith<V8>(r, mode, keyLow, keyHigh);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void blitWide(const Rows& r, Mode mode, uint16_t keyLow, uint16_t keyHigh) {
  blitWith<V16>(r, mode, keyLow, keyHigh);
}

bool wideAllowed = true;

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && wideAllowed;
}
#endif

}  // namespace

void allowWideVectors(bool on) {
#if defined(__x86_64__) || defined(__i386__)
  wideAllowed = on;
#else
  (void)on;
#endif
}

void blit(const Rows& r, Mode mode, uint16_t keyLow, uint16_t keyHigh) {
  if (mode == Mode::Copy) {
    uint16_t* d = r.dst;
    const uint16_t* s = r.src;
    for (int y = 0; y < r.height; ++y, d += r.dstPitch, s += r.srcPitch)
      std::memcpy(d, s, static_cast<size_t>(r.width) * 2);
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  if (hasAvx2()) {
    blitWide(r, mode, keyLow, keyHigh);
    return;
  }
#endif
  blitNarrow(r, mode, keyLow, keyHigh);
}

}  // namespace pagerows
