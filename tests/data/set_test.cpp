// Opening set and level files, their directories, and the section readers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "level_builder.h"

namespace {

// Only the name differs from a default recipe, so a test that sees this name again knows which
// level was read.
lb::LevelRecipe named(const std::string& name) {
  lb::LevelRecipe s;
  s.name = name;
  return s;
}

class SetFiles : public ::testing::Test {
 protected:
  // Writes a level file into Levels and opens it.
  bool openLevel(const lb::LevelRecipe& recipe, const std::string& name = "one.lev") {
    // The write comes first and short-circuits, so a false result can mean either step failed.
    // Because openSet reads nothing when the name is already open, a test that opens a second
    // recipe must pass another name or call reset() in between.
    return box.write("Levels", name, lb::buildLevel(recipe)) && set.openSet(name);
  }

  // Declared before set, so the set is destroyed first, while the sandbox still exists.
  lb::Sandbox box;
  SetCl set;
};

// A lone level file counts as one level with isSet 0. Its title is the level name behind "NOTASET
// ", and its high score file takes the base name, so first.lev gives first.hsc. The stream is
// closed again once the open returns.
TEST_F(SetFiles, SingleLevelFileIsASetOfOne) {
  ASSERT_TRUE(openLevel(named("Dig Deep"), "first.lev"));
  EXPECT_TRUE(set.isValid());
  EXPECT_EQ(set.isSet, 0);
  EXPECT_EQ(set.levelCount(), 1);
  EXPECT_EQ(set.title, "NOTASET Dig Deep");
  EXPECT_EQ(set.highScoreName, "first.hsc");
  EXPECT_EQ(set.streamOpen, 0);
  set.reset();
  EXPECT_EQ(set.title, "Untitled");
  EXPECT_EQ(set.fileName, "Untitled");
  EXPECT_FALSE(set.isValid());
}

TEST_F(SetFiles, ExtensionsInAnyCaseAndNothingElse) {
  const auto bytes = lb::buildSet("Caps", {lb::buildLevel(named("A"))});
  ASSERT_TRUE(box.write("Sets", "CAPS.SET", bytes));
  ASSERT_TRUE(set.openSet("CAPS.SET"));
  EXPECT_EQ(set.isSet, 1);
  EXPECT_EQ(set.title, "Caps");
  EXPECT_EQ(set.highScoreName, "CAPS.hsc");
  for (const char* name : {"CAPS.SET.bak", "caps.sty", "set", ".se", ""}) {
    // The same valid bytes are stored under each refused name, so the refusal comes from the name
    // and not from a missing file. An empty name cannot be a file, so "x" is written in its place.
    ASSERT_TRUE(box.write("Sets", name[0] ? name : "x", bytes));
    EXPECT_FALSE(set.openSet(name)) << name;
    // A refused open also drops the set that was open before: the first pass starts with "Caps"
    // loaded and must end on "Untitled".
    EXPECT_EQ(set.title, "Untitled") << name;
  }
}

TEST_F(SetFiles, SecondLevelAt9000GetsAbsoluteEntries) {
  const auto first = lb::buildLevel(named("A"));
  // A style name of 139 characters puts the Stats section at 180.
  lb::LevelRecipe b = named("B");
  // 135 letters plus the four of ".sty" give the 139 characters.
  b.style = std::string(135, 's') + ".sty";
  const auto second = lb::buildLevel(b);
  // Guards the unsigned subtraction below, which would wrap to a huge padding if the first level
  // reached past 9000.
  ASSERT_LT(first.size() + 4, 9000u);
  // The file starts with a 4-byte header position, then the first level, then the padding, so 4 +
  // size + (9000 - 4 - size) puts the second level at exactly 9000.
  ASSERT_TRUE(box.write("Sets", "pad.set", lb::buildSet("Padded", {first, second}, 9000 - 4 - first.size())));
  ASSERT_TRUE(set.openSet("pad.set"));
  ASSERT_EQ(set.levelCount(), 2);
  MemInStream in(second.data(), second.size());
  LevelPosCl relative;
  ASSERT_TRUE(relative.readAt(in, 0));
  // A level stores its directory entries relative to its own start, while the set hands them out
  // as file positions. Level numbers are 1-based, so directory(2) is the level at 9000, and its
  // Stats entry becomes 180 + 9000 = 9180.
  for (int e = 0; e < 8; ++e) EXPECT_EQ((*set.directory(2))[e], relative[e] + 9000) << e;
  EXPECT_EQ(relative[LEV_STATS], 180);
  EXPECT_EQ((*set.directory(2))[LEV_STATS], 9180);

  std::vector<LevelStatsCl> stats(2);
  ASSERT_TRUE(set.readStats(stats, 1, 2));
  EXPECT_EQ(stats[0].name, "A");
  EXPECT_EQ(stats[1].name, "B");
  // Both calls must fail: the first asks for level 3 of 2, the second offers one record for two
  // levels.
  EXPECT_FALSE(set.readStats(stats, 2, 3));
  EXPECT_FALSE(set.readStats(std::span(stats).first(1), 1, 2));
}

TEST_F(SetFiles, EmptySetOpensWithoutLevels) {
  ASSERT_TRUE(box.write("Sets", "empty.set", lb::buildSet("Nothing", {})));
  ASSERT_TRUE(set.openSet("empty.set"));
  EXPECT_EQ(set.levelCount(), 0);
  LevelCl level;
  StyleCl style;
  PlayingCl play;
  // Numbers start at 1, so 0 lies below the range, and with a count of 0 even level 1 lies above
  // it.
  for (int n : {0, 1}) EXPECT_FALSE(loadLevelForPlay(set, n, level, style, play));
  LevelStatsCl stats;
  EXPECT_FALSE(set.readStats(stats, 1));
}

TEST_F(SetFiles, ReopeningTheSameNameReadsNothingAnotherCaseReadsAgain) {
  ASSERT_TRUE(box.write("Sets", "Case.set", lb::buildSet("Before", {lb::buildLevel(named("A"))})));
  ASSERT_TRUE(set.openSet("Case.set"));
  // The file changes on disk under the same name, so the title tells whether openSet read it
  // again: "Before" means the open set was kept.
  ASSERT_TRUE(box.write("Sets", "Case.set", lb::buildSet("After", {lb::buildLevel(named("A"))})));
  ASSERT_TRUE(set.openSet("Case.set"));
  EXPECT_EQ(set.title, "Before");
  // The name comparison is case-sensitive but the file lookup is not: "CASE.set" differs from the
  // open name, yet finds Case.set and reads its new content. fileName keeps the spelling that was
  // asked for.
  ASSERT_TRUE(set.openSet("CASE.set"));
  EXPECT_EQ(set.title, "After");
  EXPECT_EQ(set.fileName, "CASE.set");
}

TEST_F(SetFiles, FilesOutsideTheirFolderAreNotOpened) {
  // The content is a valid set, so only its place in Levels can make the open fail, both by plain
  // name and by a path that climbs out of the set folder.
  ASSERT_TRUE(box.write("Levels", "lev.set", lb::buildSet("Wrong", {lb::buildLevel(named("A"))})));
  EXPECT_FALSE(set.openSet("lev.set"));
  EXPECT_FALSE(set.openSet("../Levels/lev.set"));
  EXPECT_FALSE(set.openSet("missing.set"));
}

// Set files whose positions point outside the file.
std::vector<uint8_t> corrupt(const std::string& what) {
  const auto level = lb::buildLevel(named("A"));
  auto bytes = lb::buildSet("Bad", {level, level});
  // The first four bytes of a set hold the position of its header, which starts with the title:
  // two length bytes and the three letters of "Bad" make the 5 used below. A two-byte count and
  // one four-byte position per level follow.
  const uint32_t header = loadU32(bytes.data());
  const size_t firstPosition = header + 5 + 2;  // after "Bad" and the count
  // Overwrites four bytes in place, so the file keeps its length and the other offsets stay true.
  auto put = [&bytes](size_t at, uint32_t v) {
    ByteWriter w;
    w.u32(v);
    std::copy(w.data().begin(), w.data().end(), bytes.begin() + static_cast<long>(at));
  };
  // Each name damages one spot. A name that matches none, such as "none", returns the bytes
  // intact.
  if (what == "header") put(0, static_cast<uint32_t>(bytes.size()));
  if (what == "header-huge") put(0, 0xFFFFFFF0u);
  // Claims three levels where only two positions were written.
  if (what == "count") bytes[header + 5] = 3;
  if (what == "count-huge") bytes[header + 5] = bytes[header + 6] = 0xFF;
  // Moves the second level to the file size, one past the last byte.
  if (what == "position") put(firstPosition + 4, static_cast<uint32_t>(bytes.size()));
  if (what == "directory") put(4, 0xFFFFFFF0u);  // base 4 + r wraps in 32 bits
  // The first level starts at 4 and its directory position counts from there, so the directory
  // lands 31 bytes before the end, one byte short of eight 4-byte entries.
  if (what == "directory-tail") put(4, static_cast<uint32_t>(bytes.size() - 4 - 31));
  // The first level's directory is intact here and only its terrain entry points far past the end,
  // so opening must check the entries too.
  if (what == "entry") put(4 + loadU32(&bytes[4]) + 4 * LEV_TERRAIN, 0x7FFFFFFFu);
  if (what == "truncated") bytes.resize(bytes.size() - 2);
  return bytes;
}

class CorruptSet : public SetFiles, public ::testing::WithParamInterface<const char*> {};

// openSet has to refuse the damage itself, before a section is read, and leave the same state as
// reset() with the stream closed.
TEST_P(CorruptSet, IsRefusedAndLeftReset) {
  ASSERT_TRUE(box.write("Sets", "bad.set", corrupt(GetParam())));
  EXPECT_FALSE(set.openSet("bad.set"));
  EXPECT_FALSE(set.isValid());
  EXPECT_EQ(set.title, "Untitled");
  EXPECT_EQ(set.levelCount(), 0);
  EXPECT_EQ(set.streamOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptSet,
                         ::testing::Values("header", "header-huge", "count", "count-huge", "position", "directory",
                                           "directory-tail", "entry", "truncated"),
                         [](const auto& info) {
                           std::string n = info.param;
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "header-huge" becomes "header_huge".
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

// The control for CorruptSet: the same builder without damage opens with both levels, so the
// refusals there come from the changed bytes.
TEST_F(SetFiles, IntactCorruptionBaselineOpens) {
  ASSERT_TRUE(box.write("Sets", "good.set", corrupt("none")));
  EXPECT_TRUE(set.openSet("good.set"));
  EXPECT_EQ(set.levelCount(), 2);
}

TEST_F(SetFiles, HeaderTextMustMatchExactly) {
  ASSERT_TRUE(openLevel(lb::LevelRecipe{}));
  EXPECT_TRUE(set.readHeader(1));
  lb::LevelRecipe lower;
  lower.header = "frugon mimblet level editor";
  // The file still opens, because the header text and its version are checked by readHeader and
  // not by openSet.
  ASSERT_TRUE(openLevel(lower, "lower.lev"));
  EXPECT_FALSE(set.readHeader(1));
  lb::LevelRecipe version;
  version.versions[LEV_HEADER] = 2;
  ASSERT_TRUE(openLevel(version, "version.lev"));
  EXPECT_FALSE(set.readHeader(1));
  // A single level file has no level 2, so this fails on the number. Failed reads must not leave
  // the stream open either.
  EXPECT_FALSE(set.readHeader(2));
  EXPECT_EQ(set.streamOpen, 0);
}

TEST_F(SetFiles, ToolsListedOrNotAndIndicesAbove7) {
  struct Case {
    std::vector<std::pair<int, int>> pairs;
    std::array<int, 8> counts;
  };
  // Tools that are not listed get 0, a repeated index keeps its last count ({3, 2} then {3, 4}
  // gives 4), and indices above 7 are skipped without failing the read.
  for (const Case& c : {Case{{{0, 10}}, {10, 0, 0, 0, 0, 0, 0, 0}},
                        Case{{{7, 1}, {3, 2}, {3, 4}}, {0, 0, 0, 4, 0, 0, 0, 1}},
                        Case{{{8, 9}, {255, 9}, {1, 5}}, {0, 5, 0, 0, 0, 0, 0, 0}},
                        Case{{}, {0, 0, 0, 0, 0, 0, 0, 0}}}) {
    lb::LevelRecipe recipe;
    recipe.tools = c.pairs;
    ASSERT_TRUE(openLevel(recipe));
    std::array<int, 8> counts;
    // The 99s show that readTools writes all eight counts, including the zeros.
    counts.fill(99);
    ASSERT_TRUE(set.readTools(1, counts));
    EXPECT_EQ(counts, c.counts);
    // All cases use the name one.lev, and without the reset the next openSet would take it as
    // already open.
    set.reset();
  }
}

TEST_F(SetFiles, MapIsAFifthOfTheLevelWithALiveCopy) {
  lb::LevelRecipe recipe;
  recipe.width = 960;
  recipe.height = 200;
  ASSERT_TRUE(openLevel(recipe));
  MapRecordSt map;
  // The last argument asks for a live copy: a second page with equal pixels that can change
  // without touching the map. The sizes are 960 / 5 = 192 and 200 / 5 = 40.
  ASSERT_TRUE(set.readMap(1, map, true));
  EXPECT_EQ(map.mapWidth, 192);
  EXPECT_EQ(map.mapHeight, 40);
  ASSERT_GE(map.liveMapPage, 0);
  EXPECT_NE(map.liveMapPage, map.mapPage);
  EXPECT_EQ(box.gfx.page(map.liveMapPage)->pixels, box.gfx.page(map.mapPage)->pixels);
  const int old = map.mapPage;
  // Reading into a record that still owns pages releases them first. The freed page number is then
  // handed out again, and -1 marks the missing live copy.
  ASSERT_TRUE(set.readMap(1, map, false));
  EXPECT_EQ(map.liveMapPage, -1);
  EXPECT_EQ(map.mapPage, old);  // the old pages were released first
  map.release();
  EXPECT_FALSE(box.gfx.valid(old));
}

// The size of the terrain image, the size the stats claim, and whether readTerrain must accept the
// pair.
struct TerrainCase {
  int imageW, imageH, statsW, statsH;
  bool ok;
};

class TerrainSize : public SetFiles, public ::testing::WithParamInterface<TerrainCase> {};

TEST_P(TerrainSize, MustMatchTheStatsWithinTheLimits) {
  const TerrainCase c = GetParam();
  lb::LevelRecipe recipe;
  recipe.width = c.statsW;
  recipe.height = c.statsH;
  // The ground starts 20 rows above the bottom, so row imageH - 21 is the last empty one and the
  // bottom row is solid.
  recipe.terrain = lb::groundPage(c.imageW, c.imageH, c.imageH - 20);
  recipe.map = Page(64, 40);
  ASSERT_TRUE(openLevel(recipe));
  LevelCl level;
  // The stats come first because readTerrain compares the image with the size held in the level.
  ASSERT_TRUE(set.readStats(level.stats, 1));
  // A marker that only survives if the level is not cleared, which a refused terrain must do.
  level.setTitle = "Earlier";
  EXPECT_EQ(set.readTerrain(1, level), c.ok);
  if (c.ok) {
    EXPECT_EQ(level.width(), c.imageW);
    EXPECT_EQ(level.terrainAt(0, c.imageH - 21), 0);
    EXPECT_EQ(level.terrainAt(c.imageW - 1, c.imageH - 1), TERRAIN_SOLID);
  } else {
    EXPECT_FALSE(level.hasTerrain());
    EXPECT_EQ(level.terrainPage, -1);
    EXPECT_EQ(level.setTitle, "Untitled");  // the level was cleared
    // Pages made by the tests start at 3, so any valid page from there on would be one that the
    // failed read did not free.
    for (int p = 3; p < box.gfx.pageCount(); ++p) EXPECT_FALSE(box.gfx.valid(p)) << "page " << p << " kept";
  }
}

// Accepted sizes start at 320 x 200 and reach at least 1500 each way, while 319, 199 and 1510 are
// refused. In the last three cases the image size is allowed but differs from the stats.
INSTANTIATE_TEST_SUITE_P(Cases, TerrainSize,
                         ::testing::Values(TerrainCase{320, 200, 320, 200, true},
                                           TerrainCase{320, 199, 320, 199, false},
                                           TerrainCase{319, 200, 319, 200, false},
                                           TerrainCase{1500, 1500, 1500, 1500, true},
                                           TerrainCase{1510, 200, 1510, 200, false},
                                           TerrainCase{330, 200, 320, 200, false},
                                           TerrainCase{320, 210, 320, 200, false},
                                           TerrainCase{320, 200, 640, 400, false}));

TEST_F(SetFiles, TerrainKeyColourFillsTheUncoveredPixels) {
  // Rows 0..99 hold only the key colour and have no record; the rows below are
  // empty (0) except one pixel of another colour.
  Page image(320, 200);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 320; ++x) image.set(x, y, 0x1234);
  // 0x0800 is the lowest red bit. Red has five bits in both pixel formats, so the pixel stays
  // non-zero, and thus solid, after the conversion to 5-5-5.
  image.set(7, 150, 0x0800);
  lb::LevelRecipe recipe;
  recipe.terrainRecord = lb::imageRecord(image, 0x1234);
  for (bool is555 : {false, true}) {
    box.gfx.forceFormat555(is555);
    ASSERT_TRUE(openLevel(recipe, is555 ? "key555.lev" : "key.lev"));
    LevelCl level;
    ASSERT_TRUE(set.readStats(level.stats, 1));
    ASSERT_TRUE(set.readTerrain(1, level));
    const Page& page = *box.gfx.page(level.terrainPage);
    // The key colour goes through the same conversion as stored pixels, and pixels it fills count
    // as solid ground because they are not 0.
    EXPECT_EQ(page.at(319, 99), is555 ? convert565to555(0x1234) : 0x1234);
    EXPECT_EQ(level.terrainAt(319, 99), TERRAIN_SOLID);
    EXPECT_EQ(level.terrainAt(0, 100), 0);
    EXPECT_EQ(level.terrainAt(7, 150), TERRAIN_SOLID);
  }
  box.gfx.forceFormat555(false);
}

TEST_F(SetFiles, ObjectRecordsWithoutAStyle) {
  lb::LevelRecipe recipe;
  recipe.objects = {lb::styleObject(42, 3, -4, 9), lb::box(BOX_ONEWAY_RIGHT, 0, 1, 2, 3)};
  ASSERT_TRUE(openLevel(recipe));
  std::vector<ObjRecordSt> records;
  ASSERT_TRUE(set.readObjectRecords(1, records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].definition, 42);
  // Coordinates are signed, so an object may start above the level.
  EXPECT_EQ(records[0].y, -4);
  EXPECT_EQ(records[1].boxType, BOX_ONEWAY_RIGHT);
  EXPECT_EQ(records[1].bottom, 3);
  recipe.objectsEnd = false;
  // The new name makes openSet read the changed recipe. Without its end mark the object list is
  // refused, although both records are complete.
  ASSERT_TRUE(openLevel(recipe, "open.lev"));
  EXPECT_FALSE(set.readObjectRecords(1, records));
}

}  // namespace
