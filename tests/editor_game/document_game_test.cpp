// Levels and sets written by the editor, read by the game's loaders.
#include <gtest/gtest.h>

#include "editor/compilers/setcreation.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/process/playing.h"
#include "tests/data/level_builder.h"

namespace {

// Joins an editor and a game in one fixture: env, doc, style and list are the editor's side, box
// holds the folders and globals the game's loaders use. Members are constructed in the order
// declared, and style, doc and list take env in their constructors, so env must stay above them.
// SetUp then stores pointers to these members in env.
class EditorToGame : public ::testing::Test {
 protected:
  EditorToGame() : style(env), doc(env), list(env) {}
  void SetUp() override {
    ASSERT_TRUE(box.write("Styles", "Default.sty", lb::buildStyle(lb::testStyle("Default"))));
    ASSERT_TRUE(box.write("Styles", "Test.sty", lb::buildStyle(lb::testStyle())));
    ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
    // Points the editor at the sandbox folder the styles were just written to, so both sides work
    // on the same files.
    env.vars.setProgramFolder(box.root);
    env.ui = &ui;
    env.gfx = &gfx;
    env.style = &style;
    env.level = &doc;
    env.setList = &list;
    gfx.setUi(&ui);
    doc.resetToNew();
    // The numbers passed to loadStyle are offsets into p: the folder's length is where "Test.sty"
    // starts, and size - 3 is where "sty" starts.
    std::string p = env.vars.stylesFolder + "Test.sty";
    ASSERT_TRUE(style.loadStyle(p, static_cast<int>(env.vars.stylesFolder.size()), static_cast<int>(p.size()) - 3))
        << env.vars.messageLine2;
  }

  // Fills the document with settings that mostly differ from each other, so two fields swapped on
  // the way to the game would show up. The objects are appended in the order window, water, metal
  // box, and the record checks rely on that order.
  void makeLevel(const std::string& name, int width) {
    doc.resetToNew();
    doc.resize(width, 200);
    doc.name = name;
    doc.author = "Editor";
    doc.pibbetCount = 30;
    doc.toSave = 12;
    doc.releaseRate = 77;
    doc.minutes = 2;
    doc.seconds = 15;
    doc.music = 3;
    doc.startX = width - 320;
    doc.intro = "Hello\nthere";
    doc.hints = "One\n\nTwo";
    doc.skillCounts[0] = 4;
    doc.skillCounts[7] = 9;
    Page& t = *gfx.page(doc.terrainPage);
    Rect ground{0, 150, width, 200};
    // Draws a strip of ground, since comparing blank terrain pages after loading would prove
    // little.
    fillPage(t, &ground, 0x7BEF);
    // Objects are created with new and handed to appendObject; the fixture keeps no pointer and
    // does not delete them.
    auto* hatch = new StyleObjClass(env);
    hatch->definitionIndex = lb::DEF_WINDOW;
    hatch->x = 40;
    hatch->y = 60;
    hatch->dataNumber = 1;
    doc.appendObject(hatch);
    auto* water = new StyleObjClass(env);
    water->definitionIndex = lb::DEF_WATER;
    water->x = 100;
    water->y = 140;
    water->inBack = 1;
    water->flipLeftRight = 1;
    doc.appendObject(water);
    auto* metal = new BoxObjClass(env);
    metal->boxType = BoxObjClass::Metal;
    metal->left = 10;
    metal->top = 150;
    metal->right = 30;
    metal->bottom = 199;
    doc.appendObject(metal);
  }

  // Returns the result of saveLevel, with the reason for a failure left in messageLine2, which the
  // callers print.
  bool saveDoc(const std::string& file) {
    std::string p = env.vars.levelsFolder + file;
    return doc.saveLevel(p, static_cast<int>(env.vars.levelsFolder.size()), static_cast<int>(p.size()) - 4);
  }

