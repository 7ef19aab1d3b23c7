/*
 * Opens a set or a single level file, keeps the directory of each level, and reads sections or
 * whole levels through one shared stream. openSet must succeed first; it leaves the stream closed
 * and keeps the resolved path for reopening. The public readers bracket their stream access with
 * beginRead and endRead, so they close the stream only if they opened it. loadLevel holds the
 * stream open over several sections, then loads the style's sprites and tables, and finally reads
 * the objects through a fresh opening of the file.
 */
#include "game/data/set.h"

#include <algorithm>

#include "common/paths.h"
#include "format/limits.h"
#include "format/setdir.h"
#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/data/level.h"
#include "game/data/style.h"
#include "game/media/graphics.h"

// Also the way back from a failed openSet. isSet, folderOverride and the decoding buffers stay as
// they are.
void SetCl::reset() {
  closeStream();
  directories.clear();
  count = 0;
  fileName = highScoreName = title = "Untitled";
  path.clear();
  valid = 0;
}

// The file is looked up only while path is empty; later openings reuse the found path until reset
// clears it.
bool SetCl::openStream() {
  if (streamOpen) return true;
  if (path.empty()) {
    std::string folder = folderOverride;
    if (folder.empty() && G.sys) folder = isSet ? G.sys->setsFolder : G.sys->levelsFolder;
    if (folder.empty()) return false;
    auto resolved = resolveInFolder(folder, fileName);
    if (!resolved) return false;
    path = *resolved;
  }
  stream.clearError();
  if (!stream.open(path)) return false;
  stream.clearError();
  streamOpen = 1;
  return true;
}

void SetCl::closeStream() {
  stream.close();
  streamOpen = 0;
}

bool SetCl::openSet(const std::string& name) {
  if (valid && name == fileName) return true;
  reset();
  // Both extensions are four characters long, so size() - 4 below cannot wrap around.
  if (name.size() < 4) return false;
  if (endsWithNoCase(name, ".set"))
    isSet = 1;
  else if (endsWithNoCase(name, ".lev"))
    isSet = 0;
  else
    return false;
  // openStream looks the file up by fileName in the folder that isSet selects, so both must be set
  // before it is called.
  fileName = name;
  highScoreName = name.substr(0, name.size() - 4) + ".hsc";
  if (!openStream()) {
    reset();
    return false;
  }

  if (isSet) {
    SetDirectory dir;
    if (!dir.read(stream)) {
      reset();
      return false;
    }
    title = dir.title;
    directories.assign(dir.positions.size(), LevelPosCl{});
    count = static_cast<int>(dir.positions.size());
    for (size_t i = 0; i < dir.positions.size(); ++i) {
      // One unreadable directory refuses the whole set, so a valid set has a directory for each of
      // its levels.
      if (!directories[i].readAt(stream, dir.positions[i])) {
        reset();
        return false;
      }
    }
  } else {
    title = "Untitled";
    directories.assign(1, LevelPosCl{});
    count = 1;
    if (!directories[0].readAt(stream, 0)) {
      reset();
      return false;
    }
    valid = 1;
    // A level file gets its title from the name in its Stats section: a level named Dawn gives
    // "NOTASET Dawn". If that section cannot be read, the file is refused.
    LevelStatsCl stats;
    if (!stats.readStats(stream, directories[0])) {
      reset();
      return false;
    }
    title = "NOTASET " + stats.name;
  }
  closeStream();
  valid = 1;
  return true;
}

// ---- section readers -------------------------------------------------------

bool SetCl::beginRead(bool& opened) {
  // Stays false when the stream was already open, so endRead leaves it open. loadLevel needs this,
  // since readStyle reads the style name in the middle of its work.
  opened = false;
  if (!valid) return false;
  if (streamOpen) return true;
  if (!openStream()) return false;
  opened = true;
  return true;
}

bool SetCl::enterSection(int number, int entry) {
  const LevelPosCl* d = directory(number);
  return d && d->enter(stream, entry);
}

bool SetCl::headerSection(int number) { return enterSection(number, LEV_HEADER) && readHeaderSection(stream); }

bool SetCl::styleNameSection(int number, std::string& name) {
  return enterSection(number, LEV_STYLE) && readStyleSection(stream, name);
}

