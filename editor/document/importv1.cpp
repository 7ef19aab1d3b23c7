/*
 * Converts a version 1 level file into the current level document. importVersion1 reads the tagged
 * sections in file order: it loads the matching standard style, fills in the statistics, creates
 * the objects, and decodes the terrain with a palette taken from Default.sty. The message text is
 * set ahead of each group of checks, so a plain return false already carries its reason. A failure
 * part way leaves the document partly changed.
 */
#include "editor/document/importv1.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "common/paths.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/levelops.h"
#include "format/packedfile.h"
#include "format/styledir.h"

namespace {

constexpr int kOldWidth = 960;
constexpr int kOldHeight = 200;
constexpr uint64_t kOldMapBytes = 1922;
constexpr size_t kMaxOldName = 40;
constexpr size_t kPaletteHeader = 10;
// 10 + 768 = 778 bytes, the least that loadOldPalette accepts.
constexpr size_t kPaletteBytes = kPaletteHeader + 256 * 3;
constexpr int kPaletteEntry = 1;

// The three bytes are consumed even when they do not match, so a failed tag cannot be tried again
// as another.
bool readTag(InStream& in, char digit) {
  uint8_t t[3];
  return in.read(t, 3) && t[0] == '<' && t[1] == static_cast<uint8_t>(digit) && t[2] == '>';
}

// What an object type of the old format becomes.
struct OldObjectType {
  int bytes;       // after the type byte
  int set;         // 0: every set, else only this one
  int definition;  // -1: a box
  int boxType;
  int flags;       // which of the fields below the record sets
};

// Byte numbers count from 0 after the type byte, matching the index into b in readObject.
enum : int {
  kDataFromByte6 = 1,  // dataNumber = byte 6
  kFakeByte6 = 2,      // fake when byte 6 is 0
  kBackByte6 = 4,      // inBack when byte 6 is 0
  kBackByte7 = 8,      // inBack when byte 7 is 0
  kFlipByte8 = 16,     // flipLeftRight when byte 8 is not 0
};

// Indexed by the type byte, so the order of rows is part of the file format; row 0 is a filler
// that importVersion1 refuses. Type 7, for example, reads 9 bytes and becomes definition 3, but
// only in set 4.
constexpr std::array<OldObjectType, 15> kOldTypes = {{
    {0, 0, 0, 0, 0},
    {8, 0, 0, 0, kDataFromByte6 | kFakeByte6 | kBackByte7},
    {8, 0, 1, 0, kFakeByte6 | kBackByte7},
    {7, 0, 2, 0, kBackByte6},
    {13, 0, -1, BoxObjClass::Metal, 0},
    {13, 0, -1, BoxObjClass::OneWayLeft, 0},
    {13, 0, -1, BoxObjClass::OneWayRight, 0},
    {9, 4, 3, 0, kBackByte7 | kFlipByte8},
    {9, 4, 4, 0, kBackByte7 | kFlipByte8},
    {9, 3, 3, 0, kBackByte7 | kFlipByte8},
    {8, 3, 4, 0, kBackByte7},
    {8, 1, 3, 0, kBackByte7},
    {8, 1, 4, 0, kBackByte7},
    {8, 2, 3, 0, kBackByte7},
    {8, 1, 5, 0, kBackByte7},
}};

// Reads one object record after its type byte; false on a short read. obj
// receives the new object, or stays empty for a record that makes none.
bool readObject(EditorEnv& env, InStream& in, const OldObjectType& t, int set, BaseObjClass*& obj) {
  obj = nullptr;
  // Must hold the largest byte count in kOldTypes, which is 13 for the boxes.
  uint8_t b[13] = {};
  if (!in.read(b, static_cast<size_t>(t.bytes))) return false;
  // Checked after the read, so the stream already stands at the next record when this one is
  // skipped.
  if (t.set != 0 && t.set != set) return true;
  // Three bytes hold hundreds, tens and ones as plain values: 1, 2, 5 gives 125.
  auto coordinate = [&b](int at) { return 100 * b[at] + 10 * b[at + 1] + b[at + 2]; };
  if (t.definition < 0) {
    auto* box = new BoxObjClass(env);
    box->boxType = t.boxType;
    box->left = coordinate(0);
    box->top = coordinate(3);
    box->right = coordinate(6);
    box->bottom = coordinate(9);
    obj = box;
    return true;
  }
  auto* o = new StyleObjClass(env);
  o->definitionIndex = t.definition;
  o->x = coordinate(0);
  o->y = coordinate(3);
  o->flipLeftRight = o->flipUpDown = o->fake = o->inBack = o->dataNumber = 0;
  // Type 1 uses byte 6 twice: a 0 there gives data number 0 and also makes the object fake.
  if (t.flags & kDataFromByte6) o->dataNumber = b[6];
  if (t.flags & kFakeByte6) o->fake = b[6] == 0;
  if (t.flags & kBackByte6) o->inBack = b[6] == 0;
  if (t.flags & kBackByte7) o->inBack = b[7] == 0;
  if (t.flags & kFlipByte8) o->flipLeftRight = b[8] != 0;
  obj = o;
  return true;
}

// The 256 display pixels of the old palette, from entry 1 of the default
// style's Files section. False with the reason in message line 2.
bool loadOldPalette(EditorEnv& env, std::array<uint16_t, 256>& palette) {
  std::string& reason = env.vars.messageLine2;
  std::vector<uint8_t> bytes;
  if (!extractDefaultFile(env, kPaletteEntry, bytes)) {
    reason = "Cannot open palette file.";
    return false;
  }
  if (bytes.size() < kPaletteBytes || std::memcmp(bytes.data(), "<PAL>", 5) != 0) {
    reason = "Cannot load palette";
    return false;
  }
  const uint8_t* c = bytes.data() + kPaletteHeader;
  // Spreads 0 to 63 over the full range: 0 becomes 3 and 63 becomes 255. Larger values are capped
  // at 255.
  auto channel = [](uint8_t v) { return std::min(4 * v + 3, 255); };
  for (size_t i = 0; i < palette.size(); ++i, c += 3)
    palette[i] = env.gfx->rgb(channel(c[0]), channel(c[1]), channel(c[2]));
  return true;
}

// The 960 column records into the terrain page; rows outside the page are
// read and dropped.
bool decodeTerrain(InStream& in, Page& terrain, const std::array<uint16_t, 256>& palette) {
  // Rows stop counting far below the page, so a long column cannot overflow.
  constexpr int kRowLimit = 1 << 20;
  for (int x = 0; x < kOldWidth; ++x) {
    int row = in.u8();
    int mode = in.u8();
    if (!in.ok()) return false;
    auto put = [&](int y, uint8_t v) {
      if (x < terrain.width && y >= 0 && y < terrain.height) terrain.set(x, y, palette[v]);
    };
    // Mode 0 lists one colour per row until a 1, so colour 1 cannot occur in this form.
    if (mode == 0) {
      for (;;) {
        uint8_t v = in.u8();
        if (!in.ok()) return false;
        if (v == 1) break;
        put(row, v);
        row = std::min(row + 1, kRowLimit);
      }
    } else {
      // Any other mode is itself the first run length, followed by a colour and the next length
      // until 255. Starting at row 10, lengths 5 and 3 fill rows 10 to 14 and 15 to 17. A mode of
      // 255 means an empty column.
      for (int length = mode; length != 255;) {
        uint8_t v = in.u8();
        if (!in.ok()) return false;
        int end = row + length;
        for (int y = std::max(row, 0); y < std::min(end, terrain.height); ++y) put(y, v);
        row = std::min(end, kRowLimit);
        length = in.u8();
        if (!in.ok()) return false;
      }
    }
  }
  return true;
}

}  // namespace

