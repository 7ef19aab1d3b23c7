/*
 * Judges the zlib wrappers against zlib itself. Seeded data is packed with zCompress, the stream
 * is cut, altered or extended, and both zInflateExact and zInflateExactInto must reach the same
 * verdict as uncompress for right and wrong sizes. The remaining tests cover empty and garbage
 * input, oversized claims, checksums fed in pieces and the compressed-size bound.
 */
#include "common/zlibx.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "common/rng.h"

namespace {

// The same n and seed give the same bytes. Outside the random bytes the value is i / 37, which
// wraps to 0 at i = 9472.
std::vector<uint8_t> sample(size_t n, int seed) {
  Rng15 rng;
  rng.seed(static_cast<uint32_t>(seed));
  std::vector<uint8_t> v(n);
  // Compressible: short repeats of a few values.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((rng.next() % 7 == 0) ? rng.next() : i / 37);
  return v;
}

// zlib's own one-shot call as the judge: success exactly when the whole
// stream inflates to the expected size (given one byte of room more).
bool uncompressExact(const std::vector<uint8_t>& src, size_t expected, std::vector<uint8_t>& out) {
  // The spare byte exposes a longer stream: 100 bytes against an expected 99 fill the room of 100,
  // so len is 100 and the result is false.
  out.assign(expected + 1, 0);
  uLongf len = static_cast<uLongf>(expected + 1);
  int rc = uncompress(out.data(), &len, src.data(), static_cast<uLong>(src.size()));
  out.resize(expected);
  return rc == Z_OK && len == expected;
}

TEST(ZInflateExact, AgreesWithUncompress) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{100}, size_t{70000}, size_t{300000}}) {
    std::vector<uint8_t> data = sample(n, static_cast<int>(n)), packed;
    ASSERT_TRUE(zCompress(data.data(), data.size(), packed));
    std::vector<uint8_t> withTail = packed;
    withTail.insert(withTail.end(), {1, 2, 3});
    // Even an empty zlib stream has 8 bytes, so this drops the four-byte Adler-32 trailer: the
    // data is whole but the stream never ends.
    std::vector<uint8_t> cut(packed.begin(), packed.end() - (packed.size() > 4 ? 4 : 1));
    std::vector<uint8_t> flipped = packed;
    flipped[flipped.size() / 2] ^= 0x55;

    for (const auto* src : {&packed, &withTail, &cut, &flipped})
      for (size_t expected : {n, n + 1, n > 0 ? n - 1 : 0, size_t{0}}) {
        std::vector<uint8_t> got, want;
        bool ok = zInflateExact(src->data(), src->size(), expected, got);
        EXPECT_EQ(ok, uncompressExact(*src, expected, want)) << n << " expected " << expected;
        if (ok) {
          EXPECT_EQ(got, want);
          EXPECT_EQ(got, data);
        } else {
          EXPECT_TRUE(got.empty());
        }
        // The same judgement when the caller gives the buffer.
        std::vector<uint8_t> into(expected, 0xEE);
        EXPECT_EQ(zInflateExactInto(src->data(), src->size(), into.data(), expected), ok)
            << n << " expected " << expected << " into a buffer";
        if (ok) {
          EXPECT_EQ(into, data);
        }
      }
  }
}

TEST(ZInflateExact, RefusesEmptyAndGarbageInput) {
  // Starts non-empty so that the check below shows a failed call clears it.
  std::vector<uint8_t> out{1};
  EXPECT_FALSE(zInflateExact(nullptr, 0, 0, out));
  EXPECT_TRUE(out.empty());
  std::vector<uint8_t> junk(64, 0xAB);
  EXPECT_FALSE(zInflateExact(junk.data(), junk.size(), 10, out));
}

// A stated size far above the real one must not cost that much memory; the
// call simply fails once the stream ends short.
TEST(ZInflateExact, ClaimedSizeIsNotAllocatedUpFront) {
  std::vector<uint8_t> data(10, 1), packed, out;
  ASSERT_TRUE(zCompress(data.data(), data.size(), packed));
  EXPECT_FALSE(zInflateExact(packed.data(), packed.size(), size_t{1} << 40, out));
  EXPECT_TRUE(out.empty());
}

TEST(ZCrc32, MatchesTheStandardCheckValueAndContinues) {
  const std::string text = "123456789";
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  EXPECT_EQ(zCrc32(0, p, text.size()), 0xCBF43926u);
  // The checksum of "1234" is the start value for "56789", so splitting the input must not change
  // the result.
  EXPECT_EQ(zCrc32(zCrc32(0, p, 4), p + 4, text.size() - 4), 0xCBF43926u);
  EXPECT_EQ(zCrc32(0, nullptr, 0), 0u);
}

TEST(ZCompressBound, HoldsWhatCompressWrites) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{5000}}) {
    Rng15 rng;
    rng.seed(static_cast<uint32_t>(n + 1));
    std::vector<uint8_t> noise(n), packed;
    for (uint8_t& b : noise) b = static_cast<uint8_t>(rng.next());
    ASSERT_TRUE(zCompress(noise.data(), noise.size(), packed));
    EXPECT_LE(packed.size(), zCompressBound(n)) << n;
  }
  // The largest size leaves no room for overhead, so the bound stays at the maximum instead of
  // wrapping to a small number.
  EXPECT_EQ(zCompressBound(~uint64_t{0}), ~uint64_t{0});
}

}  // namespace
