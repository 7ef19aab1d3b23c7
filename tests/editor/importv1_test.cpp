// Version-1 levels written from the old layout, opened through the document's
// Open: statistics, style, objects of every type in every set, both column
// forms of the terrain, and each refusal with its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/document/importv1.h"
#include "editor/document/levelops.h"
#include "editor/v1_builder.h"

using namespace zabtest;
using namespace v1test;

namespace {

// Gives each test a fresh sandbox with the standard styles and the version-1 importer installed
// before anything is opened. The helpers write an old level into the Levels folder and open it
// through the document, so the choice of importer by file name is tested along with the reading.
class ImportV1 : public ::testing::Test {
 protected:
  void SetUp() override {
    installStandardStyles(box);
    installVersion1Import(box.level);
  }

  bool open(const V1Level& old, const std::string& file = "Homemade.001") { return openBytes(old.bytes(), file); }
  // Takes raw bytes, so that a test can pass a file cut short. The last offset is the index of the
  // dot when the extension has three letters, as in Homemade.001.
  bool openBytes(const Bytes& bytes, const std::string& file = "Homemade.001") {
    std::string path = box.levels(file);
    writeFile(path, bytes);
    return doc().openLevel(path, static_cast<int>(box.env.vars.levelsFolder.size()),
                           static_cast<int>(path.size()) - 4);
  }

  LevelDocClass& doc() { return box.level; }
  // Looks the page up on each call, because opening a level may replace it. The page must exist,
  // as the result is dereferenced.
  const Page& terrain() { return *box.gfx.page(doc().terrainPage); }