const char* version1StyleName(int set) {
  static const char* const names[] = {"orig-dirt.sty", "orig-columns.sty", "orig-pink.sty", "orig-fire.sty",
                                      "orig-blue.sty"};
  return set >= 1 && set <= 5 ? names[set - 1] : nullptr;
}

bool extractDefaultFile(const EditorEnv& env, int number, std::vector<uint8_t>& out) {
  std::optional<std::string> path = resolveInFolder(env.vars.stylesFolder, "Default.sty");
  FileInStream in;
  StyleDirectory directory;
  std::vector<FileListEntry> entries;
  if (!path || !in.open(*path) || !directory.read(in) || !directory.seek(in, STY_DIR_FILES) ||
      !readFileList(in, ListRecord::Packed, entries))
    return false;
  // The first entry with the number decides; if its record cannot be read, later duplicates are
  // not tried.
  for (const FileListEntry& e : entries)
    if (e.number == number) return in.seek(e.start) && readPackedRecord(in, out);
  return false;
}

bool importVersion1(LevelDocClass& level, InStream& in) {
  EditorEnv& env = level.env();
  std::string& reason = env.vars.messageLine2;
  if (!env.gfx || !env.style) {
    reason = "Invalid old level file";
    return false;
  }
  GraphicsLayer& gfx = *env.gfx;
  env.style->clear();
  // Resetting the numbers keeps the level from using slots that other pictures may take, such as
  // the sheets loadStyle is about to read.
  for (int* page : {&level.terrainPage, &level.sketchPage, &level.compositionPage}) {
    gfx.freePage(*page);
    *page = -1;
  }

  reason = "Invalid old level file";
  if (!readTag(in, 'L')) return false;
  reason = "Invalid old level version";
  if (in.u8() != 1 || !in.ok()) return false;

  reason = "Invalid stats in old file";
  if (!readTag(in, '1')) return false;
  int set = in.u8();
  if (!in.ok()) return false;
  reason = "Invalid set# in old file";
  const char* styleName = version1StyleName(set);
  if (!styleName) return false;
  const std::string& folder = env.vars.stylesFolder;
  // If the name cannot be resolved, the plain joined path is used and loadStyle reports the
  // failure.
  std::string stylePath = resolveInFolder(folder, styleName).value_or(folder + styleName);
  if (!env.style->loadStyle(stylePath, static_cast<int>(folder.size()), static_cast<int>(stylePath.size()) - 3)) {
    // Replaces the more specific text that loadStyle left in the same message line.
    reason = "Missing standard style file";
    return false;
  }

  reason = "Invalid stats in old file";
  size_t nameLength = in.u8();
  if (!in.ok() || nameLength > kMaxOldName) return false;
  // The file stores one byte more than the length says. The name ends at the first zero or at the
  // stated length, whichever comes first: length 3 with A, B, 0, 0 gives "AB".
  std::string name(nameLength + 1, '\0');
  if (!in.read(name.data(), name.size())) return false;
  name.resize(std::min(name.find('\0'), nameLength));
  uint8_t counts[5], skills[8];
  // All statistics are read before the level is touched, so a short file leaves its old values in
  // place.
  if (!in.read(counts, sizeof counts) || !in.read(skills, sizeof skills)) return false;
  int start = in.u8();
  if (!in.ok()) return false;
  level.name = name;
  level.minutes = counts[0];
  level.seconds = counts[1];
  level.pibbetCount = counts[2];
  level.toSave = counts[3];
  level.releaseRate = counts[4];
  level.background = 0;
  for (int i = 0; i < 8; ++i) level.skillCounts[i] = skills[i];
  // The start column is stored in units of 4 pixels: 50 becomes 200.
  level.startX = 4 * start;
  level.startY = 0;

  reason = "Invalid map in old file";
  if (!readTag(in, '2') || !in.skip(kOldMapBytes)) return false;

  reason = "Invalid objects in old file";
  if (!readTag(in, '3')) return false;
  int count = in.u8();
  if (!in.ok()) return false;
  for (int i = 0; i < count; ++i) {
    int type = in.u8();
    if (!in.ok()) return false;
    if (type < 1 || type >= static_cast<int>(kOldTypes.size())) {
      env.vars.messageLine1 = "Invalid Object! A used Object";
      reason = "is not included in new style.";
      return false;
    }
    BaseObjClass* obj = nullptr;
    if (!readObject(env, in, kOldTypes[static_cast<size_t>(type)], set, obj)) return false;
    // The object belongs to this function until appendObject accepts it; a refused one is deleted
    // and the import goes on.
    if (obj && !level.appendObject(obj)) delete obj;
  }

  reason = "Invalid level in old file";
  if (!readTag(in, '4')) return false;

  std::array<uint16_t, 256> palette{};
  if (!loadOldPalette(env, palette)) return false;

  reason = "Invalid level in old file";
  if (!level.resize(kOldWidth, kOldHeight)) return false;
  Page* terrain = gfx.page(level.terrainPage);
  if (!terrain || !decodeTerrain(in, *terrain, palette)) return false;
  // Runs last, when objects and terrain are already in place.
  shiftLevel(level, 0, 40);
  return true;
}

// Only registers the importer; nothing is read until the level calls it.
void installVersion1Import(LevelDocClass& level) { level.setVersion1Importer(importVersion1); }
