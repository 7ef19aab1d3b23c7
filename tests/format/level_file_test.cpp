// Level files, set headers and the level check, built with the format's own
// writers and then broken one piece at a time.
#include <gtest/gtest.h>

#include <functional>

#include "format/imagerecord.h"
#include "format/levelcheck.h"
#include "format/leveldir.h"
#include "format/levelsections.h"
#include "format/limits.h"
#include "format/setdir.h"

namespace {

// The directory is kept beside the bytes so that a test can find a section by its entry and damage
// a chosen byte in it.
struct LevelBytes {
  std::vector<uint8_t> bytes;
  LevelDirectory dir;
};

// A small but whole level: 320 x 200, a map, one object and one box.
LevelBytes buildLevel(int width = 320, int height = 200) {
  LevelBytes l;
  ByteWriter out;
  // These four bytes are reserved for the position of the directory, which is known only after the
  // sections are written. The directory's own write fills them in.
  out.u32(0);
  // Each entry is taken from the size of the output just before its section is written, so it is
  // the offset of the section's first byte.
  l.dir.entry[LEV_HEADER] = static_cast<uint32_t>(out.size());
  writeHeaderSection(out);
  l.dir.entry[LEV_STYLE] = static_cast<uint32_t>(out.size());
  writeStyleSection(out, "Dirt.sty");
  l.dir.entry[LEV_STATS] = static_cast<uint32_t>(out.size());
  LevelStatsRecord s;
  s.name = "Level";
  s.width = width;
  s.height = height;
  s.colour = 0x0000FF;
  writeStatsSection(out, s);
  l.dir.entry[LEV_TOOLS] = static_cast<uint32_t>(out.size());
  writeToolsSection(out, {1, 2, 3, 4, 5, 6, 7, 8});
  l.dir.entry[LEV_MAP] = static_cast<uint32_t>(out.size());
  // Map, objects and terrain need their version byte written by hand, whereas the section writers
  // used above put out their own.
  out.u8(1);
  // The map is a fifth of the level in each direction: 64 x 40 for 320 x 200.
  Page map(width / 5, height / 5);
  map.set(1, 1, 0x1234);
  encodeImage(out, map, 1);
  l.dir.entry[LEV_OBJECTS] = static_cast<uint32_t>(out.size());
  out.u8(1);
  ObjRecordSt object;
  object.recordClass = OBJREC_STYLE_OBJECT;
  object.definition = 3;
  // A negative position checks that the sign survives the round trip.
  object.x = -5;
  object.y = 40;
  object.fake = 1;
  object.data = 7;
  writeObjectRecord(out, object);
  ObjRecordSt box;
  box.recordClass = OBJREC_BOX;
  box.boxType = BOX_METAL;
  box.left = 1, box.top = 2, box.right = 30, box.bottom = 40;
  writeObjectRecord(out, box);
  // A default record ends the object list.
  writeObjectRecord(out, ObjRecordSt{});
  l.dir.entry[LEV_TERRAIN] = static_cast<uint32_t>(out.size());
  out.u8(1);
  Page terrain(width, height);
  terrain.set(10, 10, 0xFFFF);
  encodeImage(out, terrain, 1);
  // The directory comes last, behind all the sections it points to, so cutting the final byte of
  // the file damages the directory.
  l.dir.write(out);
  l.bytes = out.data();
  return l;
}

TEST(LevelFile, SectionsReadBackWhatWasWritten) {
  LevelBytes l = buildLevel();
  MemInStream in(l.bytes);
  LevelDirectory dir;
  ASSERT_TRUE(dir.readAt(in, 0));
  EXPECT_EQ(dir.entry, l.dir.entry);

  std::string style;
  // enter has to run before the reader, as it moves the stream to the section and past its version
  // byte. The && keeps a failed enter from being followed by a read at the wrong place.
  ASSERT_TRUE(dir.enter(in, LEV_HEADER) && readHeaderSection(in));
  ASSERT_TRUE(dir.enter(in, LEV_STYLE) && readStyleSection(in, style));
  EXPECT_EQ(style, "Dirt.sty");
  LevelStatsRecord s;
  ASSERT_TRUE(dir.enter(in, LEV_STATS) && readStatsSection(in, s));
  EXPECT_EQ(s.name, "Level");
  // The level was built without an author, so this is the default text, written and read back.
  EXPECT_EQ(s.author, "Anonymous");
  EXPECT_EQ(s.colour, 0x0000FFu);
  EXPECT_TRUE(s.colourRead);
  EXPECT_EQ(s.width, 320);
  std::array<int, kSkillCount> tools{};
  ASSERT_TRUE(dir.enter(in, LEV_TOOLS) && readToolsSection(in, tools));
  EXPECT_EQ(tools, (std::array<int, kSkillCount>{1, 2, 3, 4, 5, 6, 7, 8}));

  ASSERT_TRUE(dir.enter(in, LEV_OBJECTS));
  std::vector<ObjRecordSt> records;
  // The loop also stops on a failed read, so the count of two below is needed to show that both
  // records were read.
  for (ObjRecordSt r; readObjectRecord(in, r) && r.recordClass != OBJREC_END;) records.push_back(r);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].definition, 3);
  EXPECT_EQ(records[0].x, -5);
  EXPECT_EQ(records[0].fake, 1);
  EXPECT_EQ(records[0].data, 7);
  EXPECT_EQ(records[1].boxType, BOX_METAL);
  EXPECT_EQ(records[1].bottom, 40);

  std::string reason;
  EXPECT_TRUE(checkLevel(in, 0, reason)) << reason;
}

