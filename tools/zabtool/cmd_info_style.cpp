// zabtool info FILE.sty: the directory, texts, sprite sets and file lists of
// a compiled style, read through the game's style and sprite-set readers.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/imagecodec.h"
#include "common/paths.h"
#include "common/text.h"
#include "game/data/sprites.h"
#include "game/data/style.h"
#include "tools/zabtool/headless.h"
#include "tools/zabtool/info.h"
#include "tools/zabtool/json.h"

namespace zabtool {

namespace {

struct SetInfo {
  const char* key;
  const char* title;
  int entry;
  int form = 0;  // 0 absent
  std::string link{};
  int width = 0, height = 0;
  std::vector<SpriteCl> sprites{};
  std::vector<StyObjCl> objects{};
};

struct ListEntryInfo {
  int number = 0;
  uint64_t bytes = 0;  // the entry's record in the style file
  bool image = false;
  int width = 0, height = 0;  // image records
  uint32_t fileBytes = 0;     // sound records: the stored file's size
};

struct ListInfo {
  const char* key;
  const char* title;
  int entry;
  bool present = false;
  std::vector<ListEntryInfo> entries{};
};

struct StyleInfo {
  std::array<uint32_t, STY_DIR_COUNT> directory{};
  std::optional<std::string> texts[3];
  std::vector<SetInfo> sets;
  std::vector<ListInfo> lists;
};

const char* const kTextKeys[3] = {"header", "style", "author"};

const char* kindName(int kind) {
  switch (kind) {
    case OBJ_KIND_WINDOW: return "Window";
    case OBJ_KIND_ACTIVATE: return "Activate";
    case OBJ_KIND_CONSTANT: return "Constant";
    default: return "none";
  }
}

const char* subtypeName(int kind, int subtype) {
  if (kind == OBJ_KIND_WINDOW) return "";
  switch (subtype) {
    case 1: return "Exit";
    case 2: return "Water";
    case 3: return "Fire";
    case 4: return "Harmless";
    case 5: return "Death";
    case 6: return "Teleporter";
    case 7: return "Receiver";
    case 8: return "TwoWayTele";
    case 9: return "GravUp";
    case 10: return "GravDown";
    case 11: return "Hint";
    case 12: return "SingleTele";
    case 13: return "Splat";
    case 14: return "NoSplat";
    default: return "unknown";
  }
}

// One image record at the stream position, through the game's image reader.
bool readImageEntry(InStream& in, ListEntryInfo& e) {
  SpriteSetCl set;
  if (!set.readImage(in)) return false;
  e.image = true;
  e.width = set.sheetWidth;
  e.height = set.sheetHeight;
  return true;
}

// One sound record: u8 version 1, u32 C, u32 U, C bytes of zlib data.
bool readSoundEntry(InStream& in, ListEntryInfo& e) {
  uint8_t version = in.u8();
  uint32_t c = in.u32();
  e.fileBytes = in.u32();
  return in.ok() && version == 1 && in.skip(c);
}

bool readList(StyleCl& style, ListInfo& list, std::string& reason) {
  InStream& in = style.stream;
  in.clearError();
  in.seek(style.directory[static_cast<size_t>(list.entry)]);
  uint8_t version = in.u8();
  int count = in.u8();
  if (!in.ok() || version != 1) {
    reason = std::string("unreadable ") + list.title + " section";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    ListEntryInfo e;
    e.number = in.u8();
    uint64_t start = in.tell();
    bool ok = false;
    if (in.ok()) {
      if (list.entry == STY_DIR_IMAGES) {
        ok = readImageEntry(in, e);
      } else if (list.entry == STY_DIR_MUSIC || list.entry == STY_DIR_SOUNDS) {
        ok = readSoundEntry(in, e);
      } else {
        // Other files are image records (bitmaps) or sound records.
        ok = readImageEntry(in, e);
        if (!ok) {
          in.clearError();
          in.seek(start);
          ok = readSoundEntry(in, e);
        }
      }
    }
    if (!ok) {
      reason = std::string("unreadable entry ") + std::to_string(i) + " of the " + list.title + " section";
      return false;
    }
    e.bytes = in.tell() - start;
    list.entries.push_back(e);
  }
  return true;
}

bool readSet(StyleCl& style, SetInfo& s, std::string& reason) {
  InStream& in = style.stream;
  in.clearError();
  in.seek(style.directory[static_cast<size_t>(s.entry)]);
  s.form = in.u8();
  reason = std::string("unreadable ") + s.title + " section";
  if (!in.ok()) return false;
  if (s.form == 2) {
    s.link = in.countedString();
    return in.ok();
  }
  if (s.form != 1) return false;
  SpriteSetCl set;
  if (!set.readImage(in) || !set.readSprites(in) || !set.readObjects(in)) return false;
  s.width = set.sheetWidth;
  s.height = set.sheetHeight;
  s.sprites = set.sprites;
  s.objects = set.objects;
  return true;
}

bool loadInfo(const std::string& path, StyleInfo& info, std::string& reason) {
  if (!isRegularFile(path)) {
    reason = "no such file";
    return false;
  }
  HeadlessGame env(folderOf(path));
  StyleCl style;
  if (!style.open(baseName(path), 0) || !style.openStream()) {
    reason = "cannot open the file";
    return false;
  }
  if (!style.readDirectory()) {
    reason = "no readable directory";
    return false;
  }
  info.directory = style.directory;
  const char* titles[3] = {"Header", "Style", "Author"};
  for (int t = 0; t < 3; ++t) {
    if (style.directory[static_cast<size_t>(t)] == 0) continue;
    style.stream.clearError();
    style.stream.seek(style.directory[static_cast<size_t>(t)]);
    std::string text = style.stream.countedString();
    if (!style.stream.ok()) {
      reason = std::string("unreadable ") + titles[t] + " section";
      return false;
    }
    info.texts[t] = cp1252ToUtf8(text);
  }
  info.sets = {{"standards", "Standards", 3},  {"sketches", "Sketches", 4}, {"erasers", "Erasers", 5},
               {"pibbets", "Pibbets", 6},      {"objects", "Objects", 7},   {"graphics", "Graphics", 8}};
  for (SetInfo& s : info.sets)
    if (style.directory[static_cast<size_t>(s.entry)] != 0 && !readSet(style, s, reason)) return false;
  info.lists = {{"music", "Music", STY_DIR_MUSIC},
                {"sounds", "Sounds", STY_DIR_SOUNDS},
                {"images", "Images", STY_DIR_IMAGES},
                {"files", "Files", 13}};
  for (ListInfo& l : info.lists) {
    l.present = style.directory[static_cast<size_t>(l.entry)] != 0;
    if (l.present && !readList(style, l, reason)) return false;
  }
  return true;
}

void printJson(const std::string& path, const StyleInfo& info) {
  JsonWriter j;
  j.beginObject();
  j.key("file").value(path);
  j.key("directory").beginArray();
  for (uint32_t e : info.directory) j.value(e);
  j.endArray();
  for (int t = 0; t < 3; ++t) {
    j.key(kTextKeys[t]);
    if (info.texts[t]) j.value(*info.texts[t]);
    else j.null();
  }
  j.key("sets").beginObject();
  for (const SetInfo& s : info.sets) {
    j.key(s.key).beginObject();
    j.key("form").value(s.form);
    j.key("link");
    if (s.form == 2) j.value(cp1252ToUtf8(s.link));
    else j.null();
    j.key("width").value(s.width);
    j.key("height").value(s.height);
    j.key("sprites").beginArray();
    for (size_t i = 0; i < s.sprites.size(); ++i) {
      const SpriteCl& sp = s.sprites[i];
      j.beginObject();
      j.key("index").value(static_cast<int>(i));
      j.key("left").value(sp.left).key("top").value(sp.top);
      j.key("right").value(sp.right).key("bottom").value(sp.bottom);
      j.key("hotX").value(sp.hotX).key("hotY").value(sp.hotY);
      j.endObject();
    }
    j.endArray();
    j.key("definitions").beginArray();
    for (const StyObjCl& o : s.objects) {
      j.beginObject();
      j.key("kind").value(o.kind);
      j.key("subtype").value(o.subtype);
      j.key("first").value(o.firstFrame).key("last").value(o.lastFrame);
      j.key("area").beginArray();
      for (int a : o.area) j.value(a);
      j.endArray();
      j.key("point").beginArray().value(o.point[0]).value(o.point[1]).endArray();
      j.key("sound").value(o.sound);
      j.endObject();
    }
    j.endArray();
    j.endObject();
  }
  j.endObject();
  for (const ListInfo& l : info.lists) {
    j.key(l.key);
    if (!l.present) {
      j.null();
      continue;
    }
    j.beginArray();
    for (const ListEntryInfo& e : l.entries) {
      j.beginObject();
      j.key("number").value(e.number);
      j.key("bytes").value(e.bytes);
      j.key("kind").value(e.image ? "image" : "sound");
      if (e.image) {
        j.key("width").value(e.width).key("height").value(e.height);
      } else {
        j.key("fileBytes").value(e.fileBytes);
      }
      j.endObject();
    }
    j.endArray();
  }
  j.endObject();
  std::fputs(j.str().c_str(), stdout);
}

void printText(const std::string& path, const StyleInfo& info) {
  std::printf("%s\n", path.c_str());
  std::printf("directory at %u:", info.directory[STY_DIR_SELF]);
  for (uint32_t e : info.directory) std::printf(" %u", e);
  std::printf("\n");
  for (int t = 0; t < 3; ++t) {
    if (info.texts[t]) std::printf("%s: %s\n", kTextKeys[t], JsonWriter::quote(*info.texts[t]).c_str());
    else std::printf("%s: absent\n", kTextKeys[t]);
  }
  for (const SetInfo& s : info.sets) {
    if (s.form == 0) {
      std::printf("%s: absent\n", s.key);
    } else if (s.form == 2) {
      std::printf("%s: link to %s\n", s.key, JsonWriter::quote(cp1252ToUtf8(s.link)).c_str());
    } else {
      std::printf("%s: sheet %dx%d, %zu sprites, %zu definitions\n", s.key, s.width, s.height, s.sprites.size(),
                  s.objects.size());
      for (size_t i = 0; i < s.sprites.size(); ++i) {
        const SpriteCl& sp = s.sprites[i];
        std::printf("  sprite %zu: %d,%d - %d,%d hotspot %d,%d\n", i, sp.left, sp.top, sp.right, sp.bottom, sp.hotX,
                    sp.hotY);
      }
      for (size_t i = 0; i < s.objects.size(); ++i) {
        const StyObjCl& o = s.objects[i];
        std::printf("  definition %zu: %s%s%s (kind %d, subtype %d), frames %d..%d, area %d,%d,%d,%d%s, point %d,%d, sound %d\n",
                    i, kindName(o.kind), o.kind == OBJ_KIND_WINDOW ? "" : " ", subtypeName(o.kind, o.subtype), o.kind, o.subtype, o.firstFrame, o.lastFrame,
                    o.area[0], o.area[1], o.area[2], o.area[3], o.isCircle() ? " (circle)" : "", o.point[0],
                    o.point[1], o.sound);
      }
    }
  }
  for (const ListInfo& l : info.lists) {
    if (!l.present) {
      std::printf("%s: absent\n", l.key);
      continue;
    }
    std::printf("%s: %zu entries\n", l.key, l.entries.size());
    for (const ListEntryInfo& e : l.entries) {
      if (e.image)
        std::printf("  number %d: image %dx%d, %llu bytes\n", e.number, e.width, e.height,
                    static_cast<unsigned long long>(e.bytes));
      else
        std::printf("  number %d: file of %u bytes, %llu bytes stored\n", e.number, e.fileBytes,
                    static_cast<unsigned long long>(e.bytes));
    }
  }
}

int describeStyle(const std::string& path, bool json) {
  StyleInfo info;
  std::string reason;
  if (!loadInfo(path, info, reason)) return infoFailure(path, reason);
  if (json) printJson(path, info);
  else printText(path, info);
  return 0;
}

}  // namespace

}  // namespace zabtool

ZABTOOL_INFO_KIND({".sty", &zabtool::describeStyle});