bool SetCl::toolsSection(int number, std::array<int, kSkillCount>& counts) {
  // Cleared before the section is entered, so a missing level or section leaves zeros and not the
  // counts of an earlier level.
  counts.fill(0);
  return enterSection(number, LEV_TOOLS) && readToolsSection(stream, counts);
}

bool SetCl::mapSection(int number, MapRecordSt& map, bool withLiveCopy) {
  // Released first, so a failure does not leave the map of an earlier level behind.
  map.release();
  if (!G.gfx || !enterSection(number, LEV_MAP)) return false;
  map.mapPage = G.gfx->loadImage(stream, MAP_MAX_SIDE);
  if (map.mapPage < 0) return false;
  G.gfx->pageSize(map.mapPage, map.mapWidth, map.mapHeight);
  if (withLiveCopy) {
    map.liveMapPage = G.gfx->duplicatePage(map.mapPage);
    // Without the live copy the map page is given up too, so the caller gets both pages or none.
    if (map.liveMapPage < 0) {
      map.release();
      return false;
    }
  }
  return true;
}

bool SetCl::terrainSection(int number, LevelCl& level) {
  // The terrain image is decoded like loadImage does, into the previous
  // terrain page when it has the same size, with buffers kept between loads.
  int page = level.takeTerrainPage();
  // The page taken from the level belongs to this method until setTerrainPage is called, so a
  // failure before that has to free it. A negative page means there is none.
  auto fail = [&]() {
    if (page >= 0 && G.gfx) G.gfx->freePage(page);
    level.clear();
    return false;
  };
  if (!G.gfx || !enterSection(number, LEV_TERRAIN)) {
    if (page >= 0 && G.gfx) G.gfx->freePage(page);
    return false;
  }
  // The checks below compare the image with level.stats, so the level's Stats section must have
  // been read before its terrain.
  ImageRecordHeader h;
  // The terrain has the level's own size, which lies in the limits.
  if (!readImageRecordHeader(stream, h, LEVEL_MAX_SIDE) || h.width < LEVEL_MIN_WIDTH ||
      h.height < LEVEL_MIN_HEIGHT || h.width != level.stats.width || h.height != level.stats.height ||
      !terrainDecoder_.inflateBody(stream, h))
    return fail();

  int w = 0, hgt = 0;
  G.gfx->pageSize(page, w, hgt);
  if (w != h.width || hgt != h.height) {
    // createPage then overwrites the freed index, so when it fails, fail() does not free the old
    // page a second time.
    if (page >= 0) G.gfx->freePage(page);
    page = G.gfx->createPage(h.width, h.height, -2);
    if (page < 0) return fail();
  }
  if (!terrainDecoder_.drawBody(h, G.gfx->is555(), *G.gfx->page(page))) return fail();
  if (!level.setTerrainPage(page)) {
    page = -1;  // freed by the level
    return fail();
  }
  return true;
}

bool SetCl::readHeader(int number) {
  bool opened;
  if (!beginRead(opened)) return false;
  const bool ok = headerSection(number);
  endRead(opened);
  return ok;
}

bool SetCl::readStyleName(int number, std::string& name) {
  bool opened;
  if (!beginRead(opened)) return false;
  const bool ok = styleNameSection(number, name);
  endRead(opened);
  return ok;
}

bool SetCl::readStyle(int number, StyleCl& style) {
  std::string name;
  // A bare file name of the Styles folder; the style matches it without
  // regard to case when no exact match exists.
  if (readStyleName(number, name) && !name.empty() && name.find_first_of("/\\") == std::string::npos &&
      style.open(name, 0))
    return true;
  // A failure leaves the style reset, not bound to the one it held before.
  style.reset();
  return false;
}

bool SetCl::readStats(std::span<LevelStatsCl> stats, int first, int last) {
  // Levels 3 to 5 need three records: level 3 is read through directories[2] into stats[0].
  // Reading stops at the first level that fails, with the earlier records already filled.
  if (first < 1 || last < first || last > count || stats.size() < static_cast<size_t>(last - first + 1))
    return false;
  bool opened;
  if (!beginRead(opened)) return false;
  bool ok = true;
  for (int n = first; n <= last && ok; ++n)
    ok = stats[static_cast<size_t>(n - first)].readStats(stream, directories[static_cast<size_t>(n - 1)]);
  endRead(opened);
  return ok;
}

