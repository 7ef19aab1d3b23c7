/*
 * Works on terrain pixels and objects together, so that a level can be measured, moved and cut
 * down as one thing. centerContent and cropLevel turn the rectangle from contentBounds into an
 * offset for shiftLevel, which ends by validating the document. Without a graphics layer the
 * terrain steps are skipped and the objects alone count.
 */
#include "editor/document/levelops.h"

#include <algorithm>

#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"

std::optional<ObjRect> contentBounds(LevelDocClass& level) {
  std::optional<ObjRect> found;
  auto add = [&found](const ObjRect& r) {
    if (!found) {
      found = r;
      return;
    }
    found->left = std::min(found->left, r.left);
    found->top = std::min(found->top, r.top);
    found->right = std::max(found->right, r.right);
    found->bottom = std::max(found->bottom, r.bottom);
  };
  if (GraphicsLayer* gfx = level.env().gfx) {
    if (const Page* terrain = gfx->page(level.terrainPage)) {
      for (int y = 0; y < terrain->height; ++y) {
        const uint16_t* row = terrain->row(y);
        int x0 = 0, x1 = terrain->width - 1;
        while (x0 <= x1 && row[x0] == 0) ++x0;
        // An empty row must be left here: the scan from the right has no limit of its own and
        // relies on a non-zero pixel at x0 to stop it.
        if (x0 > x1) continue;
        while (row[x1] == 0) --x1;
        add({x0, y, x1, y});
      }
    }
  }
  for (BaseObjClass* o = level.firstObject(); o; o = level.nextObject(o)) add(o->bounds());
  return found;
}

void shiftLevel(LevelDocClass& level, int dx, int dy) {
  if (GraphicsLayer* gfx = level.env().gfx; gfx && gfx->valid(level.terrainPage)) {
    // Clearing the terrain after this copy leaves 0 wherever the shifted picture does not land.
    gfx->blit(level.compositionPage, nullptr, level.terrainPage, nullptr, 0);
    gfx->fill(level.terrainPage, 0);
    // 64-bit first: shifts come from the user and may be far off the level.
    auto clampInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -1 << 30, 1 << 30)); };
    Rect to{clampInt(dx), clampInt(dy), clampInt(static_cast<long long>(level.width) + dx),
            clampInt(static_cast<long long>(level.height) + dy)};
    Rect from{0, 0, level.width, level.height};
    if (gfx->valid(level.compositionPage)) gfx->blit(level.terrainPage, &to, level.compositionPage, &from, 0);
  }
  for (BaseObjClass* o = level.firstObject(); o; o = level.nextObject(o)) o->moveBy(dx, dy);
  level.validate();
}

bool centerContent(LevelDocClass& level) {
  std::optional<ObjRect> b = contentBounds(level);
  if (!b) return false;
  // The corners are inclusive, hence the + 1: content from 10 to 19 is 10 wide, and in a level 100
  // wide it moves by (100 - 10) / 2 - 10 = 35.
  int w = b->right - b->left + 1, h = b->bottom - b->top + 1;
  shiftLevel(level, (level.width - w) / 2 - b->left, (level.height - h) / 2 - b->top);
  return true;
}

bool cropLevel(LevelDocClass& level) {
  std::optional<ObjRect> b = contentBounds(level);
  if (!b) return false;
  int right = std::min(b->right + 1, level.width), bottom = std::min(b->bottom + 1, level.height);
  int left = std::max(b->left, 0), top = std::max(b->top, 0);
  shiftLevel(level, -left, -top);
  int contentHeight = bottom - top;
  level.resize(right - left, contentHeight);
  // Zero unless resize settled on another height than the one asked for.
  shiftLevel(level, 0, level.height - contentHeight);
  return true;
}

void clearSketches(LevelDocClass& level) {
  if (GraphicsLayer* gfx = level.env().gfx) gfx->fill(level.sketchPage, 0);
}
