// The style side of the format: directory, file lists, sprite and object
// tables, packed file records and the name tables the compiler reads.
#include <gtest/gtest.h>

#include <functional>

#include "format/imagerecord.h"
#include "format/names.h"
#include "format/objecttable.h"
#include "format/packedfile.h"
#include "format/spritetable.h"
#include "format/styledir.h"

namespace {

// Makes one packed record: a leading byte of 1, then the body that writePackedBody produces.
// EXPECT is used in these helpers because ASSERT returns without a value, which does not compile
// in a function that returns a vector.
std::vector<uint8_t> packed(const std::vector<uint8_t>& content) {
  ByteWriter w;
  w.u8(1);
  EXPECT_TRUE(writePackedBody(w, content.data(), content.size()));
  return w.data();
}

// Encodes a page of the given size with two opposite corners coloured, so both its first and last
// pixels carry data.
std::vector<uint8_t> image(int w, int h) {
  Page p(w, h);
  p.set(0, 0, 0x0101);
  p.set(w - 1, h - 1, 0xF800);
  ByteWriter out;
  EXPECT_TRUE(encodeImage(out, p, 0));
  return out.data();
}

// A file list of (number, record) entries.
std::vector<uint8_t> fileList(const std::vector<std::pair<int, std::vector<uint8_t>>>& entries) {
  ByteWriter w;
  // The count is not final when the head is written, so its position is kept and patched once the
  // entries are in.
  size_t at = writeFileListHead(w);
  for (const auto& [n, record] : entries) {
    w.u8(static_cast<uint8_t>(n));
    w.bytes(record);
  }
  patchFileListCount(w, at, static_cast<int>(entries.size()));
  return w.data();
}

// An entry stores only a number and a record, so the reader has to work out the record's length to
// find the next entry. The records differ in size, and number 7 appears twice to show that
// duplicates are kept as separate entries.
TEST(FileList, EntriesAreSkippedByTheirOwnLengths) {
  const auto a = packed({1, 2, 3}), b = packed(std::vector<uint8_t>(500, 9));
  const std::vector<uint8_t> bytes = fileList({{7, a}, {45, b}, {7, a}});
  MemInStream in(bytes);
  std::vector<FileListEntry> entries;
  ASSERT_TRUE(readFileList(in, ListRecord::Packed, entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].number, 45);
  // The head takes two bytes and the entry number one, so the first record starts at 3. The end is
  // exclusive: 3 plus the record's size.
  EXPECT_EQ(entries[0].start, 3u);
  EXPECT_EQ(entries[0].end, 3 + a.size());
  EXPECT_EQ(entries[1].end - entries[1].start, b.size());
  for (const FileListEntry& e : entries) EXPECT_TRUE(e.whole);

  // Entry positions are stream offsets, so a record can be read directly after a seek, without
  // walking the list again.
  in.seek(entries[1].start);
  std::vector<uint8_t> content;
  ASSERT_TRUE(readPackedRecord(in, content));
  EXPECT_EQ(content, std::vector<uint8_t>(500, 9));

  const std::vector<uint8_t> images = fileList({{1, image(8, 4)}, {6, image(3, 3)}});
  MemInStream imageIn(images);
  // The same vector is passed again. A size of 2 afterwards shows that the earlier three entries
  // were replaced, not added to.
  ASSERT_TRUE(readFileList(imageIn, ListRecord::Image, entries));
  ASSERT_EQ(entries.size(), 2u);
  imageIn.seek(entries[1].start);
  Page p;
  ASSERT_TRUE(decodeImageRecord(imageIn, false, p));
  EXPECT_EQ(p.width, 3);
}

TEST(FileList, ARecordRunningPastTheDataEndsTheList) {
  const auto a = packed({1, 2, 3});
  std::vector<uint8_t> bytes = fileList({{1, a}, {2, a}, {3, a}});
  // Cuts the whole third entry (its number byte plus a.size()) and the last two bytes of the
  // second record. The head still declares three entries.
  bytes.resize(bytes.size() - a.size() - 1 - 2);
  MemInStream in(bytes);
  std::vector<FileListEntry> entries;
  // A cut list is still a success: the damaged record is listed with whole false and reading stops
  // there.
  ASSERT_TRUE(readFileList(in, ListRecord::Packed, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].whole);
  EXPECT_FALSE(entries[1].whole);

  std::vector<uint8_t> other = fileList({{1, a}});
  // Byte 0 is the list's version. Refusing it must also clear the two entries left from the read
  // above.
  other[0] = 2;
  MemInStream badVersion(other);
  EXPECT_FALSE(readFileList(badVersion, ListRecord::Packed, entries));
  EXPECT_TRUE(entries.empty());
}

TEST(StyleDirectory, WritesItsPositionFirstAndReadsBack) {
  ByteWriter out;
  // Reserves the first four bytes, where the reader looks for the directory's position.
  out.u32(0);
  StyleDirectory dir;
  dir.entry[STY_DIR_STYLE] = static_cast<uint32_t>(out.size());
  out.countedString("Caves");
  dir.write(out);
  MemInStream in(out.data());
  StyleDirectory back;
  ASSERT_TRUE(back.read(in));
  // The directory follows the four reserved bytes and the seven that the counted string "Caves"
  // takes, so it starts at 11.
  EXPECT_EQ(back[STY_DIR_SELF], 4u + 7u);
  EXPECT_EQ(back.entry, dir.entry);
  std::string text = "kept";
  EXPECT_TRUE(readTextSection(in, back, STY_DIR_STYLE, text));
  EXPECT_EQ(text, "Caves");
  text = "kept";
  // No author section was written. The call reports that and must leave the caller's text as it
  // was.
  EXPECT_FALSE(readTextSection(in, back, STY_DIR_AUTHOR, text));
  EXPECT_EQ(text, "kept");

  // The directory is the last thing written, so dropping one byte leaves it incomplete.
  MemInStream cut(out.data().data(), out.size() - 1);
  EXPECT_FALSE(back.read(cut));
}

TEST(SpriteTable, ScanWriteAndReadAgree) {
  // Two sprites on a key-coloured sheet, the second one running off the row.
  Page sheet(12, 6);
  std::fill(sheet.pixels.begin(), sheet.pixels.end(), 0x0101);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 4; ++x) sheet.set(x, y, 0x2222);
  for (int y = 2; y < 6; ++y)
    for (int x = 8; x < 12; ++x) sheet.set(x, y, 0x3333);
  // The scan further down gets its own copy, so it does not depend on what writing the table does
  // to the sheet.
  Page copy = sheet;
  ByteWriter out;
  ASSERT_EQ(writeSpriteTable(out, sheet), 2);
  MemInStream in(out.data());
  std::vector<SpriteRect> rects;
  ASSERT_TRUE(readSpriteTable(in, 12, 6, rects));
  ASSERT_EQ(rects.size(), 2u);
  // Right and bottom are exclusive: the first sprite fills rows 1 and 2, so its bottom is 3, and
  // the second ends at the sheet width of 12.
  EXPECT_EQ(rects[0].left, 1);
  EXPECT_EQ(rects[0].bottom, 3);
  EXPECT_EQ(rects[1].left, 8);
  EXPECT_EQ(rects[1].right, 12);
  size_t found = 0;
  // A limit of 1 shortens the returned list, while found still counts both sprites.
  EXPECT_EQ(scanSprites(copy, 1, &found).size(), 1u);
  EXPECT_EQ(found, 2u);