  DocSandbox box;
};

TEST_F(ImportV1, StatisticsStyleAndSize) {
  // Fields the old format lacks keep what the previous level had.
  doc().author = "Earlier";
  doc().intro = "Intro\r\n";
  doc().hints = "Hint";
  doc().music = 7;
  doc().background = 0x123456;
  V1Level old;
  old.set = 3;
  old.start = 25;
  // The capitals and the other extension also show that the name is matched without regard to
  // case.
  ASSERT_TRUE(open(old, "HOMEMADE.LV3")) << box.env.vars.messageLine2;
  EXPECT_EQ(doc().name, "Old Times");
  EXPECT_EQ(doc().minutes, 4);
  EXPECT_EQ(doc().seconds, 30);
  EXPECT_EQ(doc().pibbetCount, 50);
  EXPECT_EQ(doc().toSave, 25);
  EXPECT_EQ(doc().releaseRate, 60);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(doc().skillCounts[i], i + 1);
  // The old start counts steps of four pixels: 25 * 4 = 100.
  EXPECT_EQ(doc().startX, 100);
  EXPECT_EQ(doc().startY, 0);
  // Unlike the author, the texts and the music, the background is not kept: 0x123456 gives way to
  // 0.
  EXPECT_EQ(doc().background, 0u);
  EXPECT_EQ(doc().author, "Earlier");
  EXPECT_EQ(doc().intro, "Intro\r\n");
  EXPECT_EQ(doc().hints, "Hint");
  EXPECT_EQ(doc().music, 7);
  EXPECT_EQ(doc().width, 960);
  EXPECT_EQ(doc().height, 200);
  EXPECT_EQ(box.style.fileName(), "orig-pink.sty");
  EXPECT_EQ(box.style.styleName, "orig-pink.sty");
  // No file of its own: the first Save asks for a name.
  EXPECT_EQ(doc().hasFile, 0);
  EXPECT_EQ(doc().path, box.levels("HOMEMADE.LV3"));
  // Built from the level's name with the space left out.
  EXPECT_EQ(doc().suggestedFileName(), "OldTimes.lev");
  for (int page : {doc().terrainPage, doc().sketchPage, doc().compositionPage}) {
    ASSERT_TRUE(box.gfx.valid(page));
    EXPECT_EQ(box.gfx.pageWidth(page), 960);
    EXPECT_EQ(box.gfx.pageHeight(page), 200);
  }
}

TEST_F(ImportV1, StartViewBeyondTheLevelIsClamped) {
  V1Level old;
  old.start = 255;
  ASSERT_TRUE(open(old));
  // 255 * 4 would be 1020. The last start that still shows a full 320-pixel view is 640.
  EXPECT_EQ(doc().startX, 960 - 320);
}

// One record of every type, each with its own position and flags.
struct OldRecord {
  int set;  // 0: every set
  Bytes record;
  int definition;  // -1: a box
  int boxType;
  ObjRect bounds;  // of a box, after the shift; of a style object, x and y in left and top
  int dataNumber, fake, inBack, flip;
};

// Pairs each record with the object it must become. Rows move down by 40, so 50 becomes 90. For
// types 1 and 2 a first byte of 0 means fake, and type 1 also keeps that byte as its data number.
// The next byte puts the object in the back when it is 0; type 3 has only that byte. From type 7
// on the first byte shows in none of the checked fields, and a third byte other than 0 flips the
// object left to right, so 2 gives 1.
std::vector<OldRecord> everyType() {
  return {
      {0, placeRecord(1, 100, 50, {3, 0}), 0, 0, {100, 90}, 3, 0, 1, 0},
      {0, placeRecord(1, 120, 51, {0, 1}), 0, 0, {120, 91}, 0, 1, 0, 0},
      {0, placeRecord(2, 140, 52, {0, 0}), 1, 0, {140, 92}, 0, 1, 1, 0},
      {0, placeRecord(2, 150, 53, {4, 1}), 1, 0, {150, 93}, 0, 0, 0, 0},
      {0, placeRecord(3, 160, 54, {0}), 2, 0, {160, 94}, 0, 0, 1, 0},
      {0, placeRecord(3, 170, 55, {2}), 2, 0, {170, 95}, 0, 0, 0, 0},
      {0, boxRecord(4, 10, 20, 50, 60), -1, BoxObjClass::Metal, {10, 60, 50, 100}, 0, 0, 0, 0},
      {0, boxRecord(5, 300, 0, 340, 30), -1, BoxObjClass::OneWayLeft, {300, 40, 340, 70}, 0, 0, 0, 0},
      {0, boxRecord(6, 400, 100, 420, 120), -1, BoxObjClass::OneWayRight, {400, 140, 420, 160}, 0, 0, 0, 0},
      {4, placeRecord(7, 200, 60, {9, 0, 1}), 3, 0, {200, 100}, 0, 0, 1, 1},
      {4, placeRecord(8, 220, 61, {0, 1, 0}), 4, 0, {220, 101}, 0, 0, 0, 0},
      {3, placeRecord(9, 240, 62, {0, 0, 2}), 3, 0, {240, 102}, 0, 0, 1, 1},
      {3, placeRecord(10, 260, 63, {0, 0}), 4, 0, {260, 103}, 0, 0, 1, 0},
      {1, placeRecord(11, 280, 64, {0, 1}), 3, 0, {280, 104}, 0, 0, 0, 0},
      {1, placeRecord(12, 500, 65, {5, 0}), 4, 0, {500, 105}, 0, 0, 1, 0},
      {2, placeRecord(13, 520, 66, {0, 0}), 3, 0, {520, 106}, 0, 0, 1, 0},
      {1, placeRecord(14, 540, 67, {0, 0}), 5, 0, {540, 107}, 0, 0, 1, 0},
  };
}

TEST_F(ImportV1, ObjectsOfEveryTypeInEverySet) {
  for (int set = 1; set <= 5; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    V1Level old;
    old.set = set;
    // Every file gets the records of all sets. A type belonging to another set has to be skipped
    // without losing the place of the next record, whereas an unknown type refuses the whole file.
    for (const OldRecord& r : everyType()) old.objects.push_back(r.record);
    ASSERT_TRUE(open(old)) << box.env.vars.messageLine2;
    EXPECT_EQ(box.style.fileName(), version1StyleName(set));
    // The document's objects and the table are walked in step, so the order of the records must
    // survive the import. The document's side advances only for records that belong to the set.
    BaseObjClass* o = doc().firstObject();
    for (const OldRecord& r : everyType()) {
      if (r.set != 0 && r.set != set) continue;  // another set's type is skipped
      SCOPED_TRACE("record of type " + std::to_string(r.record[0]));
      ASSERT_NE(o, nullptr);
      if (r.definition < 0) {
        auto* b = dynamic_cast<BoxObjClass*>(o);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->boxType, r.boxType);
        EXPECT_EQ(b->bounds(), r.bounds);
      } else {
        auto* s = dynamic_cast<StyleObjClass*>(o);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->definitionIndex, r.definition);
        EXPECT_EQ(s->x, r.bounds.left);
        EXPECT_EQ(s->y, r.bounds.top);
        EXPECT_EQ(s->dataNumber, r.dataNumber);
        EXPECT_EQ(s->fake, r.fake);
        EXPECT_EQ(s->inBack, r.inBack);
        EXPECT_EQ(s->flipLeftRight, r.flip);
        EXPECT_EQ(s->flipUpDown, 0);
      }
      o = doc().nextObject(o);
    }
    // Catches a record of another set that became an object at the end of the list.
    EXPECT_EQ(o, nullptr) << "an extra object";
  }
}

