// Sprite sheets: sprites laid out in rows on the key colour, numbered in the
// order the game's sprite detection finds them. Every sprite is a full
// rectangle; its empty pixels are the sheet's "empty" colour (black for style
// sheets, white for the animated full-screen images).
#pragma once

#include <string>
#include <vector>

#include "image.h"

struct SpriteRect {
  int left, top, right, bottom;  // right, bottom exclusive
};

class SheetBuilder {
 public:
  SheetBuilder(int maxWidth, Rgb empty = kBlack) : maxWidth_(maxWidth), empty_(empty) {}

  // Appends a sprite, starting a new row when it does not fit; returns its index.
  int add(const Image& sprite);
  // Ends the current row so the next sprite starts a new one.
  void newRow();
  int count() const { return static_cast<int>(rects_.size()); }
  const std::vector<SpriteRect>& rects() const { return rects_; }
  Image build() const;

 private:
  struct Placed {
    Image img;
    int x, y;
  };
  int maxWidth_;
  Rgb empty_;
  std::vector<Placed> placed_;
  std::vector<SpriteRect> rects_;
  int rowX_ = 1, rowY_ = 1, rowH_ = 0, width_ = 0;
};

// The scan the game and the compiler run on a sheet (key = pixel (0, 0)).
std::vector<SpriteRect> detectSprites(const Image& sheet);

// Checks that detection finds exactly the sprites the builder placed; on a
// mismatch prints what differs under the given name and returns false.
bool verifySheet(const std::string& name, const Image& sheet, const std::vector<SpriteRect>& expected);