  // Rectangles are clamped to a smaller sheet; a bad index or count refuses.
  MemInStream small(out.data());
  ASSERT_TRUE(readSpriteTable(small, 10, 4, rects));
  EXPECT_EQ(rects[1].right, 10);
  EXPECT_EQ(rects[1].bottom, 4);
  // The edits spoil the first sprite's index, then set the count of 2 to 0 and to 3, one more than
  // was written. Each refusal must also empty rects.
  for (auto edit : std::initializer_list<std::function<void(std::vector<uint8_t>&)>>{
           [](auto& b) { b[3] = 2; }, [](auto& b) { b[1] = 0; }, [](auto& b) { b[1] = 3; }}) {
    std::vector<uint8_t> b = out.data();
    edit(b);
    MemInStream bad(b);
    EXPECT_FALSE(readSpriteTable(bad, 12, 6, rects));
    EXPECT_TRUE(rects.empty());
  }
}

TEST(ObjectTable, WrittenRecordsReadBackAndExtraDefinitionsAreDropped) {
  ByteWriter out;
  ObjectTableWriter w(out);
  // The negative y checks that hotspot coordinates are read back as signed values.
  w.hotspot({0, 5, 3, -4});
  ObjectDefinition window;
  window.kind = OBJ_KIND_WINDOW;
  window.first = 1, window.last = 4, window.x = 9;
  w.definition(window);
  w.metal({2, 2});
  ObjectDefinition water;
  water.kind = OBJ_KIND_CONSTANT;
  water.subtype = 2;
  water.area[0] = 5, water.area[3] = kCircleMark;
  water.sound = 13;
  w.definition(water);
  // The same definition goes in twice, so that lowering the declared count to two leaves a surplus
  // third one.
  w.definition(water);
  ASSERT_TRUE(w.finish());
  // Declare two definitions only.
  out.data()[3] = 2;

  MemInStream in(out.data());
  SheetObjectTable t;
  ASSERT_TRUE(readObjectTable(in, t));
  EXPECT_EQ(t.declared, 2);
  ASSERT_EQ(t.definitions.size(), 2u);
  EXPECT_EQ(t.definitions[0].kind, OBJ_KIND_WINDOW);
  EXPECT_EQ(t.definitions[0].last, 4);
  EXPECT_EQ(t.definitions[1].subtype, 2);
  EXPECT_EQ(t.definitions[1].area[3], kCircleMark);
  EXPECT_EQ(t.definitions[1].sound, 13);
  ASSERT_EQ(t.hotspots.size(), 1u);
  EXPECT_EQ(t.hotspots[0].y, -4);
  ASSERT_EQ(t.metal.size(), 1u);
  // The surplus definition is dropped from the result but its bytes are still consumed, so the
  // stream ends just behind the table.
  EXPECT_EQ(in.remaining(), 0u);

  // An unknown record type fails, keeping the records before it.
  std::vector<uint8_t> b = out.data();
  // The head takes five bytes and the hotspot record nine, so this is the type byte of the window
  // definition.
  b[5 + 9] = 5;
  MemInStream bad(b);
  EXPECT_FALSE(readObjectTable(bad, t));
  EXPECT_EQ(t.hotspots.size(), 1u);
  EXPECT_TRUE(t.definitions.empty());
}

