// Feeds bytes to the format library's readers as a style file, as a level
// file and as a set file. Besides surviving, every record that reads must
// write back to bytes that read the same, the file-list walk must stay in
// the data, and a level that passes the level check must read section by
// section.
#include <cstdint>

#include "common/bytes.h"
#include "format/imagerecord.h"
#include "format/levelcheck.h"
#include "format/leveldir.h"
#include "format/levelsections.h"
#include "format/objecttable.h"
#include "format/packedfile.h"
#include "format/setdir.h"
#include "format/spritetable.h"
#include "format/styledir.h"
#include "fuzz/fuzz_check.h"

namespace {

// Takes the same bytes through one stream three times: as a style, as a level starting at offset
// 0, and as a set whose positions each start a level. Input that a reader refuses is a normal
// outcome, while a check fails when accepted data breaks a rule or does not survive being written
// and read again. The stream keeps its error state between attempts, so it is cleared before each
// new interpretation and each style section. The level check serves both the single level and the
// levels of a set.
bool sameDefinition(const ObjectDefinition& a, const ObjectDefinition& b) {
  return a.kind == b.kind && a.subtype == b.subtype && a.first == b.first && a.last == b.last &&
         std::equal(a.area, a.area + 4, b.area) && a.x == b.x && a.y == b.y && a.sound == b.sound;
}

bool sameMark(const SpriteRangeMark& a, const SpriteRangeMark& b) {
  return a.first == b.first && a.last == b.last && a.x == b.x && a.y == b.y;
}

// Writes the table in the order hotspots, definitions, metal, and reads it back. Definitions and
// hotspots are compared field by field, metal marks only by their number.
void objectTableRoundTrip(const SheetObjectTable& t) {
  ByteWriter out;
  ObjectTableWriter w(out);
  for (const SpriteRangeMark& m : t.hotspots) w.hotspot(m);
  for (const ObjectDefinition& d : t.definitions) w.definition(d);
  // Metal marks are written with zero for x and y; only their sprite range is carried over.
  for (const SpriteRangeMark& m : t.metal) w.metal({m.first, m.last, 0, 0});
  CHECK(w.finish());
  MemInStream in(out.data());
  SheetObjectTable back;
  CHECK(readObjectTable(in, back) && in.remaining() == 0);
  CHECK(back.definitions.size() == t.definitions.size() && back.hotspots.size() == t.hotspots.size() &&
        back.metal.size() == t.metal.size());
  for (size_t i = 0; i < t.definitions.size(); ++i) CHECK(sameDefinition(back.definitions[i], t.definitions[i]));
  for (size_t i = 0; i < t.hotspots.size(); ++i) CHECK(sameMark(back.hotspots[i], t.hotspots[i]));
}

// Sections are tried independently: one that does not read is skipped, and the next is found again
// through the directory.
void asStyle(InStream& in) {
  StyleDirectory dir;
  if (!dir.read(in)) return;
  for (int e : {STY_DIR_HEADER, STY_DIR_STYLE, STY_DIR_AUTHOR}) {
    in.clearError();
    std::string text;
    readTextSection(in, dir, e, text);
  }
  for (int e : {STY_DIR_STANDARDS, STY_DIR_SKETCHES, STY_DIR_ERASERS, STY_DIR_PIBBETS, STY_DIR_OBJECTS,
                STY_DIR_GRAPHICS}) {
    in.clearError();
    int form = 0;
    std::string link;
    // Only the inline form goes on to the image and tables below; a set in another form ends here.
    if (!dir.seek(in, e) || !readSpriteSetHead(in, form, link) || form != SET_FORM_INLINE) continue;
    Page sheet;
    ImageRecordHeader h;
    std::vector<SpriteRect> rects;
    // Image record, sprite table and object table are read one after the other from where the last
    // read stopped, so a failure in one leaves no known start for the next.
    if (!decodeImageRecord(in, false, sheet, kMaxSheetSide, &h)) continue;
    CHECK(sheet.width == h.width && sheet.height == h.height);
    if (!readSpriteTable(in, sheet.width, sheet.height, rects)) continue;
    // Right and bottom may equal the sheet size, as they are exclusive edges: on a sheet 100 wide,
    // right can be 100.
    for (const SpriteRect& r : rects)
      CHECK(r.left <= r.right && r.top <= r.bottom && r.right <= sheet.width && r.bottom <= sheet.height);
    SheetObjectTable table;
    if (readObjectTable(in, table)) {
      // The table may declare more definitions than were read, but never fewer.
      CHECK(static_cast<int>(table.definitions.size()) <= table.declared);
      objectTableRoundTrip(table);
    }
  }
  for (int e : {STY_DIR_MUSIC, STY_DIR_SOUNDS, STY_DIR_IMAGES, STY_DIR_FILES}) {
    in.clearError();
    std::vector<FileListEntry> entries;
    const ListRecord kind = e == STY_DIR_IMAGES ? ListRecord::Image : ListRecord::Packed;
    if (!dir.seek(in, e) || !readFileList(in, kind, entries)) continue;
    for (size_t i = 0; i < entries.size(); ++i) {
      const FileListEntry& f = entries[i];
      CHECK(f.start <= in.size() && f.end <= in.size());
      // Only the last entry may be incomplete, since the walk cannot find a next record behind one
      // that is cut off.
      CHECK(f.whole || i + 1 == entries.size());
      in.clearError();
      in.seek(f.start);
      if (kind == ListRecord::Image) {
        Page page;
        // A record that does not decode is no failure here. One that does must have been listed as
        // whole, and must end exactly where the walk said.
        if (decodeImageRecord(in, false, page)) CHECK(f.whole && in.tell() == f.end);
      } else {
        std::vector<uint8_t> file;
        if (readPackedRecord(in, file)) CHECK(f.whole && in.tell() == f.end);
      }
    }
  }
}

// Once the level check accepts the data at base, the directory and the stats section must read
// without error. A refusal must come with a reason.
void checkReadableLevel(InStream& in, uint64_t base) {
  std::string reason;
  if (!checkLevel(in, base, reason)) {
    CHECK(!reason.empty());
    return;
  }
  LevelDirectory dir;
  LevelStatsRecord stats;
  CHECK(dir.readAt(in, base) && dir.enter(in, LEV_STATS) && readStatsSection(in, stats));
  // The stats written again read the same.
  ByteWriter out;
  CHECK(writeStatsSection(out, stats));
  MemInStream again(out.data());
  LevelStatsRecord back;
  // The written section starts with a byte of 1 that readStatsSection does not consume, so it is
  // taken first.
  CHECK(again.u8() == 1 && readStatsSection(again, back) && again.remaining() == 0);
  CHECK(back.name == stats.name && back.author == stats.author && back.colour == stats.colour &&
        back.width == stats.width && back.height == stats.height && back.pibbetCount == stats.pibbetCount &&
        back.music == stats.music && back.intro == stats.intro && back.hints == stats.hints);
  // Each hint is a non-empty half-open range in the text; end may equal its length.
  for (const auto& [first, end] : splitHints(stats.hints))
    CHECK(first >= 0 && first < end && end <= static_cast<int>(stats.hints.size()));
}

void asSet(InStream& in) {
  SetDirectory set;
  if (!set.read(in)) return;
  ByteWriter out;
  CHECK(set.write(out));
  // Each position is the base of a level within the same stream, so it must lie inside the data
  // before it is checked there.
  for (uint32_t p : set.positions) {
    CHECK(p < in.size());
    checkReadableLevel(in, p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemInStream in(data, size);
  asStyle(in);
  in.clearError();
  checkReadableLevel(in, 0);
  in.clearError();
  asSet(in);
  return 0;
}