bool SetCl::readTools(int number, std::array<int, kSkillCount>& counts) {
  bool opened;
  if (!beginRead(opened)) return false;
  const bool ok = toolsSection(number, counts);
  endRead(opened);
  return ok;
}

bool SetCl::readMap(int number, MapRecordSt& map, bool withLiveCopy) {
  bool opened;
  if (!beginRead(opened)) return false;
  const bool ok = mapSection(number, map, withLiveCopy);
  endRead(opened);
  return ok;
}

bool SetCl::readTerrain(int number, LevelCl& level) {
  bool opened;
  if (!beginRead(opened)) return false;
  const bool ok = terrainSection(number, level);
  endRead(opened);
  return ok;
}

bool SetCl::readObjects(int number, LevelCl& level) {
  bool opened;
  if (!beginRead(opened)) return false;
  const LevelPosCl* d = directory(number);
  // Seeks directly instead of calling enterSection, so level.readObjects starts at the section's
  // own position.
  const bool ok = d && stream.seek(static_cast<uint64_t>((*d)[LEV_OBJECTS])) && level.readObjects(stream);
  endRead(opened);
  return ok;
}

bool SetCl::readObjectRecords(int number, std::vector<ObjRecordSt>& records) {
  records.clear();
  bool opened;
  if (!beginRead(opened)) return false;
  bool ok = enterSection(number, LEV_OBJECTS);
  while (ok) {
    ObjRecordSt rec;
    ok = readObjectRecord(stream, rec);
    // The end record closes the list and is not stored. A failed read gives false, but the records
    // before it stay in the list.
    if (!ok || rec.recordClass == OBJREC_END) break;
    records.push_back(rec);
  }
  endRead(opened);
  return ok;
}

// ---- loading a level -------------------------------------------------------

bool SetCl::loadLevel(int number, LevelCl& level, StyleCl& levelStyle) {
  if (!valid || number < 1 || number > count || !openStream()) return false;

  // The order matters: terrainSection compares the image with the width and height from the Stats
  // section. After a failure the remaining steps are skipped, but the stream is still closed.
  bool ok = headerSection(number) && readStyle(number, levelStyle);
  ok = ok && level.stats.readStats(stream, directories[static_cast<size_t>(number - 1)]);
  ok = ok && toolsSection(number, level.skillCounts);
  ok = ok && mapSection(number, level.map, true);
  ok = ok && terrainSection(number, level);
  closeStream();
  if (!ok) return false;

  // The start view lies inside the level.
  level.stats.viewX = std::clamp(level.stats.viewX, 0, level.width() - 320);
  // The limit leaves room for a view 200 high: in a level 400 high, a start of 300 becomes 200.
  level.stats.viewY = std::clamp(level.stats.viewY, 0, level.height() - 200);

  // The sprite sets stay loaded for a retry of the same level of the same
  // file with the same style.
  const std::string fileKey = path + (isSet ? "#set" : "#lev");
  const bool cached = level.spritesLoaded() && level.setTitle == title && level.levelNumber == number &&
                      level.spritesFile == fileKey && level.spritesStyle == levelStyle.path;
  if (!cached) {
    // Cleared before loading, so sprite sets from a load that stops halfway are not taken as
    // cached next time.
    level.setSpritesLoaded(0);
    if (!levelStyle.openStream()) return false;
    const bool loaded = levelStyle.loadSpriteSet(level.pibbetSprites, STY_PIBBETS) &&
                        levelStyle.loadSpriteSet(level.objectSprites, STY_OBJECTS) &&
                        levelStyle.loadSpriteSet(level.standardSprites, STY_STANDARDS) && levelStyle.loadMedia();
    levelStyle.closeStream();
    if (!loaded) return false;
  }

  if (!level.buildEffectTable(levelStyle) || !level.buildMusicTable(levelStyle)) return false;
  level.setSpritesLoaded(1);
  if (!readObjects(number, level)) {
    // Makes the next attempt at this level load its sprites afresh.
    level.setSpritesLoaded(0);
    return false;
  }
  // These four values are what the cached test compares, so they are stored only once the whole
  // level has been loaded.
  level.setTitle = title;
  level.levelNumber = number;
  level.spritesFile = fileKey;
  level.spritesStyle = levelStyle.path;
  return true;
}
