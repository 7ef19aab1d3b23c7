// Test-side writers of compressed image records: a whole-page encoder that
// chooses run lists or literal spans row by row, and builders for hand-made
// (also malformed) run data.
#pragma once

#include <cstdint>
#include <vector>

#include "common/bytes.h"
#include "common/page.h"
#include "common/zlibx.h"

namespace testimg {

inline uint16_t to565(uint16_t c555) {
  return static_cast<uint16_t>(((c555 & 0x7FE0) << 1) | (c555 & 0x001F));
}

// Run records of a whole page. key is compared in the page's own format;
// colours are written as 5-6-5 (converted when the page is 5-5-5).
inline std::vector<uint8_t> encodeRuns(const Page& page, uint16_t key, bool is555) {
  ByteWriter w;
  auto out = [&](uint16_t c) { w.u16(is555 ? to565(c) : c); };
  for (int y = 0; y < page.height; ++y) {
    const uint16_t* row = page.row(y);
    int x0 = -1, x1 = -1;
    for (int x = 0; x < page.width; ++x)
      if (row[x] != key) {
        if (x0 < 0) x0 = x;
        x1 = x;
      }
    if (x0 < 0) continue;
    int changes = 0;
    for (int x = x0 + 1; x <= x1; ++x) changes += row[x] != row[x - 1];
    if (4 + 3 * changes < 2 * (x1 - x0 + 1)) {
      w.u8(1);
      w.u16(static_cast<uint16_t>(y));
      w.u16(static_cast<uint16_t>(x0));
      for (int x = x0; x <= x1;) {
        int n = 1;
        while (x + n <= x1 && row[x + n] == row[x] && n < 250) ++n;
        w.u8(static_cast<uint8_t>(n));
        out(row[x]);
        x += n;
      }
      w.u8(0);
    } else {
      w.u8(2);
      w.u16(static_cast<uint16_t>(y));
      w.u16(static_cast<uint16_t>(x0));
      w.u16(static_cast<uint16_t>(x1));
      for (int x = x0; x <= x1; ++x) out(row[x]);
    }
  }
  w.u8(0);
  return w.data();
}

struct RecordOptions {
  int version = 1;
  // Overrides of the length fields (-1: the true values).
  int64_t compressed = -1;
  int64_t uncompressed = -1;
};

// A whole record: header, then the compressed run data.
inline std::vector<uint8_t> record(int width, int height, uint16_t background565,
                                   const std::vector<uint8_t>& runs, RecordOptions o = {}) {
  std::vector<uint8_t> packed;
  zCompress(runs.data(), runs.size(), packed, 9);
  ByteWriter w;
  w.u8(static_cast<uint8_t>(o.version));
  w.u16(static_cast<uint16_t>(width));
  w.u16(static_cast<uint16_t>(height));
  w.u16(background565);
  w.u32(static_cast<uint32_t>(o.compressed >= 0 ? o.compressed : static_cast<int64_t>(packed.size())));
  w.u32(static_cast<uint32_t>(o.uncompressed >= 0 ? o.uncompressed : static_cast<int64_t>(runs.size())));
  w.bytes(packed.data(), packed.size());
  return w.data();
}

inline std::vector<uint8_t> encodePage(const Page& page, uint16_t key, bool is555 = false) {
  return record(page.width, page.height, is555 ? to565(key) : key, encodeRuns(page, key, is555));
}

// Builders of single run records.
struct Runs {
  ByteWriter w;
  // Type 1: runs of (count, colour); a trailing 0 count ends the record.
  Runs& list(int y, int x, const std::vector<std::pair<int, uint16_t>>& runs, bool terminate = true) {
    w.u8(1);
    w.u16(static_cast<uint16_t>(y));
    w.u16(static_cast<uint16_t>(x));
    for (auto [n, c] : runs) {
      w.u8(static_cast<uint8_t>(n));
      w.u16(c);
    }
    if (terminate) w.u8(0);
    return *this;
  }
  // Type 2: colours of x0..x1 (as many as given).
  Runs& span(int y, int x0, int x1, const std::vector<uint16_t>& colours) {
    w.u8(2);
    w.u16(static_cast<uint16_t>(y));
    w.u16(static_cast<uint16_t>(x0));
    w.u16(static_cast<uint16_t>(x1));
    for (uint16_t c : colours) w.u16(c);
    return *this;
  }
  Runs& byte(uint8_t b) {
    w.u8(b);
    return *this;
  }
  Runs& end() { return byte(0); }
  std::vector<uint8_t> bytes() const { return w.data(); }
};

}  // namespace testimg
