/*
 * Keeps the level in play: its terrain, map pictures, effect and music tables and its ring of
 * objects. The terrain exists twice, as colours on the terrain page and as one byte of bits per
 * pixel, and carve and stamp change both so that picture and solidity agree. setTerrainPage builds
 * the bytes and has to come first, since carve and stamp do nothing on a 0 x 0 map. Objects are
 * read into the ring, attached once the sprites are marked as loaded, then animated by runObjects.
 */
#include "game/data/level.h"

#include <algorithm>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "game/core/counter.h"
#include "game/core/world.h"
#include "game/data/baseobj.h"
#include "game/data/style.h"
#include "game/media/graphics.h"

void MapRecordSt::release() {
  if (G.gfx) {
    if (mapPage >= 0) G.gfx->freePage(mapPage);
    if (liveMapPage >= 0) G.gfx->freePage(liveMapPage);
  }
  // -1 stands for no page, so a second release frees nothing twice.
  mapPage = liveMapPage = -1;
  mapWidth = mapHeight = 0;
}

// The head is a sentinel without an object. An empty ring points to itself, so linking and
// unlinking need no null checks.
LevelCl::LevelCl() { head_.next = head_.prev = &head_; }

LevelCl::~LevelCl() { clear(); }

void LevelCl::clear() {
  spritesLoaded_ = 0;
  setTitle = "Untitled";
  levelNumber = 0;
  spritesFile.clear();
  spritesStyle.clear();
  freeTerrain();
  map.release();
  pibbetSprites.release();
  objectSprites.release();
  standardSprites.release();
  removeAllObjects();
  effectTable_.reset();
  musicTable_.reset();
}

// ---- terrain map -----------------------------------------------------------

void LevelCl::freeTerrain() {
  terrainMap_.clear();
  // clear alone would keep the capacity; this gives the memory back, unlike takeTerrainPage.
  terrainMap_.shrink_to_fit();
  mapW_ = mapH_ = 0;
  if (terrainPage >= 0 && G.gfx) G.gfx->freePage(terrainPage);
  terrainPage = -1;
}

namespace {

// dst[i] = 1 where src[i] is not 0, else 0.
void buildSolidBits(const uint16_t* src, uint8_t* dst, size_t count) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi8(1);
  // A zero pixel compares to 0xFFFF, which packs to the byte 0xFF; and-not with 1 turns that into
  // 0 and a non-zero pixel into 1. With 35 pixels, two rounds handle 32 and the plain loop below
  // the last 3.
  for (; i + 16 <= count; i += 16) {
    const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), zero);
    const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_andnot_si128(_mm_packs_epi16(a, b), one));
  }
#endif
  for (; i < count; ++i) dst[i] = src[i] != 0;
}

}  // namespace

int LevelCl::takeTerrainPage() {
  // A zero size is enough to empty the map, because terrainAt and inside test it before indexing.
  // The stale bytes stay until setTerrainPage overwrites them.
  mapW_ = mapH_ = 0;
  const int page = terrainPage;
  terrainPage = -1;
  return page;
}

bool LevelCl::setTerrainPage(int page) {
  const int old = takeTerrainPage();
  // Passing the page already held rebuilds the map from it, so it must not be freed here.
  if (old >= 0 && old != page && G.gfx) G.gfx->freePage(old);
  const Page* p = G.gfx ? G.gfx->page(page) : nullptr;
  if (!p) {
    freeTerrain();
    return false;
  }
  const size_t count = static_cast<size_t>(p->width) * static_cast<size_t>(p->height);
  try {
    terrainMap_.resize(count);
  } catch (const std::bad_alloc&) {
    // The level has taken the page but terrainPage is still -1, so freeTerrain would not free it.
    // After this failure the caller's page number is no longer valid.
    G.gfx->freePage(page);
    freeTerrain();
    return false;
  }
  buildSolidBits(p->pixels.data(), terrainMap_.data(), count);
  mapW_ = p->width;
  mapH_ = p->height;
  terrainPage = page;
  return true;
}