TEST_F(ImportV1, ObjectsPushedOutOfTheLevelByTheShiftAreRemoved) {
  V1Level old;
  // The level has 200 rows and the shift is 40. The first record lands on row 210 and is removed,
  // the box reaches from 190 to 239 and is cut at 199, and the last record moves from 10 to 50.
  old.objects = {placeRecord(1, 30, 170, {1, 1}), boxRecord(4, 0, 150, 40, 199), placeRecord(2, 60, 10, {1, 1})};
  ASSERT_TRUE(open(old));
  ASSERT_EQ(doc().objectCount(), 2);
  // This local hides the fixture's sandbox of the same name for the rest of the test.
  auto* box = dynamic_cast<BoxObjClass*>(doc().firstObject());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->bounds(), (ObjRect{0, 190, 40, 199}));  // cut to the level
  auto* exit = dynamic_cast<StyleObjClass*>(doc().nextObject(box));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->y, 50);
}

TEST_F(ImportV1, TerrainColumnsOfBothForms) {
  struct Column {
    int x;
    Bytes record;
    std::vector<std::pair<int, int>> rows;  // (row before the shift, palette index)
  };
  // Both ends are included: rows(10, 12, 7) lists three rows.
  auto rows = [](int from, int to, int index) {
    std::vector<std::pair<int, int>> r;
    for (int y = from; y <= to; ++y) r.push_back({y, index});
    return r;
  };
  auto join = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // A literal column gives one index per row, and index 0 leaves its row empty, as row 101 of
  // column 5. A run column gives pairs of length and index; a length of 0 in the middle adds
  // nothing and does not end the column, so in column 6 the index 11 starts at row 22. Index 255
  // is an ordinary colour, while a length of 255 is the end mark, which makes 254 the longest run
  // used here.
  const Column columns[] = {
      {3, literalColumn(0, {5, 5}), rows(0, 1, 5)},
      {4, runColumn(10, {{3, 7}}), rows(10, 12, 7)},
      {5, literalColumn(100, {200, 0, 17}), join(rows(100, 100, 200), rows(102, 102, 17))},
      {6, runColumn(20, {{2, 9}, {0, 4}, {3, 11}}), join(rows(20, 21, 9), rows(22, 24, 11))},
      // Rows past the bottom are read and dropped; the next column still reads.
      {7, literalColumn(150, Bytes(80, 33)), rows(150, 199, 33)},
      {8, runColumn(150, {{254, 8}, {254, 9}}), rows(150, 199, 8)},
      {9, literalColumn(250, {6, 6, 6}), {}},
      {10, runColumn(199, {{1, 44}}), rows(199, 199, 44)},
      // A first length of 255 ends the column at once.
      {11, Bytes{30, 255}, {}},
      {959, runColumn(0, {{200, 255}}), rows(0, 199, 255)},
  };
  V1Level old;
  for (const Column& c : columns) old.columns.push_back({c.x, c.record});
  ASSERT_TRUE(open(old)) << box.env.vars.messageLine2;

  // The expected picture starts empty and takes the shift and the cut at the bottom from the loop
  // below: row 159 lands on 199, and row 160 would be 200 and is dropped.
  Page expected(960, 200);
  for (const Column& c : columns)
    for (auto [y, index] : c.rows)
      if (y + 40 < 200) expected.set(c.x, y + 40, palettePixel(index));
  // Stops the test before the pixel loop if the page has another width, since at() is then called
  // with columns up to 959.
  ASSERT_EQ(terrain().width, expected.width);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 960; ++x)
      if (terrain().at(x, y) != expected.at(x, y)) FAIL() << "pixel " << x << ", " << y;
}

