// zabtool info FILE.sty: the directory, texts, sprite sets and file lists of
// a compiled style, read through the format library's readers.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/text.h"
#include "format/imagerecord.h"
#include "format/limits.h"
#include "format/names.h"
#include "format/objecttable.h"
#include "format/packedfile.h"
#include "format/spritetable.h"
#include "format/styledir.h"
#include "tools/zabtool/info.h"
#include "tools/zabtool/json.h"

namespace zabtool {

namespace {

// Loads a whole compiled style into plain view structs first and prints it afterwards, so a file
// that fails halfway gives a reason and no partial listing. describeStyle runs loadInfo, which
// reads the directory, then the texts, sprite sets and file lists it names, all from one seekable
// stream. Sections are found through the directory, so each reader clears the stream's error state
// and seeks before it reads. The filled StyleInfo then goes to printJson or printText, which only
// read it. The first error ends the load.
struct SpriteView {
  int left = 0, top = 0, right = 0, bottom = 0;
  int hotX = 0, hotY = 0;
};

// A definition as the game holds it: an unfilled one has frames -1..-1, and
// sound 0 stands for the kind's default.
struct DefinitionView {
  // The defaults below are what an unfilled slot shows in both listings, since readSet overwrites
  // them only for definitions present in the table.
  int kind = 0, subtype = 0;
  int firstFrame = -1, lastFrame = -1;
  int area[4] = {0, 0, 0, 0};
  int point[2] = {0, 0};
  // readSet has already replaced a stored 0 by the default of the kind and subtype, so this is the
  // resolved number and not the raw field.
  int sound = 0;
  // The fourth area value doubles as a flag. Only printText marks the circle in words; the JSON
  // gives the four raw values.
  bool isCircle() const { return area[3] == kCircleMark; }
};

// loadInfo fills key, title and entry by position in braces, so these three must stay first and in
// this order. The key names the set in the output, the title appears in error reasons.
struct SetInfo {
  const char* key;
  const char* title;
  int entry;
  int form = 0;  // 0 absent
  // Kept in the file's code page and converted when printed, unlike the texts, which loadInfo
  // converts on loading.
  std::string link{};
  int width = 0, height = 0;
  std::vector<SpriteView> sprites{};
  std::vector<DefinitionView> objects{};
};

struct ListEntryInfo {
  int number = 0;
  // Counted from after the number byte, so that byte is not included.
  uint64_t bytes = 0;  // the entry's record in the style file
  bool image = false;
  int width = 0, height = 0;  // image records
  uint32_t fileBytes = 0;     // sound records: the stored file's size
};

struct ListInfo {
  const char* key;
  const char* title;
  int entry;
  // Tells a missing section from one with no entries: JSON prints null for the first and an empty
  // array for the second.
  bool present = false;
  std::vector<ListEntryInfo> entries{};
};

struct StyleInfo {
  StyleDirectory directory;
  // An empty optional means the section is absent; a section that holds an empty text is still
  // present and prints as an empty string.
  std::optional<std::string> texts[3];
  std::vector<SetInfo> sets;
  std::vector<ListInfo> lists;
};

// Indexed by the same 0..2 that loadInfo uses as directory entry numbers, so the order here must
// match the titles and texts there.
const char* const kTextKeys[3] = {"header", "style", "author"};

// One image record at the stream position.
bool readImageEntry(InStream& in, ListEntryInfo& e) {
  // The picture is decoded only to learn its size and to move the stream past the record. The
  // entry is changed only on success, so readList can retry the same entry as a sound.
  Page page;
  if (!decodeImageRecord(in, false, page, kMaxSheetSide)) return false;
  e.image = true;
  e.width = page.width;
  e.height = page.height;
  return true;
}

// One packed file record.
bool readSoundEntry(InStream& in, ListEntryInfo& e) {
  PackedFileHeader h;
  // The record is skipped, not unpacked; the size reported comes from its header. Any version
  // other than 1 counts as unreadable.
  bool whole = skipPackedRecord(in, &h);
  e.fileBytes = h.uncompressed;
  return whole && h.version == 1;
}

// Reads the entries one after another, since each starts where the previous one ends. One bad
// entry therefore fails the whole list.
bool readList(InStream& in, const StyleDirectory& dir, ListInfo& list, std::string& reason) {
  in.clearError();
  int count = 0;
  if (!dir.seek(in, list.entry) || !readFileListHead(in, count)) {
    reason = std::string("unreadable ") + list.title + " section";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    ListEntryInfo e;
    // The number is stored in the file and is independent of the position i; gaps and duplicates
    // are listed as they stand.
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
        // The failed image attempt may have moved the stream and set its error state, so both are
        // reset to the record's start before it is tried as a sound.
        if (!ok) {
          in.clearError();
          in.seek(start);
          ok = readSoundEntry(in, e);
        }
      }
    }
    if (!ok) {
      // The position counts from 0: a bad third record in the music list gives "unreadable entry 2
      // of the Music section".
      reason = std::string("unreadable entry ") + std::to_string(i) + " of the " + list.title + " section";
      return false;
    }
    // Relies on the reader having stopped exactly at the record's end, which is also where the
    // next number byte is read.
    e.bytes = in.tell() - start;
    list.entries.push_back(e);
  }
  return true;
}