// ---- carve and stamp -------------------------------------------------------

namespace {

// Where a sprite lands for the terrain operations: only flags 1 and 2 mirror.
struct Placement {
  int x0, y0, w, h;
  bool mirrorX, mirrorY;
  // The level pixel that sprite pixel (sx, sy) lands on.
  int levelX(int sx) const { return x0 + (mirrorX ? w - 1 - sx : sx); }
  int levelY(int sy) const { return y0 + (mirrorY ? h - 1 - sy : sy); }
};

Placement place(const SpriteCl& s, Point position, int flags) {
  Placement p{};
  p.w = s.width();
  p.h = s.height();
  p.mirrorX = (flags & CARVE_MIRROR_LR) != 0;
  p.mirrorY = (flags & CARVE_MIRROR_UD) != 0;
  // Mirrored or not, the hot spot lands on position. With width 10, hotX 3 and position.x 100, the
  // plain sprite covers 97..106 and the mirrored one 94..103, where column 3 lands on 94 + 9 - 3 =
  // 100.
  p.x0 = p.mirrorX ? position.x + s.hotX - p.w + 1 : position.x - s.hotX;
  p.y0 = p.mirrorY ? position.y + s.hotY - p.h + 1 : position.y - s.hotY;
  return p;
}

// Locks the sprite's sheet and returns it, or null.
const Page* lockSheet(const SpriteCl& s) {
  if (!G.gfx || s.width() <= 0 || s.height() <= 0) return nullptr;
  G.gfx->lock(s.pageIndex);
  // A lock that did not take shows as a different locked page. Unlocking is left to the caller,
  // also after null.
  if (G.gfx->lockedPage() != s.pageIndex) return nullptr;
  return G.gfx->page(s.pageIndex);
}

// Calls f(levelX, levelY) for every non-zero sprite pixel that lies on the
// sheet and inside 0..width-1 x 0..height-1.
template <typename F>
void forSpritePixels(const Page& sheet, const SpriteCl& s, const Placement& p, int width, int height, F f) {
  for (int sy = 0; sy < p.h; ++sy) {
    const int ty = s.top + sy;
    const int y = p.levelY(sy);
    if (ty < 0 || ty >= sheet.height || y < 0 || y >= height) continue;
    const uint16_t* row = sheet.row(ty);
    for (int sx = 0; sx < p.w; ++sx) {
      const int tx = s.left + sx;
      const int x = p.levelX(sx);
      if (tx < 0 || tx >= sheet.width || x < 0 || x >= width) continue;
      if (row[tx] != 0) f(x, y);
    }
  }
}

}  // namespace

