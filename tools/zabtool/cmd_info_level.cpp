// zabtool info FILE.lev|FILE.set: every level's statistics, skill counts,
// style name, map and terrain sizes and object records, read through the
// game's set and level readers.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/text.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "tools/zabtool/headless.h"
#include "tools/zabtool/info.h"
#include "tools/zabtool/json.h"

namespace zabtool {

namespace {

struct LevelInfo {
  LevelStatsCl stats;
  std::array<int, 8> skills{};
  std::string style;
  int mapWidth = 0, mapHeight = 0;
  int terrainWidth = 0, terrainHeight = 0;
  std::vector<ObjRecordSt> objects;
};

const char* const kSkillNames[8] = {"Climber", "Floater", "Bomber", "Blocker",
                                    "Builder", "Basher",  "Miner",  "Digger"};

// The size in the header of the image record of a section.
bool imageSize(SetCl& set, int number, int entry, int& width, int& height) {
  InStream& in = set.stream;
  const LevelPosCl* d = set.directory(number);
  if (!d || !in.seek(static_cast<uint64_t>((*d)[entry])) || in.u8() != 1 || in.u8() != 1) return false;
  width = in.u16();
  height = in.u16();
  return in.ok();
}

bool readLevel(SetCl& set, int number, LevelInfo& info, std::string& reason) {
  const std::string where = "level " + std::to_string(number) + ": ";
  if (!set.readHeader(number)) {
    reason = where + "invalid header";
    return false;
  }
  if (!set.readStats(info.stats, number)) {
    reason = where + "unreadable Stats section";
    return false;
  }
  if (!set.readStyleName(number, info.style)) {
    reason = where + "unreadable Style section";
    return false;
  }
  if (!set.readTools(number, info.skills)) {
    reason = where + "unreadable Tools section";
    return false;
  }
  if (!set.readObjectRecords(number, info.objects)) {
    reason = where + "unreadable Objects section";
    return false;
  }
  const bool opened = set.openStream();
  const bool map = opened && imageSize(set, number, LEV_MAP, info.mapWidth, info.mapHeight);
  const bool terrain = opened && imageSize(set, number, LEV_TERRAIN, info.terrainWidth, info.terrainHeight);
  set.closeStream();
  if (!map || !terrain) {
    reason = where + (map ? "unreadable Terrain section" : "unreadable Map section");
    return false;
  }
  return true;
}

void printJson(const std::string& title, const std::vector<LevelInfo>& levels) {
  JsonWriter j;
  j.beginObject();
  j.key("title").value(cp1252ToUtf8(title));
  j.key("levels").beginArray();
  for (const LevelInfo& l : levels) {
    const LevelStatsCl& s = l.stats;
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
  std::fputs(j.str().c_str(), stdout);
}

void printText(const std::string& path, const std::string& title, const std::vector<LevelInfo>& levels) {
  std::printf("%s\n", path.c_str());
  std::printf("title: %s\n", JsonWriter::quote(cp1252ToUtf8(title)).c_str());
  std::printf("levels: %zu\n", levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelInfo& l = levels[i];
    const LevelStatsCl& s = l.stats;
    std::printf("level %zu: %s by %s\n", i + 1, JsonWriter::quote(cp1252ToUtf8(s.name)).c_str(),
                JsonWriter::quote(cp1252ToUtf8(s.author)).c_str());
    std::printf("  style: %s\n", JsonWriter::quote(cp1252ToUtf8(l.style)).c_str());
    std::printf("  size: %dx%d, view %d,%d, background 0x%04X\n", s.width, s.height, s.viewX, s.viewY,
                static_cast<unsigned>(s.background));
    std::printf("  pibbets %d, to save %d, release rate %d, time %d:%02d, music %d\n", s.pibbetCount, s.toSave,
                s.releaseRate, s.minutes, s.seconds, s.music);
    std::printf("  hints: %d\n", s.hintCount);
    std::printf("  skills:");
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

int describeLevels(const std::string& path, bool json) {
  if (!isRegularFile(path)) return infoFailure(path, "no such file");
  HeadlessGame env(folderOf(path));
  SetCl set;
  set.setFolderOverride(folderOf(path));
  if (!set.openSet(baseName(path))) return infoFailure(path, "not a readable set or level file");
  std::vector<LevelInfo> levels(static_cast<size_t>(set.levelCount()));
  std::string reason;
  for (int n = 1; n <= set.levelCount(); ++n)
    if (!readLevel(set, n, levels[static_cast<size_t>(n - 1)], reason)) return infoFailure(path, reason);
  if (json) printJson(set.title, levels);
  else printText(path, set.title, levels);
  return 0;
}

}  // namespace

}  // namespace zabtool

ZABTOOL_INFO_KIND({".lev", &zabtool::describeLevels});
ZABTOOL_INFO_KIND({".set", &zabtool::describeLevels});
