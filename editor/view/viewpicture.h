// The picture of the level view window's client area: what the screen shows
// of the view, in the pages' 16-bit layout. Pages are drawn into it magnified
// by a whole factor; the window presents it as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "common/page.h"
#include "common/rect.h"

class ViewPicture {
 public:
  // Resizes the picture; its pixels are undefined until drawn.
  void resize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of width pixels.
  const uint16_t* pixels() const { return pixels_.data(); }
  uint16_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Draws srcRect of the page with each pixel as a zoom x zoom square, the
  // top-left corner at (x, y), clipped to the picture. A source rectangle
  // outside the page draws nothing.
  void drawZoomed(const Page& page, const Rect& srcRect, int zoom, int x, int y);
  // Fills a rectangle (clipped).
  void fill(const Rect& rect, uint16_t colour);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint16_t> pixels_;
};
