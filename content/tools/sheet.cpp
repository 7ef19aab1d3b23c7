/*
 * Packs sprites left to right in rows on a key-coloured sheet, and finds them again by scanning
 * the pixels. The builder records positions as sprites are added and paints them only in build(),
 * so verifySheet can compare the recorded rectangles with those detectSprites reads back. Both
 * sides depend on the one-pixel key gaps and on rows being scanned in placement order.
 */
#include "sheet.h"

#include <algorithm>
#include <cstdio>

int SheetBuilder::add(const Image& s) {
  // A sprite whose top row or left column holds the key colour would split.
  if (rowX_ + s.w + 1 > maxWidth_ && rowX_ > 1) newRow();
  Image img = s;
  for (auto& p : img.px)
    if (p == kKey) p = empty_;
  placed_.push_back({img, rowX_, rowY_});
  rects_.push_back({rowX_, rowY_, rowX_ + s.w, rowY_ + s.h});
  // The extra pixel is the key gap: a sprite 10 wide at x = 1 ends at 11, and the next starts at
  // 12.
  rowX_ += s.w + 1;
  rowH_ = std::max(rowH_, s.h);
  width_ = std::max(width_, rowX_);
  return count() - 1;
}

void SheetBuilder::newRow() {
  // An empty row is left as it is, so repeated calls add no blank space.
  if (rowX_ == 1) return;
  rowY_ += rowH_ + 1;
  rowX_ = 1;
  rowH_ = 0;
}

Image SheetBuilder::build() const {
  int height = rowY_ + rowH_ + 1;
  Image sheet(std::max(width_, 2), std::max(height, 2), kKey);
  for (const auto& p : placed_) sheet.blit(p.img, p.x, p.y);
  return sheet;
}

std::vector<SpriteRect> detectSprites(const Image& sheet) {
  Image work = sheet;
  const Rgb key = work.at(0, 0);
  std::vector<SpriteRect> out;
  for (int y = 0; y < work.h; ++y)
    for (int x = 0; x < work.w; ++x) {
      if (work.at(x, y) == key) continue;
      int right = x;
      while (right < work.w && !(work.at(right, y) == key)) ++right;
      int bottom = y;
      while (bottom < work.h && !(work.at(x, bottom) == key)) ++bottom;
      out.push_back({x, y, right, bottom});
      // Erasing the rectangle keeps its lower rows from being reported as new sprites when the
      // scan reaches them.
      work.fill(x, y, right - x, bottom - y, key);
      x = right;  // the loop's ++x continues at right + 1
    }
  return out;
}

bool verifySheet(const std::string& name, const Image& sheet, const std::vector<SpriteRect>& expected) {
  auto found = detectSprites(sheet);
  bool ok = found.size() == expected.size();
  for (size_t i = 0; ok && i < found.size(); ++i) {
    const auto &a = found[i], &b = expected[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) {
      std::fprintf(stderr, "%s: sprite %zu detected at (%d,%d)-(%d,%d), placed at (%d,%d)-(%d,%d)\n",
                   name.c_str(), i, a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom);
      ok = false;
    }
  }
  if (found.size() != expected.size())
    std::fprintf(stderr, "%s: %zu sprites detected, %zu placed\n", name.c_str(), found.size(), expected.size());
  return ok;
}