TEST_F(ImportV1, PaletteOnA555Display) {
  // Set before the open, because the palette is turned into display pixels during the import.
  box.gfx.setFormat555(true);
  V1Level old;
  old.columns = {{0, literalColumn(0, {77})}};
  ASSERT_TRUE(open(old));
  // Each palette channel v widens to 4 * v + 3, so 0 gives 3 and 63 gives 255. Row 40 is the old
  // row 0 after the shift.
  EXPECT_EQ(terrain().at(0, 40), rgb555(4 * paletteChannel(77, 0) + 3, 4 * paletteChannel(77, 1) + 3,
                                        4 * paletteChannel(77, 2) + 3));
}

TEST_F(ImportV1, RefusalsNameTheirStep) {
  const std::string styles = box.env.vars.stylesFolder;
  // Returns an action to be run later, inside the case loop. The list is captured by copy because
  // the parameter is gone by then.
  auto withDefault = [this](std::vector<std::pair<int, Bytes>> files) {
    return [this, files] { writeFile(box.styles("Default.sty"), defaultStyleWithFiles(files)); };
  };
  Bytes noHeader = oldPalette();
  noHeader[1] = 'X';
  Bytes shortPalette = oldPalette();
  shortPalette.pop_back();
  const size_t full = V1Level().bytes().size();
  // Found by counting back from the end of an empty level: 960 columns of three bytes, the
  // three-byte terrain tag, then the count itself.
  const size_t objectsAt = V1Level().bytes().size() - 960 * 3 - 3 - 1;  // the count byte
  // A case may edit the level, alter the Styles folder or cut the file; the parts it leaves empty
  // are skipped. A null line1 means the first message line must stay as it was.
  struct Case {
    const char* what;
    std::function<void(V1Level&)> change;
    std::function<void()> folder;
    size_t cut;  // keep this many bytes (0: all)
    const char* line2;
    const char* line1;
  };
  // The rows roughly follow the order in which the importer reads, and each expects the message of
  // the step it breaks. As a cut of 0 keeps everything, the "empty file" still has one byte. A cut
  // at objectsAt + 1 keeps the count and no record; objectsAt + 5 ends four bytes into the first
  // record. The column cuts rely on column 959 being the last one, so that full and full + 1 fall
  // inside its longer record.
  const Case cases[] = {
      {"file tag", [](V1Level& l) { l.fileTag = "<l>"; }, {}, 0, "Invalid old level file", nullptr},
      {"empty file", {}, {}, 1, "Invalid old level file", nullptr},
      {"version", [](V1Level& l) { l.version = 2; }, {}, 0, "Invalid old level version", nullptr},
      {"stats tag", [](V1Level& l) { l.statsTag = "<2>"; }, {}, 0, "Invalid stats in old file", nullptr},
      {"set 0", [](V1Level& l) { l.set = 0; }, {}, 0, "Invalid set# in old file", nullptr},
      {"set 6", [](V1Level& l) { l.set = 6; }, {}, 0, "Invalid set# in old file", nullptr},
      {"standard style missing", [](V1Level& l) { l.set = 5; },
       [this] { std::filesystem::remove(box.styles("orig-blue.sty")); }, 0, "Missing standard style file", nullptr},
      {"default style missing", {}, [this] { std::filesystem::remove(box.styles("Default.sty")); }, 0,
       "Missing standard style file", nullptr},
      {"name of 41", [](V1Level& l) { l.name = std::string(41, 'n'); }, {}, 0, "Invalid stats in old file", nullptr},
      {"cut in the stats", {}, {}, 20, "Invalid stats in old file", nullptr},
      {"map tag", [](V1Level& l) { l.mapTag = "<3>"; }, {}, 0, "Invalid map in old file", nullptr},
      {"cut in the map", {}, {}, 100, "Invalid map in old file", nullptr},
      {"objects tag", [](V1Level& l) { l.objectsTag = "<2>"; }, {}, 0, "Invalid objects in old file", nullptr},
      {"more objects than records", [](V1Level& l) { l.objectCount = 1; }, {}, objectsAt + 1,
       "Invalid objects in old file", nullptr},
      {"cut in an object", [](V1Level& l) { l.objects = {placeRecord(1, 0, 0, {1, 1})}; }, {}, objectsAt + 5,
       "Invalid objects in old file", nullptr},
      {"object type 15", [](V1Level& l) { l.objects = {placeRecord(1, 5, 5, {1, 1}), Bytes{15, 0, 0}}; }, {}, 0,
       "is not included in new style.", "Invalid Object! A used Object"},
      {"object type 0", [](V1Level& l) { l.objects = {Bytes{0}}; }, {}, 0, "is not included in new style.",
       "Invalid Object! A used Object"},
      {"object type 255", [](V1Level& l) { l.objects = {Bytes{255}}; }, {}, 0, "is not included in new style.",
       "Invalid Object! A used Object"},
      {"terrain tag", [](V1Level& l) { l.terrainTag = "<5>"; }, {}, 0, "Invalid level in old file", nullptr},
      {"no palette entry", {}, withDefault({{0, Bytes(40, 7)}}), 0, "Cannot open palette file.", nullptr},
      {"no Files section", {}, [this] { writeFile(box.styles("Default.sty"), defaultStyleBytes()); }, 0,
       "Cannot open palette file.", nullptr},
      {"palette without its tag", {}, withDefault({{1, noHeader}}), 0, "Cannot load palette", nullptr},
      {"short palette", {}, withDefault({{1, shortPalette}}), 0, "Cannot load palette", nullptr},
      {"cut in a literal column", [](V1Level& l) { l.columns = {{959, literalColumn(0, {5, 5})}}; }, {}, full + 1,
       "Invalid level in old file", nullptr},
      {"cut in a run column", [](V1Level& l) { l.columns = {{959, runColumn(0, {{5, 5}})}}; }, {}, full,
       "Invalid level in old file", nullptr},
      {"cut before the last column", {}, {}, full - 1, "Invalid level in old file", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Installed again in each round, because an earlier case may have removed or replaced a style
    // file.
    installStandardStyles(box);
    if (c.folder) c.folder();
    V1Level old;
    if (c.change) c.change(old);
    Bytes bytes = old.bytes();
    // The minimum keeps resize from lengthening the file with zeros when the cut lies beyond its
    // end.
    if (c.cut) bytes.resize(std::min(bytes.size(), c.cut));
    // Marker values: "before" shows whether the first line was written, and "Previous" shows that
    // the old level was really replaced.
    box.env.vars.messageLine1 = "before";
    doc().name = "Previous";
    ASSERT_FALSE(openBytes(bytes));
    EXPECT_EQ(box.env.vars.messageLine2, c.line2);
    EXPECT_EQ(box.env.vars.messageLine1, c.line1 ? c.line1 : "before");
    // A failed open leaves a new level and no style.
    EXPECT_EQ(doc().name, "Untitled");
    EXPECT_EQ(doc().objectCount(), 0);
    EXPECT_EQ(doc().hasFile, 0);
    EXPECT_EQ(box.style.objects.loaded, 0);
    // A refused file is reported through the message lines and not as a fatal error.
    EXPECT_EQ(box.ui.fatalCount, 0);
  }
}

TEST_F(ImportV1, OnlyHomemadeFilesAreImported) {
  const struct {
    const char* file;
    bool imports;
  } names[] = {{"Homemade.001", true}, {"hOMEmade.x", true}, {"Homemade.", true},
               {"Homemade1.001", false}, {"Home.001", false}, {"Other.dat", false}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.file);
    // The contents are the same valid level each time, so the name alone decides. It must be
    // "homemade" in any case, followed at once by a dot; the extension may be anything or empty.
    // For hOMEmade.x the offset passed by the helper does not point at the dot, and the file is
    // still imported.
    bool opened = open(V1Level(), n.file);
    EXPECT_EQ(opened, n.imports);
    if (!n.imports) {
      EXPECT_EQ(box.env.vars.messageLine2, "Invalid file type");
    }
  }
}

