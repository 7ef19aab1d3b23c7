/*
 * Exercises the loading of style files through a document sandbox, and the frame stepping of style
 * objects. Fixture tests write .sty files into the sandbox's Styles folder, load one and read the
 * sets, texts, music table and messages off box.style. Decoded sheets are pages of box.gfx,
 * reached by the index a set stores. A load needs a default style beside the requested one, so
 * tests install the styles or write their own Default.sty first. The ObjectAnimation tests use no
 * files and step a bare ObjectClass.
 */
#include <gtest/gtest.h>

#include "editor/editorstyle_builder.h"

using namespace zabtest;

namespace {

class EditorStyleTest : public ::testing::Test {
 protected:
  DocSandbox box;
  // Passes two offsets into the path: the length of the Styles folder, and the length less 3,
  // which for Test.sty is the index of the "s" after the dot.
  bool load(const std::string& name) {
    std::string p = box.styles(name);
    return box.style.loadStyle(p, static_cast<int>(box.env.vars.stylesFolder.size()),
                               static_cast<int>(p.size()) - 3);
  }
};

TEST_F(EditorStyleTest, LoadsThePresentSetsAndTexts) {
  ASSERT_TRUE(box.loadTestStyle());
  EditorStyleClass& s = box.style;
  EXPECT_EQ(s.headerText, kIdentificationText);
  EXPECT_EQ(s.styleName, "Test");
  EXPECT_EQ(s.authorName, "Tester");
  EXPECT_EQ(s.fileName(), "Test.sty");
  EXPECT_TRUE(s.graphics.loaded);
  EXPECT_TRUE(s.objects.loaded);
  EXPECT_TRUE(s.erasers.loaded);
  EXPECT_FALSE(s.sketches.loaded);  // no Sketches section
  EXPECT_EQ(s.sketches.page, -1);
  EXPECT_EQ(s.graphics.spriteCount, 3);
  EXPECT_EQ(s.graphics.sprites[1].type, 20);
  EXPECT_EQ(s.graphics.sprites[0].type, 0);
  EXPECT_EQ(s.graphics.sheetWidth, 48);
  ASSERT_EQ(s.objects.objectCount, 4);
  const ObjectClass& window = s.objects.objects[0];
  EXPECT_EQ(window.kind, 2);
  EXPECT_EQ(window.currentFrame, 1);  // a hatch is shown open
  EXPECT_EQ(window.pointX, 3);
  EXPECT_EQ(window.pointY, 4);
  const ObjectClass& water = s.objects.objects[1];
  EXPECT_EQ(water.kind, 4);
  EXPECT_EQ(water.subtype, 2);
  EXPECT_EQ(water.currentFrame, 2);
  EXPECT_EQ(water.frameWidth(), 6);
  EXPECT_EQ(water.frameHeight(), 4);
  EXPECT_EQ(water.area[2], 6);
  // Sheets are decoded into pages of the layer.
  ASSERT_TRUE(box.gfx.valid(s.graphics.page));
  EXPECT_EQ(box.gfx.page(s.graphics.page)->at(0, 0), rgb565(160, 96, 32));
  // The index is copied before clear() so that the page itself can be checked afterwards, whatever
  // the set then holds.
  int sheet = s.graphics.page;
  s.clear();
  EXPECT_FALSE(s.graphics.loaded);
  EXPECT_FALSE(box.gfx.valid(sheet));
  EXPECT_EQ(s.styleName, "Test");  // texts stay
}

TEST_F(EditorStyleTest, MissingFilesGiveTheirReasons) {
  EXPECT_FALSE(load("Nope.sty"));
  EXPECT_EQ(box.env.vars.messageLine2, "Missing Style File!");
  // With Test.sty in place and no default, the load gets past the requested style and fails at the
  // second step.
  writeFile(box.styles("Test.sty"), testStyleBytes());
  EXPECT_FALSE(load("Test.sty"));
  EXPECT_EQ(box.env.vars.messageLine2, "Missing DEFAULT.STY !");
  EXPECT_TRUE(box.style.graphics.loaded);  // what was read before stays
}

TEST_F(EditorStyleTest, StylesOutsideTheStylesFolderAreRefused) {
  box.installStyles();
  // Elsewhere.sty and Deep.sty are real files with valid contents, so their refusal can only come
  // from where they lie.
  writeFile(box.root + "/Elsewhere.sty", testStyleBytes());
  std::filesystem::create_directory(box.styles("sub"));
  writeFile(box.styles("sub/Deep.sty"), testStyleBytes());
  for (const std::string& p : {box.root + "/Elsewhere.sty", box.styles("sub/Deep.sty"),
                               box.styles("../Elsewhere.sty")}) {
    // Cleared in each round, or the message left by the previous path would satisfy the check.
    box.env.vars.messageLine2.clear();
    EXPECT_FALSE(box.style.loadStyle(p, 0, 0)) << p;
    EXPECT_EQ(box.env.vars.messageLine2, "Style must be in the Styles folder");
  }
  // This path resolves to a file directly in the folder, so the rule applies to the resolved
  // location and not to the text of the path. The sub folder made above has to exist for it to
  // resolve.
  EXPECT_TRUE(box.style.loadStyle(box.styles("sub/../Test.sty"), 0, 0));
}

TEST_F(EditorStyleTest, LinksAreFollowedOneLevelInsideTheStylesFolder) {
  box.installStyles();
  // Entries 8, 7, 5 and 4 are the graphics, objects, erasers and sketches sections, each holding a
  // file name in place of a sheet.
  StyleBuilder a;
  a.link(8, "test.STY");  // found without regard to case
  a.link(7, "Chain.sty");
  a.link(5, "../Levels/Test.sty");
  a.link(4, "Gone.sty");
  writeFile(box.styles("Linker.sty"), a.finish());
  StyleBuilder chain;
  chain.link(7, "Test.sty");
  writeFile(box.styles("Chain.sty"), chain.finish());
  // The target of the erasers link has to exist. Otherwise that link would fail as missing, and
  // not for leaving the folder.
  writeFile(box.levels("Test.sty"), testStyleBytes());

  // Broken links do not fail the load; each one just leaves its own set unloaded.
  ASSERT_TRUE(load("Linker.sty"));
  EXPECT_TRUE(box.style.graphics.loaded);
  EXPECT_EQ(box.style.graphics.spriteCount, 3);
  EXPECT_FALSE(box.style.objects.loaded);  // a link to a link
  EXPECT_FALSE(box.style.erasers.loaded);  // escapes the folder
  EXPECT_FALSE(box.style.sketches.loaded);  // missing
  EXPECT_EQ(box.style.headerText, "Empty Data");
}

TEST_F(EditorStyleTest, SelfLinkIsRefused) {
  box.installStyles();
  StyleBuilder a;
  a.link(8, "Self.sty");
  writeFile(box.styles("Self.sty"), a.finish());
  // A section naming its own file reaches no sheet, yet the load as a whole succeeds.
  ASSERT_TRUE(load("Self.sty"));
  EXPECT_FALSE(box.style.graphics.loaded);
}

TEST_F(EditorStyleTest, MusicOfTheLevelStyleWinsOverTheDefault) {
  StyleBuilder def;
  def.musicList({{5, {1, 2, 3}}, {7, {4, 5}}});
  writeFile(box.styles("Default.sty"), def.finish());
  StyleBuilder lev;
  // Number 5 is in both styles, 7 only in the default. A source of 2 marks the requested style, 1
  // the default and 0 no music at all, as for number 6.
  lev.musicList({{5, {9, 9, 9, 9}}, {50, {1}}, {40, {2}}});
  writeFile(box.styles("Music.sty"), lev.finish());
  ASSERT_TRUE(load("Music.sty"));
  EXPECT_EQ(box.style.music[5].source, 2);
  EXPECT_EQ(box.style.music[7].source, 1);
  EXPECT_EQ(box.style.music[40].source, 2);  // read after the skipped 50
  EXPECT_EQ(box.style.music[6].source, 0);
  // The position is that of the record's compressed length.
  FileInStream in;
  ASSERT_TRUE(in.open(box.styles("Music.sty")));
  in.seek(box.style.music[5].position);
  // The compressed length comes first and the unpacked length after it, so the order of the two
  // reads matters. The unpacked length 4 matches the four bytes of number 5 here, not the three in
  // the default.
  uint32_t c = in.u32();
  EXPECT_EQ(in.u32(), 4u);
  EXPECT_GT(c, 0u);
}

TEST_F(EditorStyleTest, MusicListStopsAtABadRecordVersion) {
  box.installStyles();
  ByteWriter w;
  w.u32(0);
  uint32_t at = static_cast<uint32_t>(w.size());
  w.u8(1);
  w.u8(3);
  // Record 2 has version 1 and two zero lengths. It still counts as present.
  w.u8(2);
  w.u8(1);
  w.u32(0);
  w.u32(0);
  w.u8(3);
  w.u8(9);  // bad record version
  StylePosClass dir;
  // Entry 10 locates the music list. The directory goes behind the data because it needs the
  // list's offset, which is 4 after the leading word.
  dir.entry[10] = at;
  dir.write(w);
  writeFile(box.styles("M.sty"), w.data());
  ASSERT_TRUE(load("M.sty"));
  EXPECT_EQ(box.style.music[2].source, 2);
  EXPECT_EQ(box.style.music[3].source, 0);
}

TEST_F(EditorStyleTest, DamagedSectionsLeaveTheirSetCleared) {
  box.installStyles();
  struct Case {
    const char* what;
    SheetRecipe recipe;
  };
  SheetRecipe badType = testGraphicsSheet();
  badType.objects.push_back({7});
  SheetRecipe noSprites = testGraphicsSheet();
  noSprites.sprites.clear();
  SheetRecipe extraDefs = testObjectsSheet();
  extraDefs.definitions = 2;  // later definition records are read and dropped
  for (auto& [what, recipe] : std::vector<Case>{{"bad record", badType}, {"no sprites", noSprites}}) {
    // Each style pairs a damaged graphics sheet with a usable objects sheet, showing that the
    // damage stays within its own set.
    StyleBuilder b;
    b.sheet(8, recipe);
    b.sheet(7, extraDefs);
    writeFile(box.styles("Bad.sty"), b.finish());
    ASSERT_TRUE(load("Bad.sty")) << what;
    EXPECT_FALSE(box.style.graphics.loaded) << what;
    EXPECT_EQ(box.style.graphics.page, -1) << what;
    EXPECT_TRUE(box.style.objects.loaded) << what;
    EXPECT_EQ(box.style.objects.objectCount, 2);
  }
}

TEST_F(EditorStyleTest, SpriteRectanglesStayInsideTheSheet) {
  box.installStyles();
  SheetRecipe recipe = testGraphicsSheet();
  // The recipe already has three sprites, so these become 3 and 4. The first is cut at the sheet's
  // size of 48 by 12; the second starts outside it and shrinks to nothing.
  recipe.sprites.push_back({40, 8, 900, 700});
  recipe.sprites.push_back({100, 100, 50, 50});
  StyleBuilder b;
  b.sheet(8, recipe);
  writeFile(box.styles("Wide.sty"), b.finish());
  ASSERT_TRUE(load("Wide.sty"));
  const auto& s = box.style.graphics.sprites;
  EXPECT_EQ(s[3].right, 48);
  EXPECT_EQ(s[3].bottom, 12);
  EXPECT_EQ(s[4].width(), 0);
  EXPECT_EQ(s[4].height(), 0);
  box.gfx.createPage(20, 100, 100);
  box.style.graphics.drawSprite(20, 4, 0, 0, 0);  // an empty sprite draws nothing
}

TEST(ObjectAnimation, WindowsPlayOnceAndStopOnTheirLastFrame) {
  ObjectClass w;
  w.kind = 2;
  w.firstFrame = 3;
  w.lastFrame = 6;
  w.currentFrame = 6;
  w.stepAnimation();
  EXPECT_EQ(w.currentFrame, 6);  // not started
  w.startAnimation();
  std::vector<int> frames;
  // Six steps for four frames: the last two show that the window stays on 6.
  for (int i = 0; i < 6; ++i) {
    w.stepAnimation();
    frames.push_back(w.currentFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{3, 4, 5, 6, 6, 6}));
}

TEST(ObjectAnimation, ActivatesReturnToTheirFirstFrame) {
  ObjectClass a;
  a.kind = 3;
  a.firstFrame = a.currentFrame = 0;
  a.lastFrame = 2;
  a.startAnimation();
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    a.stepAnimation();
    frames.push_back(a.currentFrame);
  }
  // The first frame is already showing, so stepping begins at 1. The return to 0 ends the run, and
  // further steps change nothing.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 0, 0}));
  EXPECT_EQ(a.animating, 0);
}