TEST(LevelFile, StatsAreClampedOnWriteAndKeptUpToAFailureOnRead) {
  LevelStatsRecord big;
  // Each value lies outside its field: 70000 is stored as 65535, 300 as 255 and -4 as 0. Plain
  // truncation would turn 70000 into 4464.
  big.width = 70000;
  big.pibbetCount = 300;
  big.viewX = -4;
  ByteWriter out;
  ASSERT_TRUE(writeStatsSection(out, big));
  MemInStream in(out.data());
  // The writer puts out the version byte but the reader starts behind it, so it is skipped by hand
  // here.
  in.u8();
  LevelStatsRecord back;
  ASSERT_TRUE(readStatsSection(in, back));
  EXPECT_EQ(back.width, 65535);
  EXPECT_EQ(back.pibbetCount, 255);
  EXPECT_EQ(back.viewX, 0);

  // Cut inside the u32 colour (after the version and the two counted
  // texts): the texts are kept, the colour is not.
  MemInStream cut(out.data().data(), 1 + 10 + 11 + 2);
  // The cut length is 1 for the version, 10 for "Untitled" (a 2-byte length and 8 letters), 11 for
  // "Anonymous" (2 and 9), and 2 of the 4 colour bytes.
  cut.u8();
  LevelStatsRecord part;
  // The preset text shows that the reader really replaced both before it failed.
  part.name = part.author = "before";
  EXPECT_FALSE(readStatsSection(cut, part));
  EXPECT_EQ(part.name, "Untitled");
  EXPECT_EQ(part.author, "Anonymous");
  EXPECT_FALSE(part.colourRead);

  ByteWriter tooLong;
  LevelStatsRecord text;
  // One byte over the limit makes the writer refuse, where numbers out of range are clamped.
  text.hints.assign(kMaxCountedText + 1, 'h');
  EXPECT_FALSE(writeStatsSection(tooLong, text));
}

TEST(LevelFile, ToolsSkipPairsOutsideTheSkills) {
  ByteWriter out;
  out.u8(3);
  // The three pairs are skill 0 with 9, skill 8 with 4 and skill 7 with 2. The valid skills are 0
  // to 7, so the middle pair is passed over without failing the read.
  for (int v : {0, 9, 8, 4, 7, 2}) out.u8(static_cast<uint8_t>(v));
  MemInStream in(out.data());
  std::array<int, kSkillCount> counts;
  // Starting from 5 shows that skills without a pair are set to 0 and do not keep their old count.
  counts.fill(5);
  ASSERT_TRUE(readToolsSection(in, counts));
  EXPECT_EQ(counts, (std::array<int, kSkillCount>{9, 0, 0, 0, 0, 0, 0, 2}));
}

TEST(LevelDirectory, ReadAtAddsTheLevelPositionAndRefusesWhatLiesOutside) {
  LevelBytes l = buildLevel();
  std::vector<uint8_t> padded(100 + l.bytes.size(), 0xAA);
  for (size_t i = 0; i < l.bytes.size(); ++i) padded[100 + i] = l.bytes[i];
  MemInStream in(padded);
  LevelDirectory dir;
  ASSERT_TRUE(dir.readAt(in, 100));
  // The entries stay relative to the start of the level, and the index operator adds the base,
  // here 100.
  EXPECT_EQ(dir[LEV_STATS], 100 + static_cast<int64_t>(l.dir.entry[LEV_STATS]));

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> edit;
  } cases[] = {
      {"directory past the end", [](auto& b) { b[0] = 0xFF, b[1] = 0xFF; }},
      {"directory cut short", [](auto& b) { b.resize(b.size() - 1); }},
      {"an entry past the end", [&](auto& b) { b[l.dir.entry[LEV_DIRECTORY] + 4 * LEV_MAP + 3] = 0x7F; }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = l.bytes;
    c.edit(b);
    MemInStream broken(b);
    LevelDirectory d = l.dir;
    // The odd base marks the directory, so that a failed readAt which had already stored its new
    // base would be noticed.
    d.base = 7;
    EXPECT_FALSE(d.readAt(broken, 0)) << c.name;
    EXPECT_EQ(d.base, 7u) << c.name << ": unchanged";
  }
  // The level file's own read relies on the stream alone.
  std::vector<uint8_t> b = l.bytes;
  // An entry takes 4 bytes, low byte first, so this sets the top byte of the map's entry and moves
  // it beyond two thousand million.
  b[l.dir.entry[LEV_DIRECTORY] + 4 * LEV_MAP + 3] = 0x7F;
  MemInStream lax(b);
  EXPECT_TRUE(dir.read(lax));
}