TEST_F(ImportV1, ExtractsFilesOfTheDefaultStyle) {
  Bytes second = {1, 2, 3, 4, 5};
  // The entries are out of order, and a 500-byte one comes first, so number 1 is found only by
  // getting past the body of another entry.
  writeFile(box.styles("Default.sty"), defaultStyleWithFiles({{3, Bytes(500, 9)}, {1, oldPalette()}, {4, second}}));
  Bytes out;
  ASSERT_TRUE(extractDefaultFile(box.env, 4, out));
  EXPECT_EQ(out, second);
  // Reuses the buffer that still holds the five bytes of entry 4; the next check needs them
  // replaced and not added to.
  ASSERT_TRUE(extractDefaultFile(box.env, 1, out));
  EXPECT_EQ(out, oldPalette());
  // The default style has no entry 2, which is a plain failure even though entries with higher
  // numbers exist.
  EXPECT_FALSE(extractDefaultFile(box.env, 2, out));
}

TEST_F(ImportV1, TheImportedLevelSavesAndReadsBack) {
  V1Level old;
  old.objects = {placeRecord(1, 100, 50, {2, 1}), boxRecord(4, 10, 20, 50, 60)};
  old.columns = {{0, runColumn(100, {{60, 20}})}, {1, literalColumn(120, {30, 31})}};
  ASSERT_TRUE(open(old));
  std::string saved = box.levels("imported.lev");
  ASSERT_TRUE(doc().saveLevel(saved, static_cast<int>(box.env.vars.levelsFolder.size()),
                              static_cast<int>(saved.size()) - 4))
      << box.env.vars.messageLine2;
  // A copy of the page, kept as the reference for the comparison at the end.
  Page before = terrain();
  // The second sandbox gets no version-1 importer and just the two styles it needs, so the saved
  // file has to open as an ordinary level that names its style.
  DocSandbox again;
  for (const char* f : {"Default.sty", "orig-dirt.sty"})
    std::filesystem::copy_file(box.styles(f), again.styles(f));
  // The folder offset is 0 because the file lies in the first sandbox's Levels folder, not in this
  // one's.
  ASSERT_TRUE(again.level.openLevel(saved, 0, static_cast<int>(saved.size()) - 4)) << again.env.vars.messageLine2;
  EXPECT_EQ(again.level.name, "Old Times");
  EXPECT_EQ(again.style.fileName(), "orig-dirt.sty");
  EXPECT_EQ(again.gfx.page(again.level.terrainPage)->pixels, before.pixels);
  EXPECT_EQ(again.level.objectCount(), 2);
}

}  // namespace
