#include "common/zlibx.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>
#include <utility>

namespace {

// Inflates the whole stream into the room that room(produced) gives (a
// pointer and a size, non-empty while produced < expectedSize) and checks
// that it ends after exactly expectedSize bytes.
template <typename Room>
bool inflateExact(z_stream& zs, const uint8_t* src, size_t srcSize, size_t expectedSize, Room room) {
  size_t fed = 0;
  size_t produced = 0;
  Bytef scratch = 0;
  for (;;) {
    if (zs.avail_in == 0 && fed < srcSize) {
      size_t chunk = std::min<size_t>(srcSize - fed, UINT_MAX);
      zs.next_in = const_cast<Bytef*>(src + fed);
      zs.avail_in = static_cast<uInt>(chunk);
      fed += chunk;
    }
    bool full = produced == expectedSize;
    if (full) {
      // Room for one byte more shows a stream longer than expected.
      zs.next_out = &scratch;
      zs.avail_out = 1;
    } else {
      auto [at, size] = room(produced);
      zs.next_out = at;
      zs.avail_out = static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
    }
    uInt before = zs.avail_out;
    int rc = inflate(&zs, Z_NO_FLUSH);
    size_t got = before - zs.avail_out;
    if (full && got > 0) return false;
    produced += got;
    if (rc == Z_STREAM_END) return produced == expectedSize;
    if (rc == Z_OK) continue;
    // No progress: the input ended before the stream did, or the data is bad.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0 && !full) continue;
    return false;
  }
}

// inflateExact with its stream set up and ended around it.
template <typename Room>
bool inflateWhole(const uint8_t* src, size_t srcSize, size_t expectedSize, Room room) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  bool good = false;
  try {
    good = inflateExact(zs, src, srcSize, expectedSize, room);
  } catch (const std::bad_alloc&) {
    good = false;
  }
  inflateEnd(&zs);
  return good;
}

}  // namespace

bool zInflateExact(const uint8_t* src, size_t srcSize, size_t expectedSize, std::vector<uint8_t>& out) {
  out.clear();
  if (!src && srcSize) return false;
  // out grows only as far as the stream really produces: a record that
  // claims a large size but holds little costs little memory.
  bool good = inflateWhole(src, srcSize, expectedSize, [&out, expectedSize](size_t produced) {
    if (produced == out.size())
      out.resize(std::min(expectedSize, std::max<size_t>(out.size() * 2, size_t{1} << 16)));
    return std::pair<Bytef*, size_t>(out.data() + produced, out.size() - produced);
  });
  if (!good) {
    out.clear();
    out.shrink_to_fit();
  }
  return good;
}

bool zCompress(const uint8_t* src, size_t srcSize, std::vector<uint8_t>& out, int level) {
  if (srcSize > std::numeric_limits<uLong>::max()) return false;
  uLong bound = compressBound(static_cast<uLong>(srcSize));
  out.resize(bound);
  uLongf destLen = bound;
  int rc = compress2(out.data(), &destLen, src, static_cast<uLong>(srcSize), level);
  if (rc != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(destLen);
  return true;
}

bool zInflateExactInto(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize) {
  if ((!src && srcSize) || (!dst && dstSize)) return false;
  return inflateWhole(src, srcSize, dstSize, [dst, dstSize](size_t produced) {
    return std::pair<Bytef*, size_t>(dst + produced, dstSize - produced);
  });
}

uint64_t zCompressBound(uint64_t srcSize) {
  if (srcSize > std::numeric_limits<uLong>::max() / 2) return std::numeric_limits<uint64_t>::max();
  return compressBound(static_cast<uLong>(srcSize));
}

uint32_t zCrc32(uint32_t crc, const uint8_t* data, size_t size) {
  uLong c = crc;
  while (size > 0) {
    uInt n = static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
    c = crc32(c, data, n);
    data += n;
    size -= n;
  }
  return static_cast<uint32_t>(c);
}