TEST(LevelCheck, NamesTheFirstBrokenSection) {
  LevelBytes l = buildLevel();
  auto at = [&](int e) { return static_cast<size_t>(l.dir.entry[static_cast<size_t>(e)]); };
  struct Case {
    const char* want;
    std::function<void(std::vector<uint8_t>&)> edit;
  } cases[] = {
      {"no readable directory", [](auto& b) { b[2] = 0x7F; }},
      {"invalid header", [&](auto& b) { b[at(LEV_HEADER) + 2] ^= 0x20; }},
      {"unreadable Style section", [&](auto& b) { b[at(LEV_STYLE)] = 2; }},
      {"unreadable Stats section", [&](auto& b) { b[at(LEV_STATS)] = 0; }},
      {"unreadable Tools section", [&](auto& b) { b[at(LEV_TOOLS)] = 9; }},
      {"unreadable Map section", [&](auto& b) { b[at(LEV_MAP) + 1] = 2; }},
      {"unreadable Terrain section", [&](auto& b) { b[at(LEV_TERRAIN) + 2] = 0x3F; }},
      {"unreadable Objects section", [&](auto& b) { b[at(LEV_OBJECTS) + 1] = 3; }},
  };
  // Each case damages a fresh copy in one place, so the reason must name that section and no
  // other. The Style, Stats and Tools cases do it through the version byte, the first of the
  // section.
  for (const Case& c : cases) {
    std::vector<uint8_t> b = l.bytes;
    c.edit(b);
    MemInStream in(b);
    std::string reason;
    EXPECT_FALSE(checkLevel(in, 0, reason)) << c.want;
    EXPECT_EQ(reason, c.want);
  }
  // A terrain smaller than the smallest level fails although it decodes.
  LevelBytes small = buildLevel(320, 190);
  MemInStream in(small.bytes);
  std::string reason;
  EXPECT_FALSE(checkLevel(in, 0, reason));
  EXPECT_EQ(reason, "unreadable Terrain section");
}

TEST(SetDirectory, RoundTripAndRefusals) {
  ByteWriter out;
  out.u32(0);
  // The filler gives the two positions below something to point at, and with the first four bytes
  // it puts the directory at offset 24.
  out.bytes(std::vector<uint8_t>(20, 0));
  SetDirectory dir;
  dir.title = "Title";
  dir.positions = {4, 14};
  // This must come before the directory is written, because the size at this point is where the
  // directory starts.
  out.patchU32(0, static_cast<uint32_t>(out.size()));
  ASSERT_TRUE(dir.write(out));
  MemInStream in(out.data());
  SetDirectory back;
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.title, "Title");
  EXPECT_EQ(back.positions, dir.positions);

  // Offsets in the directory: the title takes 7 bytes (a 2-byte length and "Title"), the count is
  // at 7, and the positions of 4 bytes each start at 9. Setting the second byte of the second
  // position to 0x10 turns 14 into 4110, far beyond this small file.
  const size_t header = 24;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> edit;
  } cases[] = {
      {"header past the end", [](auto& b) { b[0] = 0xFF; }},
      {"count beyond the data", [&](auto& b) { b[header + 7] = 3; }},
      {"a position past the end", [&](auto& b) { b[header + 9 + 4 + 1] = 0x10; }},
      {"cut in the positions", [](auto& b) { b.pop_back(); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = out.data();
    c.edit(b);
    MemInStream broken(b);
    SetDirectory d;
    EXPECT_FALSE(d.read(broken)) << c.name;
    // Positions read before the failure must not be left behind for a caller to use.
    EXPECT_TRUE(d.positions.empty()) << c.name;
  }
  SetDirectory many;
  // 65536 positions are one more than the 16-bit count can state, so the writer has to refuse.
  many.positions.assign(0x10000, 4);
  ByteWriter w;
  EXPECT_FALSE(many.write(w));
}

}  // namespace
