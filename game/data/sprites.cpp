#include "game/data/sprites.h"

#include <algorithm>

#include "game/core/world.h"
#include "game/media/graphics.h"

Rect SpriteCl::placement(Point position, int flags) const {
  int w = right - left, h = bottom - top;
  int x0 = (flags & SPR_MIRROR_LR) ? position.x + hotX - w + 1 : position.x - hotX;
  int y0 = (flags & (SPR_MIRROR_UD | SPR_PLACE_UD)) ? position.y + hotY - h + 1 : position.y - hotY;
  return {x0, y0, x0 + w, y0 + h};
}

void SpriteCl::drawSprite(int destPage, Point position, int flags) const {
  if (!G.gfx) return;
  Rect src{left, top, right, bottom};
  Rect dst = placement(position, flags);
  G.gfx->blit(destPage, &dst, pageIndex, &src, flags & 0xFF);
}

int StyObjCl::defaultSound(int k, int sub) {
  if (k == OBJ_KIND_WINDOW) return 6;
  switch (sub) {
    case 1: return 2;
    case 2: return 13;
    case 3: return 18;
    case 6: case 8: return k == OBJ_KIND_ACTIVATE ? 25 : 0;
    case 9: case 10: return 26;
    case 13: return 8;
    default: return 0;
  }
}

void StyObjCl::setKind(int k, int sub) {
  kind = k;
  subtype = sub;
  sound = defaultSound(k, sub);
}

void SpriteSetCl::wrapPage(int page, int maxSprites) {
  release();
  pageIndex = page;
  if (G.gfx) G.gfx->pageSize(page, sheetWidth, sheetHeight);
  loaded = page >= 0 ? 1 : 0;
  spriteCount = maxSprites > 0 ? maxSprites : 0;
  sprites.assign(static_cast<size_t>(spriteCount), SpriteCl{});
}

void SpriteSetCl::release() {
  if (pageIndex >= 0 && G.gfx) G.gfx->freePage(pageIndex);
  pageIndex = -1;
  sheetWidth = sheetHeight = 0;
  sprites.clear();
  objects.clear();
  spriteCount = 0;
  objectCount = 0;
  loaded = 0;
}

void SpriteSetCl::setColorKey(int low, int high) {
  if (loaded && G.gfx) G.gfx->setColorKey(pageIndex, static_cast<uint16_t>(low), static_cast<uint16_t>(high));
}

void SpriteSetCl::drawSprite(int destPage, int index, Point position, int flags) const {
  if (const SpriteCl* s = sprite(index)) s->drawSprite(destPage, position, flags);
}

void SpriteSetCl::drawSheet(int destPage, Point position, const Rect* srcRect, int flags) const {
  if (!loaded || !G.gfx) return;
  Rect src = srcRect ? *srcRect : Rect{0, 0, sheetWidth, sheetHeight};
  Rect dst{position.x, position.y, position.x + src.width(), position.y + src.height()};
  G.gfx->blit(destPage, &dst, pageIndex, &src, flags);
}

void SpriteSetCl::drawSheet(int destPage, const Rect& destRect, const Rect* srcRect, int flags) const {
  if (!loaded || !G.gfx) return;
  G.gfx->blit(destPage, &destRect, pageIndex, srcRect, flags);
}

bool SpriteSetCl::readImage(InStream& in) {
  release();
  if (!G.gfx) return false;
  int page = G.gfx->loadImage(in, kMaxSheetSide);
  if (page < 0) return false;
  pageIndex = page;
  loaded = 1;
  G.gfx->pageSize(page, sheetWidth, sheetHeight);
  return true;
}

bool SpriteSetCl::readSprites(InStream& in) {
  sprites.clear();
  spriteCount = 0;
  uint8_t version = in.u8();
  uint16_t count = in.u16();
  if (!in.ok() || version != 1 || count == 0) return false;
  // Each entry takes 10 bytes: a count the data cannot hold is refused before
  // anything is allocated.
  if (uint64_t{count} * 10 > in.remaining()) return false;
  sprites.assign(count, SpriteCl{});
  for (int i = 0; i < count; ++i) {
    int index = in.u16();
    int l = in.u16(), t = in.u16(), r = in.u16(), b = in.u16();
    if (!in.ok() || index >= count) {
      sprites.clear();
      return false;
    }
    // Rectangles are clamped to the sheet, so drawing and carving never read
    // outside it; a rectangle off the sheet or inverted becomes empty.
    l = std::min(l, sheetWidth);
    t = std::min(t, sheetHeight);
    r = std::clamp(r, l, sheetWidth);
    b = std::clamp(b, t, sheetHeight);
    SpriteCl& s = sprites[static_cast<size_t>(index)];
    s.setPage(pageIndex);
    s.setRect(l, t, r, b);
    s.setHotspot(0, 0);
  }
  spriteCount = count;
  return true;
}

