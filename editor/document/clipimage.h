// Terrain on the system clipboard: a rectangle of a page becomes a 32-bit
// picture and a picture from the clipboard becomes a new page, without any
// window system. Channels widen by bit replication and narrow by truncation,
// so a copied rectangle pastes back as the same 16-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/rect.h"

class GraphicsLayer;
struct Page;

// Largest picture a paste accepts (the largest level).
inline constexpr int kMaxPasteSide = 1500;

// A picture of 0xAARRGGBB pixels, rows top to bottom, no padding.
struct ClipPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// The part of the box with corners (x1, y1) and (x2, y2), in any order and
// with the larger corner exclusive, that lies inside a level of the size;
// none when nothing of it does.
std::optional<Rect> clipboardRect(int x1, int y1, int x2, int y2, int levelWidth, int levelHeight);

// A 16-bit pixel as an opaque 0xFFRRGGBB colour.
uint32_t widenPixel(uint16_t pixel, bool is555);

// The rectangle of the page (cut to the page) as an opaque picture.
ClipPicture pagePicture(const Page& page, const Rect& r, bool is555);

// Takes a free page of the layer, makes it the picture's size and fills it
// with the pixels' colours (alpha ignored) in the layer's pixel format.
// stride is the distance between rows in pixels. -1 when the picture is empty
// or larger than kMaxPasteSide, or no page is free.
int pictureToNewPage(GraphicsLayer& gfx, const uint32_t* pixels, int width, int height, size_t stride);
