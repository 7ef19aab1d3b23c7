// PNG pictures of 16-bit pages: 8-bit RGB, rows unfiltered, one zlib stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/page.h"

// A 16-bit pixel as 8-bit red, green and blue, each channel widened by
// repeating its top bits (so 0x1F becomes 0xFF and 0 stays 0).
struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};
Rgb8 expandPixel(uint16_t pixel, bool is555);

// The PNG bytes of the page; false for an empty page or when compression fails.
bool encodePng(const Page& page, bool is555, std::vector<uint8_t>& out);
// Writes the page as a PNG file, replacing the file only when all was written.
bool writePng(const std::string& path, const Page& page, bool is555);
