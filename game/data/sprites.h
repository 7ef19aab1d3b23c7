// Sprites on sheet pages, object definitions, and sprite sets (one sheet with
// its sprites and object definitions).
#pragma once

#include <vector>

#include "common/bytes.h"
#include "common/rect.h"
#include "format/names.h"
#include "format/objecttable.h"

// Drawing flags of sprites: 1 mirror left-right, 2 mirror up-down,
// 4 transparent, 8 place as if mirrored up-down without mirroring.
enum : int {
  SPR_MIRROR_LR = 1,
  SPR_MIRROR_UD = 2,
  SPR_TRANSPARENT = 4,
  SPR_PLACE_UD = 8,
};

class SpriteCl {
 public:
  int hotX = 0, hotY = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int pageIndex = -1;

  void setPage(int page) { pageIndex = page; }
  void setRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void setHotspot(int x, int y) {
    hotX = x;
    hotY = y;
  }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  // The destination rectangle the sprite covers when drawn at position.
  Rect placement(Point position, int flags) const;
  void drawSprite(int destPage, Point position, int flags) const;
};

class StyObjCl {
 public:
  int firstFrame = -1, lastFrame = -1;
  int kind = 0;
  int subtype = 0;
  int area[4] = {0, 0, 0, 0};  // rectangle, or circle (x, y, radius, kCircleMark)
  int point[2] = {0, 0};
  int sound = 0;

  // Sets kind and subtype and the kind's default sound.
  void setKind(int k, int sub);
  bool isCircle() const { return area[3] == kCircleMark; }
};

class SpriteSetCl {
 public:
  SpriteSetCl() = default;
  ~SpriteSetCl() { release(); }
  SpriteSetCl(const SpriteSetCl&) = delete;
  SpriteSetCl& operator=(const SpriteSetCl&) = delete;

  int pageIndex = -1;
  int sheetWidth = 0, sheetHeight = 0;
  int spriteCount = 0;
  int objectCount = 0;
  std::vector<SpriteCl> sprites;
  std::vector<StyObjCl> objects;
  int loaded = 0;

  // A set over an existing page (which it then owns), with room for maxSprites.
  void wrapPage(int page, int maxSprites);
  // Frees the page, the sprites and the objects.
  void release();
  void setColorKey(int low, int high);

  bool readImage(InStream& in);
  bool readSprites(InStream& in);
  bool readObjects(InStream& in);
  bool detectSprites(int maxSprites);

  // Draws sprite index when it exists, else nothing.
  void drawSprite(int destPage, int index, Point position, int flags) const;
  const SpriteCl* sprite(int index) const {
    return index >= 0 && index < spriteCount ? &sprites[static_cast<size_t>(index)] : nullptr;
  }
  const StyObjCl* object(int index) const {
    return index >= 0 && index < objectCount ? &objects[static_cast<size_t>(index)] : nullptr;
  }
  void drawSheet(int destPage, Point position, const Rect* srcRect, int flags) const;
  void drawSheet(int destPage, const Rect& destRect, const Rect* srcRect, int flags) const;
};