  lb::Sandbox box;  // the game's globals
  QuietEditorUi ui;
  GraphicsLayer gfx;
  EditorEnv env;
  EditorStyleClass style;
  LevelDocClass doc;
  SetListClass list;
};

TEST_F(EditorToGame, SavedLevelsLoadInTheGame) {
  makeLevel("Editor level", 960);
  // The page as it was drawn, kept for the comparison with the terrain the game loads.
  Page terrain = *gfx.page(doc.terrainPage);
  ASSERT_TRUE(saveDoc("made.lev")) << env.vars.messageLine2;

  SetCl set;
  // A single level file also opens as a set: its title is "NOTASET " plus the level's name, and
  // its one level has number 1.
  ASSERT_TRUE(set.openSet("made.lev"));
  EXPECT_EQ(set.title, "NOTASET Editor level");
  std::vector<ObjRecordSt> records;
  ASSERT_TRUE(set.readObjectRecords(1, records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].definition, lb::DEF_WINDOW);
  EXPECT_EQ(records[0].data, 1);
  EXPECT_EQ(records[1].flipLR, 1);
  EXPECT_EQ(records[1].drawInBack, 1);
  EXPECT_EQ(records[2].boxType, BoxObjClass::Metal);
  EXPECT_EQ(records[2].bottom, 199);

  LevelCl level;
  StyleCl levelStyle;
  auto play = std::make_unique<PlayingCl>();
  ASSERT_TRUE(loadLevelForPlay(set, 1, level, levelStyle, *play));
  const LevelStatsCl& s = level.stats;
  EXPECT_EQ(s.name, "Editor level");
  EXPECT_EQ(s.author, "Editor");
  EXPECT_EQ(s.width, 960);
  EXPECT_EQ(s.height, 200);
  EXPECT_EQ(s.pibbetCount, 30);
  EXPECT_EQ(s.toSave, 12);
  EXPECT_EQ(s.releaseRate, 77);
  EXPECT_EQ(s.minutes, 2);
  EXPECT_EQ(s.seconds, 15);
  EXPECT_EQ(s.music, 3);
  // makeLevel sets startX to width - 320, here 960 - 320 = 640.
  EXPECT_EQ(s.viewX, 640);
  // The line break written as \n comes back from the game as \r\n.
  EXPECT_EQ(s.intro, "Hello\r\nthere");
  EXPECT_EQ(s.hintCount, 2);  // the game splits the hints at the empty line
  EXPECT_EQ(level.skillCounts[0], 4);
  EXPECT_EQ(level.skillCounts[7], 9);
  // One map cell covers 5 by 5 pixels: 960 / 5 = 192 and 200 / 5 = 40.
  EXPECT_EQ(level.map.mapWidth, 192);
  EXPECT_EQ(level.map.mapHeight, 40);
  ASSERT_TRUE(box.gfx.valid(level.terrainPage));
  EXPECT_EQ(box.gfx.page(level.terrainPage)->pixels, terrain.pixels);
}

TEST_F(EditorToGame, CreatedSetsOpenInTheGame) {
  const char* names[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    // Widths of 320, 420 and 520 tell the levels apart by more than their names.
    makeLevel(names[i], 320 + 100 * i);
    std::string file = std::string(names[i]) + ".lev";
    ASSERT_TRUE(saveDoc(file)) << env.vars.messageLine2;
    ASSERT_TRUE(list.addLevelFile(env.vars.levelsFolder + file));
  }
  list.setName = "Editor Set";
  // Saving comes before createSetFile, which names its output after the list: made.lst becomes
  // made.set.
  ASSERT_TRUE(list.saveList(env.vars.setsFolder + "made.lst", 0, 0));
  ASSERT_TRUE(createSetFile(env, list, nullptr)) << ui.lastLine2;

  SetCl set;
  ASSERT_TRUE(set.openSet("made.set"));
  EXPECT_EQ(set.title, "Editor Set");
  ASSERT_EQ(set.levelCount(), 3);
  for (int i = 0; i < 3; ++i) {
    LevelStatsCl stats;
    // The game counts levels from 1, so names[i] belongs to level i + 1.
    ASSERT_TRUE(set.readStats(stats, i + 1));
    EXPECT_EQ(stats.name, names[i]);
    EXPECT_EQ(stats.width, 320 + 100 * i);
  }
  LevelCl level;
  StyleCl levelStyle;
  auto play = std::make_unique<PlayingCl>();
  // The last level lies behind the other two in the file, so it loads correctly only if its stored
  // position is right.
  ASSERT_TRUE(loadLevelForPlay(set, 3, level, levelStyle, *play));
  EXPECT_EQ(level.stats.name, "Third");
}

}  // namespace
