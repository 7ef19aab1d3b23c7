/*
 * Walks a level section by section, entering each through the directory and parsing it with the
 * ordinary readers, and stops at the first failure with a reason. The parsed values are thrown
 * away, except that the Stats size is held for comparison with the Terrain image, so Stats must be
 * read first. The object records come last and are read up to their end mark.
 */
#include "format/levelcheck.h"

#include "format/imagerecord.h"
#include "format/leveldir.h"
#include "format/levelsections.h"
#include "format/limits.h"

bool checkLevel(InStream& in, uint64_t base, std::string& reason) {
  LevelDirectory dir;
  std::string style;
  LevelStatsRecord stats;
  std::array<int, kSkillCount> tools{};
  Page map, terrain;
  ImageRecordHeader h;
  in.clearError();
  if (!dir.readAt(in, base)) {
    reason = "no readable directory";
  } else if (!dir.enter(in, LEV_HEADER) || !readHeaderSection(in)) {
    reason = "invalid header";
  } else if (!dir.enter(in, LEV_STYLE) || !readStyleSection(in, style) || style.empty()) {
    reason = "unreadable Style section";
  } else if (!dir.enter(in, LEV_STATS) || !readStatsSection(in, stats)) {
    reason = "unreadable Stats section";
  } else if (!dir.enter(in, LEV_TOOLS) || !readToolsSection(in, tools)) {
    reason = "unreadable Tools section";
  } else if (!dir.enter(in, LEV_MAP) || !decodeImageRecord(in, false, map, MAP_MAX_SIDE)) {
    reason = "unreadable Map section";
  } else if (!dir.enter(in, LEV_TERRAIN) || !decodeImageRecord(in, false, terrain, LEVEL_MAX_SIDE, &h) ||
             h.width < LEVEL_MIN_WIDTH || h.height < LEVEL_MIN_HEIGHT || h.width != stats.width ||
             h.height != stats.height) {
    // Also reached when the image decodes but is below the minimum size or differs from the size
    // in Stats.
    reason = "unreadable Terrain section";
  } else if (!dir.enter(in, LEV_OBJECTS)) {
    reason = "unreadable Objects section";
  } else {
    for (;;) {
      ObjRecordSt rec;
      if (!readObjectRecord(in, rec)) {
        reason = "unreadable Objects section";
        return false;
      }
      // The end mark is the only way to succeed; data that run out before it fail in
      // readObjectRecord.
      if (rec.recordClass == OBJREC_END) return true;
    }
  }
  return false;
}

bool checkLevelFile(const std::string& path, std::string& reason) {
  FileInStream in;
  if (!in.open(path)) {
    reason = "cannot open the file";
    return false;
  }
  return checkLevel(in, 0, reason);
}
