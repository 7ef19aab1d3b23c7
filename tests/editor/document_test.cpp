/*
 * Drives a level document through resizing, editing, drawing, saving and reading, and checks the
 * state, messages and bytes it leaves. DocumentTest loads a test style into a sandbox and offers
 * helpers that add objects, fill a level, and save or open it; ReadLevelTest adds the bytes of one
 * good level, which its tests copy and damage. Objects are compared through records(), sections
 * through LevelFile and the thumbnail through expectedMap(). Injected write failures are
 * process-wide, so they must be switched off again after use. Tests that need an encoded level
 * skip themselves when no encoder is linked.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include "common/atomicfile.h"
#include "common/paths.h"
#include "common/text.h"
#include "editor/document/imagewrite.h"
#include "editor/editorstyle_builder.h"

using namespace zabtest;

namespace {

class DocumentTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp keeps the test body from running, so no test works on a box
  // without a style.
  void SetUp() override { ASSERT_TRUE(box.loadTestStyle()); }
  // Runs even when a test stops at an assertion between switching the failure on and off.
  void TearDown() override { AtomicFile::injectFailureAfter(-1); }

  LevelDocClass& doc() { return box.level; }
  // The page is looked up on each call, so a test sees the current one after a resize or a read.
  Page& terrain() { return *box.gfx.page(doc().terrainPage); }

  // Objects are appended, so the order of the calls is the order in which records() and the
  // searches meet them. The pointer returned is for setting further fields.
  StyleObjClass* addStyleObject(int def, int x, int y, int inBack = 0) {
    auto* o = new StyleObjClass(box.env);
    o->definitionIndex = def;
    o->x = x;
    o->y = y;
    o->inBack = inBack;
    EXPECT_TRUE(doc().appendObject(o));
    return o;
  }
  // Right and bottom are the last column and row inside the box, so a box over a whole 960 by 200
  // level ends at 959, 199.
  BoxObjClass* addBox(int type, int l, int t, int r, int b) {
    auto* o = new BoxObjClass(box.env);
    o->boxType = type;
    o->left = l;
    o->top = t;
    o->right = r;
    o->bottom = b;
    EXPECT_TRUE(doc().appendObject(o));
    return o;
  }
  // A level with a bit of everything.
  void fillLevel() {
    // Nearly every number is different, so two fields exchanged between writer and reader would
    // not pass unnoticed.
    LevelDocClass& d = doc();
    d.name = "Round Trip";
    d.author = "Me";
    d.background = 0x00123456;
    d.pibbetCount = 77;
    d.toSave = 55;
    d.releaseRate = 99;
    d.minutes = 3;
    d.seconds = 45;
    d.music = 12;
    d.startX = 100;
    d.startY = 0;
    d.intro = "Line one\r\nLine two";
    d.hints = "Hint one\r\n\r\nHint two";
    // Counts 1, 11 up to 71: none is 0, the value a skill has when it was not read.
    for (int i = 0; i < 8; ++i) d.skillCounts[i] = i * 10 + 1;
    paint(terrain(), 10, 150, 400, 200, rgb565(160, 96, 32));
    paint(terrain(), 500, 20, 520, 40, rgb565(0, 0, 255));
    auto* w = addStyleObject(0, 30, 100);
    w->dataNumber = 3;
    w->flipLeftRight = 1;
    auto* water = addStyleObject(1, 200, 190, 1);
    water->fake = 1;
    water->flipUpDown = 1;
    addStyleObject(2, 600, 50);
    addBox(BoxObjClass::Metal, 10, 150, 40, 199);
    // Starts five columns left of the level; saving and reading keep the -5, since only validate()
    // clips boxes.
    addBox(BoxObjClass::OneWayLeft, -5, 120, 60, 140);
  }
  // Saves below the levels folder and reports the document's message on failure. The two numbers
  // split the path: where the part after the folder begins, and where the four-character extension
  // begins.
  std::string save(const std::string& name) {
    std::string p = box.levels(name);
    EXPECT_TRUE(doc().saveLevel(p, static_cast<int>(box.env.vars.levelsFolder.size()),
                                static_cast<int>(p.size()) - 4))
        << box.env.vars.messageLine2;
    return p;
  }
  // Hands the result back without an expectation, for tests in which saving should fail.
  bool saveAs(const std::string& p) { return doc().saveLevel(p, 0, static_cast<int>(p.size()) - 4); }
  bool open(const std::string& p) {
    // The name starts behind the last slash. With no slash find_last_of gives npos, and adding 1
    // wraps it to 0, the start of the path.
    return doc().openLevel(p, static_cast<int>(p.find_last_of('/') + 1), static_cast<int>(p.size()) - 4);
  }

  DocSandbox box;
};

// A flat copy of an object's saved fields, so that lists can be compared after the objects
// themselves are gone.
struct ObjectRecord {
  int cls, a, b, c, d, e, f, g, h;
  bool operator==(const ObjectRecord&) const = default;
};

// Walks the list in order. cls is 1 for a style object and 2 for a box, whose unused fields are 0;
// objects of another class would be left out.
std::vector<ObjectRecord> records(LevelDocClass& d) {
  std::vector<ObjectRecord> out;
  for (BaseObjClass* o = d.firstObject(); o; o = d.nextObject(o)) {
    if (auto* s = dynamic_cast<StyleObjClass*>(o))
      out.push_back({1, s->definitionIndex, s->x, s->y, s->flipLeftRight, s->flipUpDown, s->fake, s->inBack,
                     s->dataNumber});
    else if (auto* b = dynamic_cast<BoxObjClass*>(o))
      out.push_back({2, b->boxType, b->left, b->top, b->right, b->bottom, 0, 0, 0});
  }
  return out;
}

// Sizes go up to the next ten and are then held between 320 by 200 and 1500 by 1500: 325 gives
// 330, 1491 gives 1500, 1505 comes down to 1500, and zero or negative sizes give the minimum.
TEST(DocumentResize, RoundsAndLimitsSizes) {
  DocSandbox box;
  struct Case {
    int w, h, ew, eh;
  } cases[] = {{325, 199, 330, 200}, {1505, 2000, 1500, 1500}, {0, 0, 320, 200},
               {-50, -7, 320, 200},  {960, 200, 960, 200},     {1491, 1491, 1500, 1500}};
  for (const Case& c : cases) {
    ASSERT_TRUE(box.level.resize(c.w, c.h));
    EXPECT_EQ(box.level.width, c.ew) << c.w;
    EXPECT_EQ(box.level.height, c.eh) << c.h;
    // Terrain, composition and sketch must keep the same size.
    for (int p : {box.level.terrainPage, box.level.compositionPage, box.level.sketchPage}) {
      EXPECT_EQ(box.gfx.pageWidth(p), c.ew);
      EXPECT_EQ(box.gfx.pageHeight(p), c.eh);
    }
  }
}

TEST_F(DocumentTest, ResizeKeepsTheTopLeftAndResetsScroll) {
  paint(terrain(), 0, 0, 960, 200, 0x1234);
  doc().scrollX = 50;
  ASSERT_TRUE(doc().resize(1000, 300));
  EXPECT_EQ(doc().scrollX, 0);
  // The last pixel of the old 960 by 200 area; the two checks after it are its neighbours in the
  // new columns and rows, which start empty.
  EXPECT_EQ(terrain().at(959, 199), 0x1234);
  EXPECT_EQ(terrain().at(960, 199), 0);
  EXPECT_EQ(terrain().at(959, 200), 0);
  ASSERT_TRUE(doc().resize(400, 200));
  EXPECT_EQ(terrain().width, 400);
  EXPECT_EQ(terrain().at(399, 199), 0x1234);
  doc().scrollX = 7;
  ASSERT_TRUE(doc().resize(400, 200));
  EXPECT_EQ(doc().scrollX, 7);  // same size: the view stays
}

TEST_F(DocumentTest, ResizeWithoutAFreePageIsFatal) {
  // Uses up each free page with a 1 by 1 one until findFreePage() returns a negative number, so
  // the resize has none left to work with.
  for (int i = box.gfx.findFreePage(); i >= 0; i = box.gfx.findFreePage()) box.gfx.createPage(i, 1, 1);
  EXPECT_FALSE(doc().resize(500, 300));
  EXPECT_EQ(box.ui.lastFatal, "Out of pages for Level");
}

TEST_F(DocumentTest, ValidateRemovesWhatLeftTheLevel) {
  LevelDocClass& d = doc();
  // Two columns wide, 100 to 101, which is too narrow to survive validate().
  BoxObjClass* thin = addBox(20, 100, 10, 101, 50);
  // Larger than the level on all sides: it is clipped to the level and kept.
  BoxObjClass* wide = addBox(21, -30, -30, 2000, 2000);
  StyleObjClass* endsAt1 = addStyleObject(1, -4, 50);  // 6 wide: x -4..1
  StyleObjClass* endsAt2 = addStyleObject(1, -3, 50);  // x -3..2
  // From y 198 only two rows lie inside the level, and from x 958 only two columns, so both
  // objects go. At 957, 197 three of each remain, and that object stays.
  StyleObjClass* nearBottom = addStyleObject(1, 50, 198);
  StyleObjClass* nearRight = addStyleObject(1, 958, 20);
  StyleObjClass* inside = addStyleObject(1, 957, 197);
  (void)thin, (void)endsAt1, (void)nearBottom, (void)nearRight;
  d.startX = 5000;
  d.startY = -9;
  d.validate();
  std::vector<BaseObjClass*> left;
  for (BaseObjClass* o = d.firstObject(); o; o = d.nextObject(o)) left.push_back(o);
  // The addresses alone show which objects survived; the removed ones are not looked into.
  EXPECT_EQ(left, (std::vector<BaseObjClass*>{wide, endsAt2, inside}));
  EXPECT_EQ(wide->bounds(), (ObjRect{0, 0, 959, 199}));
  EXPECT_EQ(endsAt2->x, -3);  // style objects are not moved
  // 640 is 960 - 320, the last start at which the view still fits.
  EXPECT_EQ(d.startX, 640);
  EXPECT_EQ(d.startY, 0);
  d.resize(320, 200);
  d.startX = 3;
  d.startY = 3;
  d.validate();
  // The level is now exactly as large as the view, so 0, 0 is the only start left.
  EXPECT_EQ(d.startX, 0);
  EXPECT_EQ(d.startY, 0);
}

// objectAt() begins at the cursor and goes round the list once, so after skipPast() a second click
// at the same spot finds the object beneath.
TEST_F(DocumentTest, ObjectAtSearchesOnFromTheCursor) {
  LevelDocClass& d = doc();
  StyleObjClass* a = addStyleObject(1, 100, 100);
  // Lies two columns and one row off the first, so both cover 103, 102 while only the first covers
  // 101, 100.
  StyleObjClass* b = addStyleObject(1, 102, 101);
  EXPECT_EQ(d.objectAt(103, 102), a);
  d.skipPast(a);
  EXPECT_EQ(d.objectAt(103, 102), b);
  d.skipPast(b);
  EXPECT_EQ(d.objectAt(103, 102), a);  // around the ring
  EXPECT_EQ(d.objectAt(101, 100), a);
  EXPECT_EQ(d.objectAt(500, 100), nullptr);
  EXPECT_EQ(d.objectAt(-1, 0), nullptr);
  EXPECT_EQ(d.objectAt(960, 0), nullptr);
  d.skipPast(a);
  d.removeObject(b);  // the cursor moves on
  // The cursor stood on b, the last object; the entry after it is the sentinel, from which a
  // search starts over at the front.
  EXPECT_EQ(d.cursor(), d.sentinel());
  EXPECT_EQ(d.objectAt(103, 102), a);
  EXPECT_FALSE(d.appendObject(d.sentinel()));
  EXPECT_FALSE(d.appendObject(nullptr));
  // Removing the sentinel has to do nothing, since it holds the ring together.
  d.removeObject(d.sentinel());
  EXPECT_EQ(d.objectCount(), 1);
}

TEST_F(DocumentTest, HintsHideWhileShowHintsIsOff) {
  // Definition 2 of the test style is a hint.
  StyleObjClass* hint = addStyleObject(2, 10, 10);
  EXPECT_EQ(doc().objectAt(12, 12), hint);
  box.env.vars.showHints = 0;
  EXPECT_EQ(doc().objectAt(12, 12), nullptr);
}

TEST_F(DocumentTest, MissingDefinitionsGetAPlaceholder) {
  StyleObjClass* o = addStyleObject(99, 10, 20);
  // Index 99 is not in the style, so the object counts as 8 by 8 pixels: 10 to 17 across and 20 to
  // 27 down. It can still be found and picked up.
  EXPECT_EQ(o->bounds(), (ObjRect{10, 20, 17, 27}));
  EXPECT_EQ(doc().objectAt(12, 22), o);
  o->draw(doc().compositionPage, false);  // draws nothing, reads nothing
  EXPECT_EQ(box.gfx.page(doc().compositionPage)->at(10, 20), 0);
}

TEST_F(DocumentTest, BoxEdgesCanBeDraggedPastEachOther) {
  BoxObjClass* b = addBox(20, 10, 10, 30, 20);
  // Well inside the box the offset is the pointer's distance from the top left corner, 15 - 10 =
  // 5, and moveTo() subtracts it again: 105 - 5 = 100.
  Point whole = b->grabOffset(15, 15);
  EXPECT_EQ(whole, (Point{5, 5}));
  b->moveTo(105, 205, whole);
  EXPECT_EQ(b->bounds(), (ObjRect{100, 200, 120, 210}));
  Point edge = b->grabOffset(101, 205);  // the left edge
  // Negative values name an edge: -1 in x is the left one. The y offset is still 5, but the box
  // does not move vertically while an edge is held.
  EXPECT_EQ(edge, (Point{-1, 5}));
  b->moveTo(130, 999, edge);  // past the right edge: they swap
  // The left edge goes to 130, beyond the right edge at 120, so the two change places. The 999 has
  // no effect.
  EXPECT_EQ(b->bounds(), (ObjRect{120, 200, 130, 210}));
  // moveTo() changes the offset it is given: the pointer now holds the right edge, and the next
  // move must continue with that.
  EXPECT_EQ(edge.x, -2);
  Point corner = b->grabOffset(130, 211);
  // The pointer is at 211, one row below the box, and still catches the bottom edge.
  EXPECT_EQ(corner, (Point{-2, -2}));
}

TEST_F(DocumentTest, SaveThenReadBackGivesTheSameLevel) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  fillLevel();
  // A copy, because the page itself is cleared and filled again below.
  Page before = terrain();
  auto objects = records(doc());
  std::string p = save("trip.lev");
  EXPECT_EQ(doc().hasFile, 1);
  EXPECT_EQ(doc().path, p);

  // Puts default values everywhere, so what is checked afterwards can only come from the file.
  doc().resetToNew();
  ASSERT_TRUE(open(p)) << box.env.vars.messageLine2;
  LevelDocClass& d = doc();
  EXPECT_EQ(d.hasFile, 1);
  EXPECT_EQ(d.name, "Round Trip");
  EXPECT_EQ(d.author, "Me");
  EXPECT_EQ(d.background, 0x00123456u);
  EXPECT_EQ(d.pibbetCount, 77);
  EXPECT_EQ(d.toSave, 55);
  EXPECT_EQ(d.releaseRate, 99);
  EXPECT_EQ(d.minutes, 3);
  EXPECT_EQ(d.seconds, 45);
  EXPECT_EQ(d.music, 12);
  EXPECT_EQ(d.startX, 100);
  EXPECT_EQ(d.intro, "Line one\r\nLine two");
  EXPECT_EQ(d.hints, "Hint one\r\n\r\nHint two");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.skillCounts[i], i * 10 + 1);
  EXPECT_EQ(d.width, 960);
  EXPECT_EQ(d.height, 200);
  EXPECT_EQ(records(d), objects);
  EXPECT_EQ(terrain().pixels, before.pixels);
  EXPECT_EQ(box.style.fileName(), "Test.sty");
}

// Walks a level file's sections.
struct LevelFile {
  std::vector<uint8_t> bytes;
  LevelPosClass dir;
  explicit LevelFile(std::vector<uint8_t> b) : bytes(std::move(b)) {
    MemInStream in(bytes);
    dir.read(in);
  }
  // Starts a new stream on each call, so sections can be read in any order and side by side.
  MemInStream at(int entry) {
    MemInStream in(bytes);
    in.seek(dir.entry[entry]);
    return in;
  }
};

TEST_F(DocumentTest, WrittenSectionsFollowTheFormat) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  // One text has a bare line feed and the other a CR LF; both must be stored with exactly one CR
  // LF.
  doc().intro = "a\nb";
  doc().hints = "x\r\ny";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(doc().buildLevelFile(bytes));
  LevelFile f(bytes);
  // Entry 1 is the directory's own offset, and its eight offsets of four bytes take the last 32
  // bytes.
  EXPECT_EQ(f.dir.entry[1], bytes.size() - 32);
  uint32_t previous = 0;
  for (int e : {0, 3, 2, 4, 5, 6, 7}) {  // the sections in file order
    // previous starts at 0, so an absent section fails here just like one out of order.
    EXPECT_GT(f.dir.entry[e], previous) << e;
    previous = f.dir.entry[e];
  }
  MemInStream style = f.at(LEV_STYLE);
  EXPECT_EQ(style.u8(), 1);
  EXPECT_EQ(style.countedString(), "Test.sty");
  EXPECT_EQ(style.u16(), 0);
  MemInStream stats = f.at(LEV_STATS);
  stats.u8();
  EXPECT_EQ(stats.countedString(), "Untitled");
  EXPECT_EQ(stats.countedString(), "Anonymous");
  // Passes the 18 bytes of fixed-size fields between the author and the introduction.
  stats.skip(4 + 2 + 2 + 5 + 4 + 1);
  EXPECT_EQ(stats.countedString(), "a\r\nb");  // intro and hints end lines in CR LF
  EXPECT_EQ(stats.countedString(), "x\r\ny");
  MemInStream tools = f.at(LEV_TOOLS);
  EXPECT_EQ(tools.u8(), 1);
  // Eight pairs follow, each a skill's index and its count, 0 in a new level.
  EXPECT_EQ(tools.u8(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(tools.u8(), i);
    EXPECT_EQ(tools.u8(), 0);
  }
  MemInStream objects = f.at(LEV_OBJECTS);
  // With no objects only the version and one zero word are expected.
  EXPECT_EQ(objects.u8(), 1);
  EXPECT_EQ(objects.u16(), 0);
}

// The thumbnail: 5 x 5 averages of the composition, drawn without hints.
Page expectedMap(const Page& comp, bool is555) {
  // Integer division: columns or rows beyond a multiple of 5 would be left out.
  Page m(comp.width / 5, comp.height / 5);
  for (int j = 0; j < m.height; ++j)
    for (int i = 0; i < m.width; ++i) {
      int r = 0, g = 0, b = 0;
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
          uint16_t c = comp.at(5 * i + x, 5 * j + y);
          // Channels are scaled to 8 bits by shifting alone, so full red is 31 * 8 = 248, not 255.
          // Green has 6 bits in 565 and is therefore multiplied by 4.
          r += is555 ? (c >> 10 & 31) * 8 : (c >> 11) * 8;
          g += is555 ? (c >> 5 & 31) * 8 : (c >> 5 & 63) * 4;
          b += (c & 31) * 8;
        }
      // Sums over 25 pixels are divided with the remainder dropped; rounding would give other
      // values than the document's map.
      m.set(i, j, is555 ? rgb555(r / 25, g / 25, b / 25) : rgb565(r / 25, g / 25, b / 25));
    }
  return m;
}

TEST_F(DocumentTest, MapAveragesTheCompositionWithoutHints) {
  for (bool is555 : {false, true}) {
    // The pixel format is set first because the colours painted below are already in that format.
    box.gfx.setFormat555(is555);
    doc().resetToNew();
    paint(terrain(), 0, 100, 960, 200, is555 ? rgb555(200, 100, 50) : rgb565(200, 100, 50));
    // Not aligned to the 5 by 5 cells, so averages are mixed. In the first cell 4 of 25 pixels are
    // white: red is 4 * 248 / 25 = 39.
    paint(terrain(), 3, 3, 9, 8, is555 ? rgb555(255, 255, 255) : rgb565(255, 255, 255));
    // The ground starts at row 100, so rows 98 and 99 of the water show and the rest is covered,
    // which the checks at rows 98 and 101 confirm.
    addStyleObject(1, 40, 98, 1);  // water behind the terrain: half hidden
    addStyleObject(0, 300, 30);    // a hatch in front
    addStyleObject(2, 600, 20);    // a hint: left out
    int mapPage = box.gfx.findFreePage();
    // 960 / 5 by 200 / 5.
    ASSERT_TRUE(box.gfx.createPage(mapPage, 192, 40));
    doc().drawMap(mapPage);
    // The map is drawn with hints off, and the setting must be back afterwards.
    EXPECT_EQ(box.env.vars.showHints, 1);  // restored
    const Page& comp = *box.gfx.page(doc().compositionPage);
    EXPECT_EQ(comp.at(602, 22), 0) << "hint drawn";
    EXPECT_NE(comp.at(41, 98), 0);
    EXPECT_EQ(comp.at(41, 101), terrain().at(41, 101)) << "water drawn over the terrain";
    EXPECT_NE(comp.at(301, 31), 0);
    const Page& map = *box.gfx.page(mapPage);
    EXPECT_EQ(map.width, 192);
    EXPECT_EQ(map.height, 40);
    EXPECT_EQ(map.pixels, expectedMap(comp, is555).pixels) << is555;
    EXPECT_EQ(map.at(100, 5), 0);  // empty space is black
    // Gives the page back, because the loop takes one for each format.
    box.gfx.freePage(mapPage);
  }
}

TEST_F(DocumentTest, SavedMapIsTheThumbnail) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  fillLevel();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(doc().buildLevelFile(bytes));
  LevelFile f(bytes);
  MemInStream in = f.at(LEV_MAP);
  ASSERT_EQ(in.u8(), 1);
  int page = -1, w = 0, h = 0;
  ASSERT_TRUE(doc().readImage(in, page, w, h, true));
  EXPECT_EQ(w, 192);
  EXPECT_EQ(h, 40);
  // Relies on the composition page still holding the picture that buildLevelFile() drew for the
  // map.
  EXPECT_EQ(box.gfx.page(page)->pixels, expectedMap(*box.gfx.page(doc().compositionPage), false).pixels);
}

// Collects the names containing ".tmp", so a test can show that a failed save cleaned up after
// itself.
std::vector<std::string> tempFilesIn(const std::string& folder) {
  std::vector<std::string> out;
  DIR* d = opendir(folder.c_str());
  while (dirent* e = readdir(d))
    if (std::string(e->d_name).find(".tmp") != std::string::npos) out.push_back(e->d_name);
  closedir(d);
  return out;
}

TEST_F(DocumentTest, AnInterruptedSaveKeepsTheOldFile) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  std::string p = save("keep.lev");
  std::vector<uint8_t> good = readFile(p);
  // The level now differs from the saved one, so a file that was replaced after all would not
  // match good.
  fillLevel();
  // Reset to the values of an unsaved level, which a failed save must not turn into those of a
  // saved one.
  doc().hasFile = 0;
  doc().path = "Untitled";
  AtomicFile::injectFailureAfter(100);
  EXPECT_FALSE(saveAs(box.levels("keep.lev")));
  AtomicFile::injectFailureAfter(-1);
  EXPECT_EQ(box.env.vars.messageLine2, "Unable to write the file");
  EXPECT_EQ(readFile(p), good);
  EXPECT_EQ(doc().hasFile, 0);
  EXPECT_EQ(doc().path, "Untitled");
  EXPECT_TRUE(tempFilesIn(box.env.vars.levelsFolder).empty());
}

TEST_F(DocumentTest, SaveRefusals) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  std::string p = save("old.lev");
  std::vector<uint8_t> good = readFile(p);
  struct Case {
    const char* what;
    // Applied to a freshly reset level, so each case carries one fault only.
    std::function<void(LevelDocClass&)> change;
    std::string path;
    // The limit is 254 bytes after line ends are converted. The introduction has 253 characters as
    // typed, but its three line feeds become CR LF, giving 250 + 6 = 256.
    const char* reason;
  } cases[] = {
      {"extension", [](LevelDocClass&) {}, box.levels("old.txt"), "Must be an *.LEV file."},
      {"no folder", [](LevelDocClass&) {}, box.root + "/none/x.lev", "Unable to open the file"},
      {"name 255", [](LevelDocClass& d) { d.name = std::string(255, 'n'); }, p, "The level name is too long"},
      {"author 255", [](LevelDocClass& d) { d.author = std::string(255, 'a'); }, p,
       "The author's name is too long"},
      {"intro over 254 with CR LF", [](LevelDocClass& d) { d.intro = std::string(250, 'i') + "\n\n\n"; }, p,
       "The introduction is too long"},
      {"hints 255", [](LevelDocClass& d) { d.hints = std::string(255, 'h'); }, p, "The hints are too long"},
      {"object record", [&](LevelDocClass&) { addStyleObject(-1, 10, 10); }, p, "Cannot save objects"},
      {"box type", [&](LevelDocClass&) { addBox(0, 10, 10, 30, 30); }, p, "Cannot save objects"},
  };
  for (const Case& c : cases) {
    doc().resetToNew();
    c.change(doc());
    // Cleared so that the reason of the previous case cannot pass for this one.
    box.env.vars.messageLine2.clear();
    EXPECT_FALSE(saveAs(c.path)) << c.what;
    EXPECT_EQ(box.env.vars.messageLine2, c.reason) << c.what;
    // Most cases aim at the existing file, which must keep its bytes whatever the reason for the
    // refusal.
    EXPECT_EQ(readFile(p), good) << c.what;
    EXPECT_EQ(doc().hasFile, 0) << c.what;
  }
  EXPECT_TRUE(tempFilesIn(box.env.vars.levelsFolder).empty());
}

TEST_F(DocumentTest, TextsOf254BytesAreSaved) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  doc().name = std::string(254, 'n');
  // 252 letters and a converted line end give exactly 254, the longest text that is saved.
  doc().intro = std::string(252, 'i') + "\n";  // 254 with its CR LF
  doc().hints = std::string(254, 'h');
  std::string p = box.levels("long.LEV");  // the extension in capitals works
  ASSERT_TRUE(saveAs(p)) << box.env.vars.messageLine2;
  ASSERT_TRUE(open(p));
  EXPECT_EQ(doc().name, std::string(254, 'n'));
  EXPECT_EQ(doc().intro, std::string(252, 'i') + "\r\n");
  EXPECT_EQ(doc().hints.size(), 254u);
}

TEST_F(DocumentTest, StylesOutsideTheStylesFolderCannotBeSaved) {
  // The style stays loaded and only its path changes; the folder alone is the reason for the
  // refusal.
  box.style.path = box.root + "/Test.sty";
  EXPECT_FALSE(saveAs(box.levels("x.lev")));
  EXPECT_EQ(box.env.vars.messageLine2, "Style must be in the Styles folder");
  EXPECT_FALSE(isRegularFile(box.levels("x.lev")));
}

TEST_F(DocumentTest, SaveCurrentNeedsAFile) {
  // Comes before the encoder check, because a level without a file is refused whether or not
  // images can be written.
  EXPECT_FALSE(doc().saveCurrent());
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  std::string p = save("cur.lev");
  doc().name = "Changed";
  ASSERT_TRUE(doc().saveCurrent());
  ASSERT_TRUE(open(p));
  EXPECT_EQ(doc().name, "Changed");
}

// ---- reading damaged files ----------------------------------------------------------

class ReadLevelTest : public DocumentTest {
 protected:
  // The style has to be loaded before the level is filled and built. Skipping or failing here
  // keeps every test body of this class from running.
  void SetUp() override {
    DocumentTest::SetUp();
    if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
    fillLevel();
    ASSERT_TRUE(doc().buildLevelFile(good));
  }
  // The bytes of the level made by fillLevel(). Tests change copies and leave this as the
  // reference.
  std::vector<uint8_t> good;
};

TEST_F(ReadLevelTest, DamageNamesTheFailingStep) {
  LevelFile f(good);
  // Returns a copy with one byte changed, offset bytes into the given section; offset 0 is the
  // section's version.
  auto poke = [&](int entry, size_t offset, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[f.dir.entry[entry] + offset] = v;
    return b;
  };
  // Clears one offset in the directory, so the section's bytes remain but the file says it has
  // none.
  auto entryZero = [&](int entry) {
    std::vector<uint8_t> b = good;
    size_t at = f.dir.entry[1] + 4 * static_cast<size_t>(entry);
    for (int k = 0; k < 4; ++k) b[at + k] = 0;
    return b;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  std::vector<uint8_t> lowerHeader = good;
  // Behind the version and the length byte, offset 2 is the first letter of the header text, which
  // is compared with regard to case.
  lowerHeader[f.dir.entry[0] + 2] = 'f';
  std::vector<uint8_t> badClass = good;
  // Changes the word after the version, which gives the class of the first object.
  badClass[f.dir.entry[6] + 1] = 3;
  // An objects section cut short: moved to the end of the file, behind the
  // directory, where it ends inside its first record.
  std::vector<uint8_t> shortObjects;
  {
    ByteWriter w;
    w.bytes(cut(f.dir.entry[1]));
    LevelPosClass d = f.dir;
    // The directory about to be written takes 32 bytes, so the section starts right behind it.
    d.entry[6] = static_cast<uint32_t>(w.size() + 32);
    d.write(w);
    w.u8(1);
    w.u16(1);
    w.u16(0);
    shortObjects = w.data();
  }
  // Each case damages one step of reading and names the message of that step. In the last, the
  // negative offset cancels the section's start, so the poke hits byte 3 of the file, part of the
  // directory offset, and sends it far beyond the end.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "Invalid Header"},
      {"header in lower case", lowerHeader, "Invalid Header"},
      {"header version", poke(0, 0, 2), "Invalid Header"},
      {"no style", entryZero(3), "Invalid Style"},
      {"style version", poke(3, 0, 0), "Invalid Style"},
      {"missing style", poke(3, 2, 'X'), "Missing Style File!"},
      {"stats version", poke(2, 0, 9), "Invalid Stats"},
      {"tools version", poke(4, 0, 2), "Invalid Tools"},
      {"terrain version", poke(7, 0, 2), "Invalid Bitmap Data"},
      {"terrain record", poke(7, 1, 7), "Invalid Bitmap Data"},
      {"no terrain", entryZero(7), "Invalid Bitmap Data"},
      {"objects version", poke(6, 0, 0), "Invalid Objects"},
      {"object class 3", badClass, "Invalid Objects"},
      {"objects cut short", shortObjects, "Invalid Objects"},
      {"directory outside", poke(0, static_cast<size_t>(-static_cast<long>(f.dir.entry[0])) + 3, 0x7F),
       "Invalid Header"},
  };
  for (const Case& c : cases) {
    MemInStream in(c.bytes);
    box.env.vars.messageLine2.clear();
    EXPECT_FALSE(doc().readLevel(in)) << c.what;
    EXPECT_EQ(box.env.vars.messageLine2, c.reason) << c.what;
  }
}

TEST_F(ReadLevelTest, ToolsListsMayBeShortOrCarryForeignIndices) {
  LevelFile f(good);
  std::vector<uint8_t> b = good;
  size_t at = f.dir.entry[LEV_TOOLS];
  // The pairs start at at + 2, so the third index is at at + 6. Index 200 has no skill and is
  // passed over, and skills the list does not name end up 0 although they had counts before.
  b[at + 1] = 3;  // three pairs: 0, 1 and one with index 200
  b[at + 6] = 200;
  MemInStream in(b);
  ASSERT_TRUE(doc().readLevel(in)) << box.env.vars.messageLine2;
  EXPECT_EQ(doc().skillCounts[0], 1);
  EXPECT_EQ(doc().skillCounts[1], 11);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(doc().skillCounts[i], 0) << i;
}

TEST_F(ReadLevelTest, StyleNamesKeepTheirLastPart) {
  // One path with backslashes and one with slashes; the folders are dropped, and the lower-case
  // name still finds Test.sty.
  for (const char* stored : {"old\\dir\\test.sty", "some/where/Test.sty"}) {
    ByteWriter w;
    LevelFile f(good);
    // Rebuild the file with another style name by replacing the section.
    MemInStream in(good);
    w.bytes(good.data(), f.dir.entry[3]);
    // The new section: version, name and two zero words, in the place of the old one.
    w.u8(1);
    w.countedString(stored);
    w.u16(0);
    w.u16(0);
    // How far the following sections move. A shorter name makes this wrap, and the 32-bit addition
    // below still gives the right offsets.
    size_t shift = w.size() - f.dir.entry[2];
    w.bytes(good.data() + f.dir.entry[2], f.dir.entry[1] - f.dir.entry[2]);
    LevelPosClass d = f.dir;
    // Entries 0 and 3 begin before the changed name and keep their offsets.
    for (int e : {2, 4, 5, 6, 7}) d.entry[e] += static_cast<uint32_t>(shift);
    d.write(w);
    MemInStream level(w.data());
    ASSERT_TRUE(doc().readLevel(level)) << stored << ": " << box.env.vars.messageLine2;
    EXPECT_EQ(box.style.fileName(), "Test.sty");
  }
}

TEST_F(ReadLevelTest, ReadingIsRepeatable) {
  doc().removeAllObjects();
  MemInStream in(good);
  ASSERT_TRUE(doc().readLevel(in));
  auto first = records(doc());
  // The three style objects and two boxes of fillLevel().
  EXPECT_EQ(first.size(), 5u);
  std::vector<uint8_t> again;
  ASSERT_TRUE(doc().buildLevelFile(again));
  // Writing what was read gives identical bytes, so nothing is lost or reordered between the two.
  EXPECT_EQ(again, good);
}

TEST_F(DocumentTest, OpenFailuresLeaveANewLevel) {
  std::string txt = box.levels("level.txt");
  writeFile(txt, {1, 2, 3});
  std::string bad = box.levels("bad.lev");
  writeFile(bad, {1, 2, 3});
  // A file that cannot be opened changes nothing but hasFile; a file that
  // opened and failed leaves a new level and a cleared style.
  struct Case {
    std::string path;
    const char* reason;
    // Tells whether the failure came after the file was opened, when the old level is already
    // gone.
    bool reset;
  } cases[] = {{box.levels("missing.lev"), "Unable to open file", false},
               {box.env.vars.levelsFolder, "Unable to open file", false},
               {txt, "Invalid file type", true},
               {bad, "Invalid Header", true}};
  for (const Case& c : cases) {
    // A failed open may have cleared the style, so it is loaded again for each case.
    ASSERT_TRUE(box.loadTestStyle());
    doc().removeAllObjects();
    doc().name = "Before";
    // Set to 1 so that the 0 expected below has to come from openLevel().
    doc().hasFile = 1;
    addStyleObject(0, 10, 10);
    EXPECT_FALSE(open(c.path)) << c.path;
    EXPECT_EQ(box.env.vars.messageLine2, c.reason) << c.path;
    EXPECT_EQ(doc().hasFile, 0);
    EXPECT_EQ(doc().name, c.reset ? "Untitled" : "Before") << c.path;
    EXPECT_EQ(doc().objectCount(), c.reset ? 0 : 1) << c.path;
    EXPECT_EQ(box.style.graphics.loaded, c.reset ? 0 : 1) << c.path;
  }
}

TEST_F(DocumentTest, Version1FilesGoToTheImporter) {
  // The numbered extension sends the file to the importer, where .txt is refused and .lev is read
  // directly.
  std::string p = box.levels("Homemade.003");
  writeFile(p, {1, 2, 3});
  int calls = 0;
  // Ignores the stream, so the three bytes in the file do not matter; only the call and its effect
  // on the document are tested.
  doc().setVersion1Importer([&](LevelDocClass& d, InStream&) {
    ++calls;
    d.name = "Imported";
    return true;
  });
  ASSERT_TRUE(open(p));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(doc().name, "Imported");
  EXPECT_EQ(doc().hasFile, 0);  // the first Save asks for a name
}

TEST_F(DocumentTest, SuggestedFileNames) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {{"My Level: 2 (hard)!", "MyLevel2hard.lev"}, {"", ".lev"}, {"?!. ,", ".lev"},
               {"\xC9t\xE9 3", "t3.lev"}};
  for (const Case& c : cases) {
    doc().name = c.name;
    EXPECT_EQ(doc().suggestedFileName(), c.file) << c.name;
  }
  doc().hasFile = 1;
  doc().path = box.levels("kept.lev");
  // Once the level has a file, its path is suggested and the name no longer counts.
  EXPECT_EQ(doc().suggestedFileName(), box.levels("kept.lev"));
}

TEST_F(DocumentTest, NewLevelValues) {
  // Moves the fields away from their defaults first, so that the checks show a real reset.
  fillLevel();
  doc().hasFile = 1;
  doc().zoom = 3;
  doc().resize(500, 500);
  doc().resetToNew();
  LevelDocClass& d = doc();
  EXPECT_EQ(d.width, 960);
  EXPECT_EQ(d.height, 200);
  EXPECT_EQ(d.name, "Untitled");
  EXPECT_EQ(d.author, "Anonymous");
  EXPECT_EQ(d.path, "Untitled");
  EXPECT_EQ(d.pibbetCount, 40);
  EXPECT_EQ(d.toSave, 20);
  EXPECT_EQ(d.releaseRate, 50);
  EXPECT_EQ(d.minutes, 5);
  EXPECT_EQ(d.hasFile, 0);
  EXPECT_EQ(d.zoom, 1);
  EXPECT_EQ(d.objectCount(), 0);
  EXPECT_EQ(d.cursor(), d.sentinel());
  for (int c : d.skillCounts) EXPECT_EQ(c, 0);
  // An assertion stops at the first wrong pixel instead of reporting up to 192000 of them.
  for (uint16_t px : terrain().pixels) ASSERT_EQ(px, 0);
}

}  // namespace