TEST(Names, EveryTemplateWordNamesItsCodeAndDefaultSound) {
  struct Case {
    int kind, subtype;
    const char* word;
    int sound;
  } cases[] = {
      {OBJ_KIND_WINDOW, 0, "", 6},          {OBJ_KIND_ACTIVATE, 6, "Teleporter", 25},
      {OBJ_KIND_CONSTANT, 6, "Teleporter", 0}, {OBJ_KIND_CONSTANT, 2, "Water", 13},
      {OBJ_KIND_ACTIVATE, 2, "Water", 13},  {OBJ_KIND_CONSTANT, 99, "unknown", 0},
  };
  // Code 6 is "Teleporter" for both kinds but has a default sound only when activated, so the
  // sound depends on the kind as well as the code. Code 99 checks the fallback.
  for (const Case& c : cases) {
    EXPECT_STREQ(subtypeName(c.kind, c.subtype), c.word) << c.kind << "/" << c.subtype;
    EXPECT_EQ(defaultObjectSound(c.kind, c.subtype), c.sound) << c.kind << "/" << c.subtype;
  }
  // Looks up every listed code again. Two words sharing one code within a kind would fail here.
  for (int kind : {OBJ_KIND_ACTIVATE, OBJ_KIND_CONSTANT})
    for (const SubtypeName& s : subtypesOf(kind)) EXPECT_STREQ(subtypeName(kind, s.code), s.word);
}

}  // namespace