bool readSet(InStream& in, const StyleDirectory& dir, SetInfo& s, std::string& reason) {
  in.clearError();
  // Set in advance for all the failure returns below; on success the text is left behind and must
  // be ignored.
  reason = std::string("unreadable ") + s.title + " section";
  if (!dir.seek(in, s.entry) || !readSpriteSetHead(in, s.form, s.link)) return false;
  // A linked set holds only the name of its source here, so size, sprites and definitions stay
  // empty. The link is not followed.
  if (s.form == SET_FORM_LINK) return true;
  if (s.form != SET_FORM_INLINE) return false;
  Page sheet;
  std::vector<SpriteRect> rects;
  SheetObjectTable table;
  // The three parts follow each other in the stream, and the sprite table needs the sheet's size,
  // so this order is fixed.
  if (!decodeImageRecord(in, false, sheet, kMaxSheetSide) ||
      !readSpriteTable(in, sheet.width, sheet.height, rects) || !readObjectTable(in, table))
    return false;
  s.width = sheet.width;
  s.height = sheet.height;
  for (const SpriteRect& r : rects) s.sprites.push_back({r.left, r.top, r.right, r.bottom, 0, 0});
  const int count = static_cast<int>(s.sprites.size());
  // Sprites without a mark keep hotspot 0,0. Where marks overlap, the later one in the table wins.
  // The callback indexes without a check and depends on getting indices from 0 to count - 1.
  for (const SpriteRangeMark& m : table.hotspots)
    forMarkedSprites(m, count, [&](int i) {
      s.sprites[static_cast<size_t>(i)].hotX = m.x;
      s.sprites[static_cast<size_t>(i)].hotY = m.y;
    });
  // Sized by the declared count, not by the definitions read: 5 declared with 3 present gives 5
  // views, the last two unfilled. The loop below needs definitions to be no longer than declared.
  s.objects.assign(static_cast<size_t>(table.declared), DefinitionView{});
  for (size_t i = 0; i < table.definitions.size(); ++i) {
    const ObjectDefinition& d = table.definitions[i];
    DefinitionView& o = s.objects[i];
    o.kind = d.kind;
    o.subtype = d.subtype;
    o.firstFrame = d.first;
    o.lastFrame = d.last;
    std::copy(d.area, d.area + 4, o.area);
    o.point[0] = d.x;
    o.point[1] = d.y;
    o.sound = d.sound != 0 ? d.sound : defaultObjectSound(d.kind, d.subtype);
  }
  return true;
}

