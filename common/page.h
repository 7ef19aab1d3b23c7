// 16-bit software pages and the operations on them: blit (nearest stretch,
// mirrors, colour-key range), fill and darkening, all clipped to the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/rect.h"

struct Page {
  Page() = default;
  Page(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}

  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // row-major, pitch == width
  // Source colour key: pixels in keyLow..keyHigh are skipped by transparent blits.
  uint16_t keyLow = 0;
  uint16_t keyHigh = 0;

  uint16_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint16_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void set(int x, int y, uint16_t c) { pixels[static_cast<size_t>(y) * width + x] = c; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rect bounds() const { return {0, 0, width, height}; }
};

enum : int {
  BLIT_MIRROR_LR = 1,
  BLIT_MIRROR_UD = 2,
  BLIT_TRANSPARENT = 4,
};

// Copies srcRect of src (whole page when null) to dstRect of dst (whole page
// when null), stretching by nearest neighbour when the sizes differ. Nothing is
// drawn when a rectangle is empty or inverted, or the source rectangle does not
// lie inside the source page. The destination is clipped to its page.
void blitPage(Page& dst, const Rect* dstRect, const Page& src, const Rect* srcRect, int flags);

// Fills the rectangle (whole page when null), clipped to the page.
void fillPage(Page& page, const Rect* rect, uint16_t colour);

// Lowers each 5-bit channel by amount (not below 0). In 5-6-5 the upper five
// bits of green are used and its lowest bit is written as 0.
void darkenPage(Page& page, int amount, const Rect* rect, bool is555);

// Colour helpers of both pixel layouts.
inline uint16_t rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xFF) >> 3));
}
inline uint16_t rgb555(int r, int g, int b) {
  return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xFF) >> 3));
}
inline uint16_t convert565to555(uint16_t c) {
  return static_cast<uint16_t>(((c & 0xF800) >> 1) | ((c & 0x07C0) >> 1) | (c & 0x001F));
}
