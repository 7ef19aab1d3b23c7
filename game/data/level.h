// The level in play: statistics, skills, terrain page and terrain map, map
// thumbnail, the level style's sprite sets, effect and music tables, and the
// ring of level objects.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/rect.h"
#include "format/limits.h"
#include "game/data/levelstats.h"
#include "game/data/sprites.h"

class BaseObjCl;
class LevelObjectMaker;
class EffectCl;
class MusicCl;
class PlayingCl;
class StyleCl;

// Terrain map bits, one byte per level pixel.
enum : uint8_t {
  TERRAIN_SOLID = 0x01,
  TERRAIN_OBJECT = 0x02,        // an object's trigger area
  TERRAIN_METAL = 0x04,
  TERRAIN_ONEWAY_LEFT = 0x08,   // not removable by a pibbet facing left
  TERRAIN_ONEWAY_RIGHT = 0x10,  // not removable by a pibbet facing right
  TERRAIN_TURN_RIGHT = 0x20,
  TERRAIN_TURN_LEFT = 0x40,
};

// Flags of carve and stamp, and the result bits of carve.
enum : int {
  CARVE_MIRROR_LR = 1,
  CARVE_MIRROR_UD = 2,
  CARVE_PASS_RIGHT = 0x20,  // may remove terrain marked TERRAIN_ONEWAY_RIGHT
  CARVE_PASS_LEFT = 0x40,   // may remove terrain marked TERRAIN_ONEWAY_LEFT
  CARVE_HIT_METAL = 1,
  CARVE_HIT_ONEWAY = 2,
};

// Receives the pixels a carve removes (debris particles).
class TerrainRemovalListener {
 public:
  virtual ~TerrainRemovalListener() = default;
  // (x, y) is a level pixel of the carved rectangle that is no longer terrain,
  // colour its terrain colour before blanking (0 when it was empty already).
  virtual void pixelRemoved(int x, int y, Point position, uint16_t colour) = 0;
};

// Listener slots of the level, filled only around their owner's own carve.
enum : int { REMOVAL_EXPLOSION = 0, REMOVAL_BASHER = 1, REMOVAL_DIGGER = 2, REMOVAL_MINER = 3, REMOVAL_SLOTS = 4 };

// The map thumbnail (a fifth of the level's size) and the copy play draws on.
struct MapRecordSt {
  int mapPage = -1;
  int liveMapPage = -1;
  int mapWidth = 0;
  int mapHeight = 0;
  // Frees both pages.
  void release();
};

// A node of the object ring; it owns its object.
struct ObjNode {
  BaseObjCl* object = nullptr;
  ObjNode* next = nullptr;
  ObjNode* prev = nullptr;
};

class LevelCl {
 public:
  LevelCl();
  ~LevelCl();
  LevelCl(const LevelCl&) = delete;
  LevelCl& operator=(const LevelCl&) = delete;

  // Releases everything except the statistics and returns to the empty state.
  void clear();

