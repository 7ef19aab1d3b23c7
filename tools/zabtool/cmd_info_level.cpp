// zabtool info FILE.lev|FILE.set: every level's statistics, skill counts,
// style name, map and terrain sizes and object records, read through the
// format library's readers.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/text.h"
#include "common/page.h"
#include "format/imagerecord.h"
#include "format/leveldir.h"
#include "format/levelsections.h"
#include "format/names.h"
#include "format/setdir.h"
#include "tools/zabtool/info.h"
#include "tools/zabtool/json.h"

namespace zabtool {

namespace {

// Reads the levels of a level file or a set file and prints them as text or JSON. Opening yields
// one directory per level, each directory is then used to fill one of these records, and only when
// all records are complete does a printer run. An unreadable section therefore gives an error with
// no partial listing. All reading goes through one stream, which is repositioned for each section
// and has its error state cleared in between.
struct LevelInfo {
  LevelStatsRecord stats;
  int background = 0;  // 5-6-5
  int hintCount = 0;
  std::array<int, kSkillCount> skills{};
  std::string style;
  int mapWidth = 0, mapHeight = 0;
  int terrainWidth = 0, terrainHeight = 0;
  std::vector<ObjRecordSt> objects;
};

// The size in the header of the image record of a section.
bool imageSize(InStream& in, const LevelDirectory& d, int entry, int& width, int& height) {
  // Only the size is read, not the pixels, so a damaged picture behind a good header goes
  // unnoticed here.
  return d.enter(in, entry) && readImageRecordSize(in, width, height);
}

// The list has no count: it ends at an end record, which is not stored. Data that stops before
// that record is a failure, though the objects read so far remain in the vector.
bool readObjects(InStream& in, const LevelDirectory& d, std::vector<ObjRecordSt>& objects) {
  if (!d.enter(in, LEV_OBJECTS)) return false;
  for (;;) {
    ObjRecordSt rec;
    if (!readObjectRecord(in, rec)) return false;
    if (rec.recordClass == OBJREC_END) return true;
    objects.push_back(rec);
  }
}

// Fills info section by section and stops at the first failure, with a reason that names the level
// and the section. On failure info is only partly filled and must not be printed.
bool readLevel(InStream& in, const LevelDirectory& d, int number, LevelInfo& info, std::string& reason) {
  const std::string where = "level " + std::to_string(number) + ": ";
  in.clearError();
  if (!d.enter(in, LEV_HEADER) || !readHeaderSection(in)) {
    reason = where + "invalid header";
    return false;
  }
  // The error state is cleared before each section, so that trouble left from an earlier read is
  // not taken for a fault in this one.
  in.clearError();
  if (!d.enter(in, LEV_STATS) || !readStatsSection(in, info.stats)) {
    reason = where + "unreadable Stats section";
    return false;
  }
  const uint32_t c = info.stats.colour;
  // The colour holds red in its lowest byte, then green, then blue: 0x783C28 splits into 0x28 =
  // 40, 0x3C = 60 and 0x78 = 120.
  info.background = rgb565(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                           static_cast<int>((c >> 16) & 0xFF));
  // Only the number of hints is kept; the text stays in the statistics record.
  info.hintCount = static_cast<int>(splitHints(info.stats.hints).size());
  in.clearError();
  if (!d.enter(in, LEV_STYLE) || !readStyleSection(in, info.style)) {
    reason = where + "unreadable Style section";
    return false;
  }
  in.clearError();
  if (!d.enter(in, LEV_TOOLS) || !readToolsSection(in, info.skills)) {
    reason = where + "unreadable Tools section";
    return false;
  }
  in.clearError();
  if (!readObjects(in, d, info.objects)) {
    reason = where + "unreadable Objects section";
    return false;
  }
  in.clearError();
  const bool map = imageSize(in, d, LEV_MAP, info.mapWidth, info.mapHeight);
  in.clearError();
  const bool terrain = imageSize(in, d, LEV_TERRAIN, info.terrainWidth, info.terrainHeight);
  // Both sizes have been tried by now. If both failed, the message names the Map section.
  if (!map || !terrain) {
    reason = where + (map ? "unreadable Terrain section" : "unreadable Map section");
    return false;
  }
  return true;
}

// The directories of the levels of a set file, or of the one level of a
// level file, and the title the game gives it.
bool openLevels(InStream& in, bool isSet, std::vector<LevelDirectory>& dirs, std::string& title) {
  if (isSet) {
    SetDirectory set;
    if (!set.read(in)) return false;
    title = set.title;
    // One unreadable directory rejects the whole set, even if the levels before it were fine.
    for (uint32_t p : set.positions) {
      LevelDirectory d;
      if (!d.readAt(in, p)) return false;
      dirs.push_back(d);
    }
    return true;
  }
  LevelDirectory d;
  LevelStatsRecord stats;
  // A single level starts at position 0. Its statistics are read here only for the title and are
  // read again with the other sections.
  if (!d.readAt(in, 0) || !d.enter(in, LEV_STATS) || !readStatsSection(in, stats)) return false;
  dirs.push_back(d);
  title = "NOTASET " + stats.name;
  return true;
}

void printJson(const std::string& title, const std::vector<LevelInfo>& levels) {
  JsonWriter j;
  j.beginObject();
  // File strings are in Windows code page 1252, while JSON has to be UTF-8, so each one is
  // converted before it is written.
  j.key("title").value(cp1252ToUtf8(title));
  j.key("levels").beginArray();
  for (const LevelInfo& l : levels) {
    const LevelStatsRecord& s = l.stats;
    j.beginObject();
    j.key("name").value(cp1252ToUtf8(s.name));
    j.key("author").value(cp1252ToUtf8(s.author));
    j.key("style").value(cp1252ToUtf8(l.style));
    j.key("width").value(s.width).key("height").value(s.height);
    j.key("pibbets").value(s.pibbetCount).key("toSave").value(s.toSave);
    j.key("releaseRate").value(s.releaseRate);
    j.key("minutes").value(s.minutes).key("seconds").value(s.seconds);
    j.key("music").value(s.music);
    j.key("skills").beginArray();
    for (int n : l.skills) j.value(n);
    j.endArray();
    j.key("objects").beginArray();
    for (const ObjRecordSt& o : l.objects) {
      j.beginObject();
      j.key("class").value(o.recordClass);
      // The class decides which fields a record has: a box gives its type and edges, anything else
      // a definition, a position and flags. The class itself is written first, so a reader can
      // tell which keys follow.
      if (o.recordClass == OBJREC_BOX) {
        j.key("box").value(o.boxType);
        j.key("left").value(o.left).key("top").value(o.top);
        j.key("right").value(o.right).key("bottom").value(o.bottom);
      } else {
        j.key("definition").value(o.definition);
        j.key("x").value(o.x).key("y").value(o.y);
        j.key("flipLR").value(o.flipLR).key("flipUD").value(o.flipUD);
        j.key("fake").value(o.fake).key("back").value(o.drawInBack);
        j.key("data").value(o.data);
      }
      j.endObject();
    }
    j.endArray();
    j.key("mapWidth").value(l.mapWidth).key("mapHeight").value(l.mapHeight);
    j.key("terrainWidth").value(l.terrainWidth).key("terrainHeight").value(l.terrainHeight);
    j.endObject();
  }
  j.endArray();
  j.endObject();
  // The document is built in memory and written in one go.
  std::fputs(j.str().c_str(), stdout);
}

void printText(const std::string& path, const std::string& title, const std::vector<LevelInfo>& levels) {
  std::printf("%s\n", path.c_str());
  std::printf("title: %s\n", JsonWriter::quote(cp1252ToUtf8(title)).c_str());
  std::printf("levels: %zu\n", levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelInfo& l = levels[i];
    const LevelStatsRecord& s = l.stats;
    // Levels count from 1 here, as they do in the error messages. Names are quoted, which keeps
    // odd characters within their line.
    std::printf("level %zu: %s by %s\n", i + 1, JsonWriter::quote(cp1252ToUtf8(s.name)).c_str(),
                JsonWriter::quote(cp1252ToUtf8(s.author)).c_str());
    std::printf("  style: %s\n", JsonWriter::quote(cp1252ToUtf8(l.style)).c_str());
    std::printf("  size: %dx%d, view %d,%d, background 0x%04X\n", s.width, s.height, s.viewX, s.viewY,
                static_cast<unsigned>(l.background));
    // Seconds are padded to two digits, so two minutes print as 2:00.
    std::printf("  pibbets %d, to save %d, release rate %d, time %d:%02d, music %d\n", s.pibbetCount, s.toSave,
                s.releaseRate, s.minutes, s.seconds, s.music);
    std::printf("  hints: %d\n", l.hintCount);
    std::printf("  skills:");
    // The first seven skills are followed by a comma, the eighth is not.
    for (int k = 0; k < 8; ++k) std::printf(" %s %d%s", kSkillNames[k], l.skills[static_cast<size_t>(k)], k < 7 ? "," : "");
    std::printf("\n");
    std::printf("  map: %dx%d\n", l.mapWidth, l.mapHeight);
    std::printf("  terrain: %dx%d\n", l.terrainWidth, l.terrainHeight);
    std::printf("  objects: %zu\n", l.objects.size());
    for (const ObjRecordSt& o : l.objects) {
      if (o.recordClass == OBJREC_BOX)
        std::printf("    box %d: %d,%d - %d,%d\n", o.boxType, o.left, o.top, o.right, o.bottom);
      else
        std::printf("    object: definition %d at %d,%d, flip left-right %d, flip up-down %d, fake %d, back %d, data %d\n",
                    o.definition, o.x, o.y, o.flipLR, o.flipUD, o.fake, o.drawInBack, o.data);
    }
  }
}

// Works in three stages: open the directories, read every level, then print. Each failure returns
// through infoFailure before the first output.
int describeLevels(const std::string& path, bool json) {
  if (!isRegularFile(path)) return infoFailure(path, "no such file");
  FileInStream in;
  std::vector<LevelDirectory> dirs;
  std::string title;
  // Only the file name's ending, in upper or lower case, decides whether the data is read as a
  // set; the contents are not asked.
  if (!in.open(path) || !openLevels(in, endsWithNoCase(path, ".set"), dirs, title))
    return infoFailure(path, "not a readable set or level file");
  // Sized in advance, so that record n belongs to directory n.
  std::vector<LevelInfo> levels(dirs.size());
  std::string reason;
  for (size_t n = 0; n < dirs.size(); ++n)
    if (!readLevel(in, dirs[n], static_cast<int>(n + 1), levels[n], reason)) return infoFailure(path, reason);
  if (json) printJson(title, levels);
  else printText(path, title, levels);
  return 0;
}

}  // namespace

}  // namespace zabtool

// Both extensions share one describer, which tells them apart by the path it is given.
ZABTOOL_INFO_KIND({".lev", &zabtool::describeLevels});
ZABTOOL_INFO_KIND({".set", &zabtool::describeLevels});
