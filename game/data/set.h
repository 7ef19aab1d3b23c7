// A set file (levels packed one after another) or a single level file opened
// as a set of one level, its level directories, and the level loader.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "format/imagerecord.h"
#include "format/levelsections.h"
#include "game/data/levelpos.h"
#include "game/data/levelstats.h"

class LevelCl;
class StyleCl;
struct MapRecordSt;

class SetCl {
 public:
  SetCl() = default;
  ~SetCl() { reset(); }
  SetCl(const SetCl&) = delete;
  SetCl& operator=(const SetCl&) = delete;

  void reset();
  // Opens a ".set" file of the Sets folder or a ".lev" file of the Levels
  // folder (extension in any case) and reads every level directory. Opening
  // the name that is already open does nothing.
  bool openSet(const std::string& fileName);
  bool openStream();
  void closeStream();

  bool isValid() const { return valid != 0; }
  int levelCount() const { return count; }
  // The folder files are opened from instead of the Sets or Levels folder
  // (tools; empty for the game).
  void setFolderOverride(const std::string& folder) { folderOverride = folder; }
  // Full path of the opened file ("" when none).
  const std::string& openedPath() const { return path; }

  // Loads level number (1..levelCount) into level with its style bound to
  // levelStyle, its sprite sets, effect and music tables, and its objects
  // created (not yet attached to a play state).
  bool loadLevel(int number, LevelCl& level, StyleCl& levelStyle);

  // Section readers of level number; each opens the stream when it is closed
  // and then closes it again.
  bool readHeader(int number);
  bool readStyleName(int number, std::string& name);
  bool readStyle(int number, StyleCl& style);
  // Reads the Stats sections of levels first..last into consecutive records.
  bool readStats(std::span<LevelStatsCl> stats, int first, int last);
  bool readStats(LevelStatsCl& stats, int number) { return readStats(std::span(&stats, 1), number, number); }
  bool readTools(int number, std::array<int, kSkillCount>& counts);
  bool readMap(int number, MapRecordSt& map, bool withLiveCopy);
  bool readTerrain(int number, LevelCl& level);
  bool readObjects(int number, LevelCl& level);
  // The object records of level number as stored, without a style (tools).
  bool readObjectRecords(int number, std::vector<ObjRecordSt>& records);

  const LevelPosCl* directory(int number) const {
    return number >= 1 && number <= count ? &directories[static_cast<size_t>(number - 1)] : nullptr;
  }

  std::string fileName = "Untitled";
  std::string highScoreName = "Untitled";
  std::string title = "Untitled";
  int valid = 0;
  int isSet = 1;
  int streamOpen = 0;
  std::vector<LevelPosCl> directories;
  FileInStream stream;

 private:
  // Opens the stream when it is closed; opened tells whether this call did.
  bool beginRead(bool& opened);
  void endRead(bool opened) {
    if (opened) closeStream();
  }
  // Seeks to a section of level number and checks its version byte.
  bool enterSection(int number, int entry);
  bool headerSection(int number);
  bool styleNameSection(int number, std::string& name);
  bool toolsSection(int number, std::array<int, kSkillCount>& counts);
  bool mapSection(int number, MapRecordSt& map, bool withLiveCopy);
  bool terrainSection(int number, LevelCl& level);

  int count = 0;
  std::string path;
  // Terrain decoding buffers, kept between loads.
  ImageRecordDecoder terrainDecoder_;
  std::string folderOverride;
};
