/*
 * Manages sprite sheets: a graphics page, the sprite rectangles on it and the objects defined over
 * them. Loading runs readImage, readSprites, readObjects in that order, because each step uses
 * what an earlier one stored: the page and its size, then the sprite count. wrapPage takes a page
 * that already exists, and detectSprites finds sprites by scanning instead of reading a table. The
 * set owns its page: release frees it, and readImage and wrapPage call release before taking
 * another.
 */
#include "game/data/sprites.h"

#include <algorithm>

#include "format/limits.h"
#include "format/spritetable.h"
#include "game/app/globals.h"
#include "game/media/graphics.h"

// The hotspot lands on position in mirrored drawing too. With width 10, hotX 3 and position.x 100,
// the plain sprite spans 97 to 107, end exclusive. Mirrored it spans 94 to 104, and its hotspot,
// now in the seventh column, is again at 100.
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
  // placement sees all the flags, but blit gets only the low eight bits.
  G.gfx->blit(destPage, &dst, pageIndex, &src, flags & 0xFF);
}

void StyObjCl::setKind(int k, int sub) {
  kind = k;
  subtype = sub;
  // Overwrites sound, so an object's own sound has to be set after this call.
  sound = defaultObjectSound(k, sub);
}

// Takes over the page, which a later release frees. The sprites start as blank entries, and a
// negative maxSprites gives none.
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
  // The index -1 keeps a second release from freeing the page again.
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
  // The target has the size of the source, so this form does not scale.
  Rect dst{position.x, position.y, position.x + src.width(), position.y + src.height()};
  G.gfx->blit(destPage, &dst, pageIndex, &src, flags);
}

void SpriteSetCl::drawSheet(int destPage, const Rect& destRect, const Rect* srcRect, int flags) const {
  if (!loaded || !G.gfx) return;
  // Here the caller chooses the target's size, and a null srcRect is passed on to blit as it is.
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
  std::vector<SpriteRect> rects;
  if (!readSpriteTable(in, sheetWidth, sheetHeight, rects)) return false;
  sprites.assign(rects.size(), SpriteCl{});
  for (size_t i = 0; i < rects.size(); ++i) {
    sprites[i].setPage(pageIndex);
    sprites[i].setRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  }
  spriteCount = static_cast<int>(rects.size());
  return true;
}

bool SpriteSetCl::readObjects(InStream& in) {
  objects.clear();
  objectCount = 0;
  SheetObjectTable table;
  const bool ok = readObjectTable(in, table);
  // Hotspots apply to the sprites already read, also when a later record fails.
  for (const SpriteRangeMark& m : table.hotspots)
    forMarkedSprites(m, spriteCount, [&](int k) { sprites[static_cast<size_t>(k)].setHotspot(m.x, m.y); });
  if (!ok) return false;
  // Sized by the declared count, so objects without a definition keep their default values.
  objects.assign(static_cast<size_t>(table.declared), StyObjCl{});
  objectCount = table.declared;
  for (size_t i = 0; i < table.definitions.size(); ++i) {
    const ObjectDefinition& d = table.definitions[i];
    StyObjCl& o = objects[i];
    o.setKind(d.kind, d.subtype);
    o.firstFrame = d.first;
    o.lastFrame = d.last;
    std::copy(d.area, d.area + 4, o.area);
    o.point[0] = d.x;
    o.point[1] = d.y;
    // A sound of 0 keeps the default that setKind chose for the kind and subtype.
    if (d.sound != 0) o.sound = d.sound;
  }
  return true;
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
  // The count is the number asked for, not the number found: with 50 asked for and 12 found, the
  // last 38 sprites stay blank.
  spriteCount = maxSprites;
  G.gfx->lock(copy);
  Page* page = G.gfx->lockedPage() == copy && G.gfx->lockedPixels() ? G.gfx->page(copy) : nullptr;
  if (!page) {
    G.gfx->freePage(copy);
    release();
    return false;
  }
  // Sprites are found on the copy, which the scan erases as it goes.
  std::vector<SpriteRect> found = scanSprites(*page, static_cast<size_t>(maxSprites));
  for (size_t i = 0; i < found.size(); ++i) {
    SpriteCl& s = sprites[i];
    // The sprites refer to the original page, because the scanned copy is freed below.
    s.setPage(pageIndex);
    s.setRect(found[i].left, found[i].top, found[i].right, found[i].bottom);
    s.setHotspot(0, 0);
  }
  G.gfx->unlock();
  G.gfx->freePage(copy);
  return true;
}