// Works in two passes: the sprite's pixels first clear bits in the map, then the page is blanked
// wherever the map is no longer solid. The sheet is unlocked before the terrain page is locked.
int LevelCl::carve(const SpriteCl& sprite, Point position, int flags) {
  if (!hasTerrain() || !G.gfx) return 0;
  const Placement p = place(sprite, position, flags);
  int result = 0;
  if (const Page* sheet = lockSheet(sprite)) {
    forSpritePixels(*sheet, sprite, p, mapW_, mapH_, [&](int x, int y) {
      uint8_t& m = terrainMap_[static_cast<size_t>(y) * static_cast<size_t>(mapW_) + static_cast<size_t>(x)];
      // Metal is tested first, so it wins over one-way marks. A refused pixel only adds its result
      // bit; the others are still removed.
      if (m & TERRAIN_METAL) {
        result |= CARVE_HIT_METAL;
      } else if ((m & TERRAIN_ONEWAY_RIGHT) && !(flags & CARVE_PASS_RIGHT)) {
        result |= CARVE_HIT_ONEWAY;
      } else if ((m & TERRAIN_ONEWAY_LEFT) && !(flags & CARVE_PASS_LEFT)) {
        result |= CARVE_HIT_ONEWAY;
      } else if (m & TERRAIN_SOLID) {
        // Clears the solid, metal and one-way bits and keeps the trigger and turn bits: 0x13
        // (solid, trigger, one-way right) becomes 0x02.
        m &= 0xE2;
      }
    });
  }
  G.gfx->unlock();

  G.gfx->lock(terrainPage);
  Page* terrain = G.gfx->lockedPage() == terrainPage ? G.gfx->page(terrainPage) : nullptr;
  if (terrain) {
    // Rows and columns of the placed rectangle inside both the level and the page.
    const int x0 = std::max({p.x0, 0}), x1 = std::min({p.x0 + p.w, mapW_, terrain->width});
    const int y0 = std::max({p.y0, 0}), y1 = std::min({p.y0 + p.h, mapH_, terrain->height});
    for (int y = y0; y < y1; ++y) {
      uint16_t* row = terrain->row(y);
      const uint8_t* m = terrainMap_.data() + static_cast<size_t>(y) * static_cast<size_t>(mapW_);
      for (int x = x0; x < x1; ++x) {
        // Covers the whole rectangle, not just the sprite's shape, so pixels that were empty
        // before the carve reach the listeners too.
        if (m[x] & TERRAIN_SOLID) continue;
        // Listeners run before the pixel is blanked, as they are given its old colour.
        for (TerrainRemovalListener* l : listeners_)
          if (l) l->pixelRemoved(x, y, position, row[x]);
        row[x] = 0;
      }
    }
  }
  G.gfx->unlock();
  return result;
}

int LevelCl::carve(const SpriteSetCl& set, int index, Point position, int flags) {
  const SpriteCl* s = set.sprite(index);
  return s ? carve(*s, position, flags) : 0;
}

void LevelCl::markSolid(const SpriteCl& sprite, Point position, int flags) {
  const Placement p = place(sprite, position, flags);
  if (const Page* sheet = lockSheet(sprite)) {
    forSpritePixels(*sheet, sprite, p, mapW_, mapH_, [&](int x, int y) {
      // Only adds the solid bit; metal, one-way, trigger and turn marks already on the pixel stay.
      terrainMap_[static_cast<size_t>(y) * static_cast<size_t>(mapW_) + static_cast<size_t>(x)] |= TERRAIN_SOLID;
    });
  }
  if (G.gfx) G.gfx->unlock();
}

void LevelCl::stamp(const SpriteCl& sprite, Point position, int flags) {
  if (!hasTerrain() || !G.gfx) return;
  sprite.drawSprite(terrainPage, position, flags);
  markSolid(sprite, position, flags);
}

void LevelCl::stamp(const SpriteSetCl& set, int index, Point position, int flags) {
  if (const SpriteCl* s = set.sprite(index)) stamp(*s, position, flags);
}

void LevelCl::setRemovalListener(int slot, TerrainRemovalListener* listener) {
  // The level does not own the listener; null empties the slot.
  if (slot >= 0 && slot < REMOVAL_SLOTS) listeners_[static_cast<size_t>(slot)] = listener;
}

TerrainRemovalListener* LevelCl::removalListener(int slot) const {
  return slot >= 0 && slot < REMOVAL_SLOTS ? listeners_[static_cast<size_t>(slot)] : nullptr;
}

// ---- map pictures ----------------------------------------------------------

bool LevelCl::lockMapPage(int page) {
  if (!G.gfx || page < 0) return false;
  G.gfx->lock(page);
  return G.gfx->lockedPage() == page;
}

bool LevelCl::lockMap() { return lockMapPage(map.mapPage); }

bool LevelCl::lockLiveMap() { return lockMapPage(map.liveMapPage); }

void LevelCl::plotMap(int x, int y, uint16_t colour) {
  // Testing the level bounds first matters: -3 / 5 is 0, so a point left of the level would
  // otherwise plot in column 0.
  if (!G.gfx || !inside(x, y)) return;
  const int locked = G.gfx->lockedPage();
  // Without a lockMap or lockLiveMap before it, plotting does nothing.
  if (locked < 0 || (locked != map.mapPage && locked != map.liveMapPage)) return;
  Page* page = G.gfx->page(locked);
  if (page && page->contains(x / 5, y / 5)) page->set(x / 5, y / 5, colour);
}

