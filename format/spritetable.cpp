/*
 * Gets the sprite rectangles of a sheet, either from a stored table or by scanning the pixels, and
 * writes the scanned ones as a table. The scan erases what it finds, so a page can be scanned only
 * once.
 */
#include "format/spritetable.h"

#include <algorithm>

bool readSpriteTable(InStream& in, int sheetWidth, int sheetHeight, std::vector<SpriteRect>& rects) {
  rects.clear();
  uint8_t version = in.u8();
  uint16_t count = in.u16();
  if (!in.ok() || version != 1 || count == 0) return false;
  // Each entry takes 10 bytes: a count the data cannot hold is refused before
  // anything is allocated.
  if (uint64_t{count} * 10 > in.remaining()) return false;
  // An index the entries never name keeps an empty rectangle; of entries with the same index the
  // last one counts.
  std::vector<SpriteRect> table(count);
  for (int i = 0; i < count; ++i) {
    int index = in.u16();
    int l = in.u16(), t = in.u16(), r = in.u16(), b = in.u16();
    if (!in.ok() || index >= count) return false;
    SpriteRect& s = table[static_cast<size_t>(index)];
    // Left and top are limited first, because they are the lower bounds for right and bottom. On a
    // sheet 100 wide, left 120 and right 90 both become 100, an empty sprite.
    s.left = std::min(l, sheetWidth);
    s.top = std::min(t, sheetHeight);
    s.right = std::clamp(r, s.left, sheetWidth);
    s.bottom = std::clamp(b, s.top, sheetHeight);
  }
  rects = std::move(table);
  return true;
}

std::vector<SpriteRect> scanSprites(Page& page, size_t maxSprites, size_t* found) {
  std::vector<SpriteRect> rects;
  size_t count = 0;
  const int w = page.width, h = page.height;
  // A page whose pixel count does not match its size yields no sprites.
  if (w >= 1 && h >= 1 && page.pixels.size() == static_cast<size_t>(w) * static_cast<size_t>(h)) {
    const uint16_t key = page.at(0, 0);
    for (int y = 0; y < h; ++y) {
      uint16_t* row = page.row(y);
      for (int x = 0; x < w;) {
        if (row[x] == key) {
          ++x;
          continue;
        }
        // Only the top row and left column are measured. From (3, 2), a row of 4 and a column of 5
        // pixels give right 7 and bottom 7.
        int right = x;
        while (right < w && row[right] != key) ++right;
        int bottom = y;
        while (bottom < h && page.at(x, bottom) != key) ++bottom;
        // Sprites over the maximum are still erased and counted.
        if (count < maxSprites) rects.push_back({x, y, right, bottom});
        for (int yy = y; yy < bottom; ++yy) std::fill(page.row(yy) + x, page.row(yy) + right, key);
        ++count;
        // The pixel at right is a key pixel or lies past the row, so it can be skipped.
        x = right + 1;
      }
    }
  }
  if (found) *found = count;
  return rects;
}

int writeSpriteTable(ByteWriter& out, Page& page, bool* tooMany) {
  if (tooMany) *tooMany = false;
  // Larger coordinates would not fit the table's 16-bit fields.
  if (page.width > 0xFFFF || page.height > 0xFFFF) return 0;
  size_t found = 0;
  // One more than the table holds tells a sheet with too many apart.
  std::vector<SpriteRect> rects = scanSprites(page, 0xFFFF + 1, &found);
  if (rects.empty()) return 0;
  if (rects.size() > 0xFFFF) {
    if (tooMany) *tooMany = true;
    return 0;
  }
  out.u8(1);
  out.u16(static_cast<uint16_t>(rects.size()));
  for (size_t i = 0; i < rects.size(); ++i) {
    const SpriteRect& r = rects[i];
    out.u16(static_cast<uint16_t>(i));
    out.u16(static_cast<uint16_t>(r.left));
    out.u16(static_cast<uint16_t>(r.top));
    out.u16(static_cast<uint16_t>(r.right));
    out.u16(static_cast<uint16_t>(r.bottom));
  }
  return static_cast<int>(rects.size());
}