  // Terrain map.
  // The terrain map byte, 0 outside the level.
  uint8_t terrainAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= mapW_ || y >= mapH_) return 0;
    return terrainMap_[static_cast<size_t>(y) * static_cast<size_t>(mapW_) + static_cast<size_t>(x)];
  }
  // Sets or clears bits of one map byte; nothing outside the level.
  void setTerrainBits(int x, int y, uint8_t bits) {
    if (inside(x, y)) terrainMap_[static_cast<size_t>(y) * static_cast<size_t>(mapW_) + static_cast<size_t>(x)] |= bits;
  }
  // Sets bits of the map bytes x0..x1 of row y, cut to the level.
  void setTerrainBitsInRow(int x0, int x1, int y, uint8_t bits) { setTerrainBitsInRect(x0, x1, y, y, bits); }
  // Sets, or clears, bits of the map bytes x0..x1 of rows y0..y1, cut to the
  // level.
  void setTerrainBitsInRect(int x0, int x1, int y0, int y1, uint8_t bits) {
    forTerrainRect(x0, x1, y0, y1, [bits](uint8_t& m) { m |= bits; });
  }
  void clearTerrainBitsInRect(int x0, int x1, int y0, int y1, uint8_t bits) {
    const auto keep = static_cast<uint8_t>(~bits);
    forTerrainRect(x0, x1, y0, y1, [keep](uint8_t& m) { m &= keep; });
  }
  void clearTerrainBits(int x, int y, uint8_t bits) {
    if (inside(x, y))
      terrainMap_[static_cast<size_t>(y) * static_cast<size_t>(mapW_) + static_cast<size_t>(x)] &=
          static_cast<uint8_t>(~bits);
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < mapW_ && y < mapH_; }
  // Size of the terrain map (0 x 0 when no terrain is loaded).
  int width() const { return mapW_; }
  int height() const { return mapH_; }
  bool hasTerrain() const { return mapW_ > 0; }
  std::span<const uint8_t> terrainMap() const {
    return {terrainMap_.data(), static_cast<size_t>(mapW_) * static_cast<size_t>(mapH_)};
  }
  // Replaces the terrain page (owned) and builds the map from it: 1 where a
  // pixel is not 0. False (nothing kept) when the page is missing.
  bool setTerrainPage(int page);
  // Hands the terrain page to the caller and empties the map, keeping its
  // memory for the next terrain.
  int takeTerrainPage();
  // Frees the terrain map and the terrain page.
  void freeTerrain();

  // Terrain through a sprite. carve removes terrain under the sprite's
  // non-zero pixels (never metal; one-way only with its permission flag) and
  // returns CARVE_HIT_* bits; stamp draws the sprite into the terrain page and
  // marks its non-zero pixels solid. The set forms do nothing for an index
  // outside the set.
  int carve(const SpriteCl& sprite, Point position, int flags);
  int carve(const SpriteSetCl& set, int index, Point position, int flags);
  void stamp(const SpriteCl& sprite, Point position, int flags);
  void stamp(const SpriteSetCl& set, int index, Point position, int flags);
  void setRemovalListener(int slot, TerrainRemovalListener* listener);
  TerrainRemovalListener* removalListener(int slot) const;

  // Map pictures: lock one for plotMap, which sets the pixel (x / 5, y / 5) of
  // the locked map page when (x, y) lies inside the level and the pixel inside
  // the page.
  bool lockMap();
  bool lockLiveMap();
  void plotMap(int x, int y, uint16_t colour);

  // Effects and music for numbers 0..40: the default style's entries, then
  // the level style's over them.
  bool buildEffectTable(StyleCl& levelStyle);
  bool buildMusicTable(StyleCl& levelStyle);
  EffectCl* effect(int number) const;
  MusicCl* music(int number) const;
  bool hasEffectTable() const { return effectTable_ != nullptr; }
  bool hasMusicTable() const { return musicTable_ != nullptr; }

  // Objects. readObjects reads an Objects section at the stream position,
  // each object made by the play state (objects read before a failure stay
  // in the ring).
  bool readObjects(InStream& in, LevelObjectMaker& maker);
  void attachObjects(PlayingCl& play);
  // Animates every object on ticks whose six-step phase is 0; an object that
  // answers false is removed.
  void runObjects();
  // Appends an object, which the ring then owns (destroyed when it cannot be added).
  bool addObject(BaseObjCl* object);
  void removeObject(ObjNode* node);
  void removeAllObjects();
  ObjNode* firstObject() { return head_.next == &head_ ? nullptr : head_.next; }
  ObjNode* nextObject(ObjNode* node) { return node->next == &head_ ? nullptr : node->next; }
  int objectCount() const;

  void setSpritesLoaded(int flag) { spritesLoaded_ = flag ? 1 : 0; }
  int spritesLoaded() const { return spritesLoaded_; }

  LevelStatsCl stats;
  MapRecordSt map;
  std::array<int, 8> skillCounts{};
  int terrainPage = -1;
  std::string setTitle = "Untitled";
  int levelNumber = 0;
  // What the sprite sets were loaded for besides the title and number: the
  // opened file (with its kind) and the level style's path.
  std::string spritesFile;
  std::string spritesStyle;
  SpriteSetCl pibbetSprites, objectSprites, standardSprites;

 private:
  void markSolid(const SpriteCl& sprite, Point position, int flags);
  bool lockMapPage(int page);
  template <typename Op>
  void forTerrainRect(int x0, int x1, int y0, int y1, Op op) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, mapW_ - 1);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, mapH_ - 1);
    for (int y = y0; y <= y1; ++y) {
      uint8_t* row = terrainMap_.data() + static_cast<size_t>(y) * static_cast<size_t>(mapW_);
      for (int x = x0; x <= x1; ++x) op(row[x]);
    }
  }

  ObjNode head_;
  std::vector<uint8_t> terrainMap_;
  int mapW_ = 0, mapH_ = 0;
  std::unique_ptr<std::array<EffectCl*, 41>> effectTable_;
  std::unique_ptr<std::array<MusicCl*, 41>> musicTable_;
  int spritesLoaded_ = 0;
  std::array<TerrainRemovalListener*, REMOVAL_SLOTS> listeners_{};
};