// ---- effect and music tables -------------------------------------------------

bool LevelCl::buildEffectTable(StyleCl& levelStyle) {
  // Dropped first, so a failed allocation leaves no table and effect answers null. The table owns
  // the array, not the effects it points to.
  effectTable_.reset();
  auto table = std::unique_ptr<std::array<EffectCl*, 41>>(new (std::nothrow) std::array<EffectCl*, 41>{});
  if (!table) return false;
  if (G.defaultStyle) G.defaultStyle->collectEffects(*table);
  levelStyle.collectEffects(*table);
  effectTable_ = std::move(table);
  return true;
}

bool LevelCl::buildMusicTable(StyleCl& levelStyle) {
  musicTable_.reset();
  auto table = std::unique_ptr<std::array<MusicCl*, 41>>(new (std::nothrow) std::array<MusicCl*, 41>{});
  if (!table) return false;
  if (G.defaultStyle) G.defaultStyle->collectMusic(*table);
  levelStyle.collectMusic(*table);
  musicTable_ = std::move(table);
  return true;
}

EffectCl* LevelCl::effect(int number) const {
  return effectTable_ && number >= 0 && number <= 40 ? (*effectTable_)[static_cast<size_t>(number)] : nullptr;
}

MusicCl* LevelCl::music(int number) const {
  return musicTable_ && number >= 0 && number <= 40 ? (*musicTable_)[static_cast<size_t>(number)] : nullptr;
}

// ---- objects -----------------------------------------------------------------

bool LevelCl::addObject(BaseObjCl* object) {
  if (!object) return false;
  ObjNode* node = new (std::nothrow) ObjNode;
  if (!node) {
    // Ownership passes to the ring even on failure, so the caller must not delete the object.
    delete object;
    return false;
  }
  node->object = object;
  node->prev = head_.prev;
  node->next = &head_;
  head_.prev->next = node;
  head_.prev = node;
  return true;
}

void LevelCl::removeObject(ObjNode* node) {
  if (!node || node == &head_) return;
  // The node and its object are gone afterwards; loops must fetch the next node before calling
  // this.
  node->prev->next = node->next;
  node->next->prev = node->prev;
  delete node->object;
  delete node;
}

void LevelCl::removeAllObjects() {
  while (head_.next != &head_) removeObject(head_.next);
}

int LevelCl::objectCount() const {
  int n = 0;
  for (const ObjNode* node = head_.next; node != &head_; node = node->next) ++n;
  return n;
}

bool LevelCl::readObjects(InStream& in, LevelObjectMaker& maker) {
  removeAllObjects();
  if (in.u8() != 1 || !in.ok()) return false;
  for (;;) {
    const int recordClass = in.u16();
    // Checked before the class is compared, so a failed read cannot pass for the end record.
    if (!in.ok()) return false;
    if (recordClass == OBJREC_END) return true;
    std::unique_ptr<BaseObjCl> object = maker.makeObject(recordClass, in, objectSprites);
    if (!object || !addObject(object.release())) return false;
  }
}

void LevelCl::attachObjects(PlayingCl& play) {
  if (!spritesLoaded_) return;
  for (ObjNode* node = firstObject(); node;) {
    // Taken now because a box's node is deleted below.
    ObjNode* next = nextObject(node);
    node->object->attach(*this, play);
    // Boxes act once, at load.
    if (node->object->category() == OBJ_CATEGORY_BOX) removeObject(node);
    node = next;
  }
}

void LevelCl::runObjects() {
  // Objects step on one tick in six.
  if (!G.counter || G.counter->phase6 != 0) return;
  for (ObjNode* node = firstObject(); node;) {
    ObjNode* next = nextObject(node);
    if (!node->object->animate()) removeObject(node);
    node = next;
  }
}
