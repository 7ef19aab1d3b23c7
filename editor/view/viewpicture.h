// The picture of the level view window's client area (what the screen shows
// of the view), 32 bits a pixel: pages are drawn into it magnified by a whole
// factor, converted from their 16-bit layout through a table.
#pragma once

#include <cstdint>
#include <vector>

#include "common/page.h"
#include "common/rect.h"

class ViewPicture {
 public:
  ViewPicture();

  // Resizes the picture; its pixels are undefined until drawn.
  void resize(int width, int height);
  // The 16-bit layout of the pages drawn: 5-5-5 or 5-6-5.
  void setFormat555(bool on);

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of width pixels, 0xFFRRGGBB.
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Draws srcRect of the page with each pixel as a zoom x zoom square, the
  // top-left corner at (x, y), clipped to the picture. A source rectangle
  // outside the page draws nothing.
  void drawZoomed(const Page& page, const Rect& srcRect, int zoom, int x, int y);
  // Fills a rectangle (clipped) with a 16-bit pixel's colour.
  void fill(const Rect& rect, uint16_t colour);
  // The 32-bit colour of a 16-bit pixel.
  uint32_t colour(uint16_t pixel) const { return lut_[pixel]; }

 private:
  int width_ = 0, height_ = 0;
  bool is555_ = false;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> lut_;
};
