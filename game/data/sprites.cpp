#include "game/data/sprites.h"

#include "game/app/globals.h"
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

// readImage, readSprites, readObjects and detectSprites live with the style loader.