bool SpriteSetCl::readObjects(InStream& in) {
  objects.clear();
  objectCount = 0;
  uint8_t version = in.u8();
  int records = in.u16();
  int definitions = in.u16();
  if (!in.ok() || version != 1) return false;
  objects.assign(static_cast<size_t>(definitions), StyObjCl{});
  objectCount = definitions;
  int next = 0;
  for (int i = 0; i < records; ++i) {
    int type = in.u8();
    if (type == 1 || type == 2) {
      int first = in.u16(), last = in.u16();
      int x = in.s16(), y = in.s16();
      if (!in.ok()) break;
      if (type == 1) {
        // Only sprites that exist take the hotspot.
        for (int k = first; k <= std::min(last, spriteCount - 1); ++k)
          sprites[static_cast<size_t>(k)].setHotspot(x, y);
      } else if (next < definitions) {
        StyObjCl& o = objects[static_cast<size_t>(next)];
        o.setKind(OBJ_KIND_WINDOW, 0);
        o.firstFrame = first;
        o.lastFrame = last;
        o.point[0] = x;
        o.point[1] = y;
      }
      if (type == 2) ++next;
    } else if (type == 3 || type == 4) {
      int subtype = in.u8();
      int first = in.u16(), last = in.u16();
      int area[4];
      for (int& v : area) v = in.s16();
      int x = in.s16(), y = in.s16();
      int sound = in.u8();
      if (!in.ok()) break;
      if (next < definitions) {
        StyObjCl& o = objects[static_cast<size_t>(next)];
        o.setKind(type, subtype);
        o.firstFrame = first;
        o.lastFrame = last;
        std::copy(area, area + 4, o.area);
        o.point[0] = x;
        o.point[1] = y;
        if (sound != 0) o.sound = sound;
      }
      ++next;
    } else if (type == 20) {
      in.u16();
      in.u16();
      if (!in.ok()) break;
    } else {
      in.fail();
      break;
    }
  }
  if (in.ok()) return true;
  objects.clear();
  objectCount = 0;
  return false;
}

bool SpriteSetCl::detectSprites(int maxSprites) {
  sprites.clear();
  objects.clear();
  spriteCount = 0;
  objectCount = 0;
  if (!G.gfx) return false;
  int copy = G.gfx->duplicatePage(pageIndex);
  if (copy < 0) return false;
  if (maxSprites < 0) maxSprites = 0;
  sprites.assign(static_cast<size_t>(maxSprites), SpriteCl{});
  spriteCount = maxSprites;
  G.gfx->lock(copy);
  uint16_t* px = G.gfx->lockedPage() == copy ? G.gfx->lockedPixels() : nullptr;
  if (!px) {
    G.gfx->freePage(copy);
    release();
    return false;
  }
  const int pitch = G.gfx->lockedPitch();
  int width = 0, height = 0;
  G.gfx->pageSize(copy, width, height);
  auto at = [&](int x, int y) -> uint16_t& { return px[static_cast<size_t>(y) * pitch + x]; };
  const uint16_t key = at(0, 0);
  int found = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      if (at(x, y) == key) {
        ++x;
        continue;
      }
      int right = x;
      while (right < width && at(right, y) != key) ++right;
      int bottom = y;
      while (bottom < height && at(x, bottom) != key) ++bottom;
      if (found < maxSprites) {
        SpriteCl& s = sprites[static_cast<size_t>(found)];
        s.setPage(pageIndex);
        s.setRect(x, y, right, bottom);
        s.setHotspot(0, 0);
      }
      // Erased on the copy so its pixels are not found again.
      for (int yy = y; yy < bottom; ++yy) std::fill(&at(x, yy), &at(x, yy) + (right - x), key);
      ++found;
      x = right + 1;
    }
  }
  G.gfx->unlock();
  G.gfx->freePage(copy);
  return true;
}