TEST(ObjectAnimation, ConstantsAlwaysCycle) {
  ObjectClass c;
  c.kind = 4;
  c.firstFrame = c.currentFrame = 2;
  c.lastFrame = 3;
  c.startAnimation();
  // Starting has no effect on this kind; stepping alone moves it and wraps from 3 back to 2.
  EXPECT_EQ(c.animating, 0);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    c.stepAnimation();
    frames.push_back(c.currentFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{3, 2, 3, 2}));
}

TEST_F(EditorStyleTest, SpriteAtExcludesRightAndBottomEdges) {
  ASSERT_TRUE(box.loadTestStyle());
  const SpriteSetClass& g = box.style.graphics;
  struct Case {
    int x, y, expect;
  } cases[] = {{0, 0, 0}, {19, 9, 0}, {20, 5, -1}, {5, 10, -1}, {24, 0, 1}, {29, 5, 1}, {30, 5, -1}, {47, 11, -1}};
  for (const Case& c : cases) EXPECT_EQ(g.spriteAt(c.x, c.y), c.expect) << c.x << "," << c.y;
  SpriteSetClass empty;
  EXPECT_EQ(empty.spriteAt(0, 0), -1);
}

TEST_F(EditorStyleTest, SheetsFollowTheDisplayLayout) {
  // Has to come before the load, as the sheets are converted while they are decoded.
  box.gfx.setFormat555(true);
  ASSERT_TRUE(box.loadTestStyle());
  const Page& sheet = *box.gfx.page(box.style.graphics.page);
  EXPECT_EQ(sheet.at(0, 0), convert565to555(rgb565(160, 96, 32)));
  const Page& erasers = *box.gfx.page(box.style.erasers.page);
  EXPECT_EQ(erasers.at(7, 7), convert565to555(rgb565(255, 255, 255)));  // filled with the key colour
}

TEST_F(EditorStyleTest, DrawFrameMirrorsAndSkipsBlack) {
  ASSERT_TRUE(box.loadTestStyle());
  box.gfx.createPage(25, 20, 20);
  box.gfx.fill(25, 0x1111);
  const ObjectClass& window = box.style.objects.objects[0];
  // Frame 1 is sprite 1 (a 10 x 8 block); mirrored it still covers the same cells.
  window.drawFrame(25, 5, 6, true, true);
  const Page& p = *box.gfx.page(25);
  // The block is drawn at 5, 6, so its far corner is 5 + 10 - 1 = 14, 6 + 8 - 1 = 13. Columns 4
  // and 15 lie just outside and keep the background.
  EXPECT_EQ(p.at(5, 6), rgb565(200, 0, 0));
  EXPECT_EQ(p.at(14, 13), rgb565(200, 0, 0));
  EXPECT_EQ(p.at(15, 6), 0x1111);
  EXPECT_EQ(p.at(4, 6), 0x1111);
}

}  // namespace
