#include "common/zlibx.h"

#include <zlib.h>

#include <limits>

bool zInflateExact(const uint8_t* src, size_t srcSize, size_t expectedSize, std::vector<uint8_t>& out) {
  if (srcSize > std::numeric_limits<uLong>::max() || expectedSize > std::numeric_limits<uLong>::max())
    return false;
  out.assign(expectedSize, 0);
  uLongf destLen = static_cast<uLongf>(expectedSize);
  // uncompress refuses a null destination even for an empty result.
  Bytef one = 0;
  Bytef* dst = expectedSize ? out.data() : &one;
  int rc = uncompress(dst, &destLen, src, static_cast<uLong>(srcSize));
  if (rc != Z_OK || destLen != expectedSize) {
    out.clear();
    return false;
  }
  return true;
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
