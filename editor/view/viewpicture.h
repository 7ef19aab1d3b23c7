// The picture of the level view window's client area: what the screen shows
// of the view, in the pages' 16-bit layout. Pages are drawn into it magnified
// by a whole factor; the window presents it as it is.
#pragma once

#include <cstdint>

#include "common/page.h"
#include "common/rect.h"

class ViewPicture {
 public:
  // Resizes the picture; its pixels are undefined until drawn.
  void resize(int width, int height);

  int width() const { return page_.width; }
  int height() const { return page_.height; }
  // The picture as a page (the screen's page 0).
  const Page& page() const { return page_; }
  const uint16_t* pixels() const { return page_.pixels.data(); }
  uint16_t at(int x, int y) const { return page_.at(x, y); }

  // Draws srcRect of the page with each pixel as a zoom x zoom square, the
  // top-left corner at (x, y), clipped to the picture. A source rectangle
  // outside the page draws nothing.
  void drawZoomed(const Page& page, const Rect& srcRect, int zoom, int x, int y);
  // Fills a rectangle (clipped).
  void fill(const Rect& rect, uint16_t colour);

 private:
  Page page_;
};