bool loadInfo(const std::string& path, StyleInfo& info, std::string& reason) {
  if (!isRegularFile(path)) {
    reason = "no such file";
    return false;
  }
  FileInStream in;
  if (!in.open(path)) {
    reason = "cannot open the file";
    return false;
  }
  if (!info.directory.read(in)) {
    reason = "no readable directory";
    return false;
  }
  const char* titles[3] = {"Header", "Style", "Author"};
  for (int t = 0; t < 3; ++t) {
    // The loop index is itself the directory entry number of the text.
    if (!info.directory.has(t)) continue;
    in.clearError();
    std::string text;
    if (!readTextSection(in, info.directory, t, text)) {
      reason = std::string("unreadable ") + titles[t] + " section";
      return false;
    }
    info.texts[t] = cp1252ToUtf8(text);
  }
  // This order is also the order of output. Absent sets stay in the vector with form 0.
  info.sets = {{"standards", "Standards", STY_DIR_STANDARDS}, {"sketches", "Sketches", STY_DIR_SKETCHES},
               {"erasers", "Erasers", STY_DIR_ERASERS},       {"pibbets", "Pibbets", STY_DIR_PIBBETS},
               {"objects", "Objects", STY_DIR_OBJECTS},       {"graphics", "Graphics", STY_DIR_GRAPHICS}};
  for (SetInfo& s : info.sets)
    if (info.directory.has(s.entry) && !readSet(in, info.directory, s, reason)) return false;
  info.lists = {{"music", "Music", STY_DIR_MUSIC},
                {"sounds", "Sounds", STY_DIR_SOUNDS},
                {"images", "Images", STY_DIR_IMAGES},
                {"files", "Files", STY_DIR_FILES}};
  for (ListInfo& l : info.lists) {
    l.present = info.directory.has(l.entry);
    if (l.present && !readList(in, info.directory, l, reason)) return false;
  }
  return true;
}

// Sets are always written with the same keys, absent ones with form 0 and empty arrays, while the
// lists sit at the top level beside "file". Output is built in memory and written in one go.
void printJson(const std::string& path, const StyleInfo& info) {
  JsonWriter j;
  j.beginObject();
  j.key("file").value(path);
  j.key("directory").beginArray();
  for (uint32_t e : info.directory.entry) j.value(e);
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
      const SpriteView& sp = s.sprites[i];
      j.beginObject();
      j.key("index").value(static_cast<int>(i));
      j.key("left").value(sp.left).key("top").value(sp.top);
      j.key("right").value(sp.right).key("bottom").value(sp.bottom);
      j.key("hotX").value(sp.hotX).key("hotY").value(sp.hotY);
      j.endObject();
    }
    j.endArray();
    j.key("definitions").beginArray();
    for (const DefinitionView& o : s.objects) {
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
      // The two kinds carry different keys, so a reader of the JSON must look at "kind" first.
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
  for (uint32_t e : info.directory.entry) std::printf(" %u", e);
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
        const SpriteView& sp = s.sprites[i];
        std::printf("  sprite %zu: %d,%d - %d,%d hotspot %d,%d\n", i, sp.left, sp.top, sp.right, sp.bottom, sp.hotX,
                    sp.hotY);
      }
      for (size_t i = 0; i < s.objects.size(); ++i) {
        const DefinitionView& o = s.objects[i];
        // The kind and subtype are given both as names and as numbers. For a window the space
        // between the two names is left out.
        std::printf("  definition %zu: %s%s%s (kind %d, subtype %d), frames %d..%d, area %d,%d,%d,%d%s, point %d,%d, sound %d\n",
                    i, objectKindName(o.kind), o.kind == OBJ_KIND_WINDOW ? "" : " ", subtypeName(o.kind, o.subtype), o.kind, o.subtype, o.firstFrame, o.lastFrame,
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
      // The 64-bit count is cast because uint64_t is a different type from platform to platform,
      // while %llu wants unsigned long long.
      if (e.image)
        std::printf("  number %d: image %dx%d, %llu bytes\n", e.number, e.width, e.height,
                    static_cast<unsigned long long>(e.bytes));
      else
        std::printf("  number %d: file of %u bytes, %llu bytes stored\n", e.number, e.fileBytes,
                    static_cast<unsigned long long>(e.bytes));
    }
  }
}

// The result is 0 after printing, or whatever infoFailure returns for the path and reason.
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
