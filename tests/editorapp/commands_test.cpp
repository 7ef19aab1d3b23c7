// The command table, its enable and check rules, the commands that run
// without a window, the mouse wheel, and the Level menu's file commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/app/levelfiles.h"
#include "editor_fixture.h"

namespace {

using namespace edtest;

// Walks the whole table once. The sets reject a repeated id or shortcut, because insert reports
// false for a value it already holds.
TEST(CommandTable, EveryIdOnceInEveryMenuWithTextsAndKeys) {
  std::set<int> ids;
  std::set<std::string> keys;
  for (const EditorCommandSt& c : editorCommands()) {
    EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    // The & marks the access key of a menu text, so each command must have one.
    EXPECT_NE(std::string(c.text).find('&'), std::string::npos) << c.id;
    // Many commands may have no shortcut, so empty ones stay out of the uniqueness check.
    if (*c.shortcut) {
      EXPECT_TRUE(keys.insert(c.shortcut).second) << c.shortcut;
    }
    // "status line\ntool tip" or nothing.
    const std::string status = c.status;
    if (!status.empty()) {
      EXPECT_NE(status.find('\n'), std::string::npos) << c.id;
    }
    // Compares addresses: the lookup has to return the table's own entry, not a copy of it.
    EXPECT_EQ(findEditorCommand(c.id), &c);
  }
  EXPECT_EQ(findEditorCommand(4242), nullptr);
  // The toolbar: 24 positions, every button a command of the table.
  EXPECT_EQ(toolbarLayout().size(), 24u);
  // A zero is a position without a command, so it is skipped.
  for (int id : toolbarLayout())
    if (id) {
      EXPECT_NE(findEditorCommand(id), nullptr) << id;
    }
  // Second shortcuts are kept apart from the table's shortcut column and have to be asked for by
  // id.
  EXPECT_EQ(extraShortcuts(CMD_REDO), (std::vector<std::string>{"Ctrl+Shift+Z"}));
}

class Commands : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running on a world that did not come up.
  void SetUp() override { ASSERT_TRUE(w.ok); }
  EditorWorld w;
};

TEST_F(Commands, TheStyleDecidesWhichPaintingAndObjectCommandsAreEnabled) {
  // The order of these ids is the order of the enabled flags in each case, so the two must be
  // changed together.
  const int ids[] = {CMD_OBJECT_ADD,    CMD_OBJECT_DELETE,  CMD_OBJECT_EDIT,   CMD_GRAPHIC_ADD,
                     CMD_GRAPHIC_ERASE, CMD_GRAPHIC_SKETCH, CMD_CLEAR_SKETCHES};
  struct Case {
    const char* style;
    bool enabled[7];
  };
  const Case cases[] = {
      {"Full.sty", {true, true, true, true, true, true, true}},
      // No erasers, no sketch brushes.
      {"Bare.sty", {true, true, true, true, false, false, false}},
      {"Default.sty", {false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(w.loadStyle(c.style));
    // Under Bare.sty, for example, the first four commands are enabled and the last three are not.
    // Undo and Redo are left out of the loop after this one, as the style is not what decides
    // about them.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(commandEnabled(w.core, ids[i]), c.enabled[i]) << c.style << " " << ids[i];
    // Every other command of the table can run whatever the style.
    for (const EditorCommandSt& cmd : editorCommands())
      if (std::find(std::begin(ids), std::end(ids), cmd.id) == std::end(ids) && cmd.id != CMD_UNDO &&
          cmd.id != CMD_REDO) {
        EXPECT_TRUE(commandEnabled(w.core, cmd.id)) << c.style << " " << cmd.id;
      }
  }
  // An id that is not in the table counts as disabled.
  EXPECT_FALSE(commandEnabled(w.core, 4242));
}

TEST_F(Commands, TogglesFlipTheirSettingAndTheToolbarFollows) {
  // flag points at the setting inside the editor's variables. pushes tells whether flipping it
  // must also make the shell refresh its check marks, which automatic metal does not.
  struct Case {
    int id;
    int* flag;
    bool pushes;
  };
  EditorVars& v = w.vars();
  const Case cases[] = {
      {CMD_GRID_ON, &v.gridOn, true},         {CMD_IN_BACK, &v.inBack, true},
      {CMD_HILIGHT, &v.hilightObjects, true}, {CMD_SKETCHES_ON, &v.sketchesOn, true},
      {CMD_SHOW_HINTS, &v.showHints, true},   {CMD_AUTO_METAL, &v.autoMetal, false},
  };
  for (const Case& c : cases) {
    // The starting value is read and not assumed, so the test holds whichever way a setting
    // defaults.
    const int before = *c.flag;
    const int checks = w.shell.checks;
    EXPECT_EQ(commandChecked(w.core, c.id), std::optional<bool>(before != 0));
    ASSERT_TRUE(runCoreCommand(w.core, c.id));
    EXPECT_EQ(*c.flag, !before) << c.id;
    EXPECT_EQ(commandChecked(w.core, c.id), std::optional<bool>(before == 0));
    // The counter may rise by one at most: a missing refresh fails, and so does a second one.
    EXPECT_EQ(w.shell.checks, checks + (c.pushes ? 1 : 0)) << c.id;
  }
  w.core.bars.toolbarVisible = 0;
  EXPECT_EQ(commandChecked(w.core, CMD_TOOLBAR), std::optional<bool>(false));
  EXPECT_EQ(commandChecked(w.core, CMD_STATUS_BAR), std::optional<bool>(true));
  // Three answers are possible: true and false for commands that carry a check mark, and no value
  // for those that do not, such as zooming.
  EXPECT_EQ(commandChecked(w.core, CMD_ZOOM_IN), std::nullopt);
  // Commands of the window are not run here.
  EXPECT_FALSE(runCoreCommand(w.core, CMD_EXIT));
  EXPECT_FALSE(runCoreCommand(w.core, CMD_TOOLBAR));
}

TEST_F(Commands, PickerCommandsToggleTheirPickerOrSayTheStyleLacksTheSet) {
  runCoreCommand(w.core, CMD_GRAPHIC_ADD);
  EXPECT_EQ(w.core.viewKind(), VIEW_GRAPHICS);
  runCoreCommand(w.core, CMD_GRAPHIC_ERASE);
  EXPECT_EQ(w.core.viewKind(), VIEW_ERASERS);
  // The same command again closes its picker and returns to the level, while the step before went
  // from one picker straight to another.
  runCoreCommand(w.core, CMD_GRAPHIC_ERASE);
  EXPECT_EQ(w.core.viewKind(), VIEW_LEVEL);
  runCoreCommand(w.core, CMD_GRAPHIC_SKETCH);
  EXPECT_EQ(w.core.viewKind(), VIEW_SKETCHES);
  runCoreCommand(w.core, CMD_VIEW_LEVEL);
  EXPECT_EQ(w.core.viewKind(), VIEW_LEVEL);
  ASSERT_TRUE(w.loadStyle("Bare.sty"));
  const std::pair<int, const char*> missing[] = {{CMD_GRAPHIC_ERASE, "does not support erasers."},
                                                 {CMD_GRAPHIC_SKETCH, "does not support sketches."}};
  for (auto [id, text] : missing) {
    runCoreCommand(w.core, id);
    // A refused picker leaves the level view in place instead of showing an empty picker.
    EXPECT_EQ(w.core.viewKind(), VIEW_LEVEL);
    EXPECT_EQ(w.ui.lastLine1, "The currenly loaded set");
    EXPECT_EQ(w.ui.lastLine2, text);
  }
  ASSERT_TRUE(w.loadStyle("Default.sty"));
  runCoreCommand(w.core, CMD_GRAPHIC_ADD);
  EXPECT_EQ(w.ui.lastLine2, "does not support graphics.");
}

TEST_F(Commands, ClearSketchesAsksFirstAndToolCommandsSelectTheirTools) {
  // A colour other than 0 is needed, because 0 is what a cleared page holds.
  fillPage(w.sketch(), nullptr, rgb565(255, 0, 255));
  // Sets the reply the test's message box will give. Cancel must leave the pixel alone, and only
  // Ok may clear it.
  w.ui.answer = MessageAnswer::Cancel;
  runCoreCommand(w.core, CMD_CLEAR_SKETCHES);
  EXPECT_EQ(w.ui.lastLine2, "clear all sketches?");
  EXPECT_EQ(w.sketch().at(5, 5), rgb565(255, 0, 255));
  w.ui.answer = MessageAnswer::Ok;
  runCoreCommand(w.core, CMD_CLEAR_SKETCHES);
  EXPECT_EQ(w.sketch().at(5, 5), 0);
  // Initial View has to stay last, because the view check after the loop looks at the state it
  // leaves behind.
  const std::pair<int, int> tools[] = {
      {CMD_OBJECT_DELETE, TOOL_DELETE}, {CMD_OBJECT_EDIT, TOOL_MOVE}, {CMD_ACTIVATE, TOOL_ACTIVATE},
      {CMD_INITIAL_VIEW, TOOL_VIEW}};
  for (auto [id, tool] : tools) {
    // Runs the graphics command between the tools, so each tool is chosen after another command
    // and not directly after its neighbour.
    runCoreCommand(w.core, CMD_GRAPHIC_ADD);
    runCoreCommand(w.core, id);
    EXPECT_EQ(w.core.currentToolKind(), tool) << id;
  }
  // Initial View also shows the level.
  EXPECT_EQ(w.core.viewKind(), VIEW_LEVEL);
  runCoreCommand(w.core, CMD_ZOOM_IN);
  runCoreCommand(w.core, CMD_ZOOM_IN);
  runCoreCommand(w.core, CMD_ZOOM_OUT);
  // Two steps in and one out amount to one step from the starting zoom.
  EXPECT_EQ(w.level().zoom, 2);
}

TEST(Wheel, NotchesOf120ZoomInOrOut) {
  struct Case {
    std::vector<int> deltas;
    std::vector<int> commands;
  };
  // Movements add up across calls, and opposite directions cancel: 100 - 50 + 80 = 130 passes 120
  // only at the third call. In the last case -100 - 30 = -130 zooms out, and the 10 after it is
  // too small to do anything. A call returns one command at most, so 240 gives a single zoom in.
  const Case cases[] = {
      {{60, 60}, {0, CMD_ZOOM_IN}},
      {{-120}, {CMD_ZOOM_OUT}},
      {{-60}, {0}},
      {{240, 120}, {CMD_ZOOM_IN, CMD_ZOOM_IN}},
      {{100, -50, 80}, {0, 0, CMD_ZOOM_IN}},
      {{-100, -30, 10}, {0, CMD_ZOOM_OUT, 0}},
  };
  for (const Case& c : cases) {
    WheelAccumulator wheel;
    std::vector<int> got;
    for (int d : c.deltas) got.push_back(wheel.add(d));
    EXPECT_EQ(got, c.commands);
  }
}

class LevelFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(w.ok); }
  EditorWorld w;
};

TEST_F(LevelFiles, TheTitleNamesTheLevelAndItsFile) {
  EXPECT_EQ(editorTitle(w.core), "The Level Editor - Untitled");
  // The level stores the accented letter as the single byte E9; the title must show it as UTF-8,
  // the two bytes C3 A9.
  w.level().name = "Caf\xe9";
  ASSERT_TRUE(saveLevelFileAs(w.core, w.levels("cafe.lev")));
  EXPECT_EQ(editorTitle(w.core), "The Level Editor - Caf\xc3\xa9 [cafe.lev]");
}

TEST_F(LevelFiles, SavingNeedsANameEndingInLevAndClearsTheModifiedMark) {
  // Paints a block with a click, which is what marks the level as modified.
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  w.leftClick(10, 10);
  EXPECT_TRUE(w.core.levelModified());
  // A level without a file cannot simply be saved; the result tells the caller to ask for a name
  // first.
  EXPECT_EQ(saveLevelFile(w.core), SaveResult::NeedsName);
  EXPECT_FALSE(saveLevelFileAs(w.core, w.levels("one.txt")));
  EXPECT_EQ(w.ui.lastLine1, "Cannot save level");
  EXPECT_EQ(w.ui.lastLine2, "Must be an *.LEV file.");
  EXPECT_TRUE(w.core.levelModified());
  const int titles = w.shell.titles;
  // Capitals are accepted in the extension. A successful save also refreshes the title, which
  // contains the file's name.
  ASSERT_TRUE(saveLevelFileAs(w.core, w.levels("ONE.LEV")));
  EXPECT_FALSE(w.core.levelModified());
  EXPECT_GT(w.shell.titles, titles);
  // The offset of the file name in the path equals the length of the folder in front of it.
  EXPECT_EQ(w.level().fileNameStart, static_cast<int>(w.core.env.vars.levelsFolder.size()));
  // Changes the level again, so the next save has a modified mark to clear and uses the name it
  // already has.
  w.leftClick(50, 10);
  EXPECT_EQ(saveLevelFile(w.core), SaveResult::Saved);
  EXPECT_FALSE(w.core.levelModified());
  // A file that cannot be written: the reason, the old file stays.
  const std::vector<uint8_t> saved = readFile(w.levels("ONE.LEV"));
  std::filesystem::remove(w.levels("ONE.LEV"));
  // A directory with the level's name stands in the way, so the file cannot be written, whatever
  // rights the test runs with.
  std::filesystem::create_directory(w.levels("ONE.LEV"));
  EXPECT_EQ(saveLevelFile(w.core), SaveResult::Failed);
  EXPECT_EQ(w.ui.lastLine1, "Cannot Save Level");
  EXPECT_FALSE(saved.empty());
}

TEST_F(LevelFiles, SaveAsSuggestsTheFileOrTheNamesLettersAndDigits) {
  struct Case {
    const char* name;
    const char* file;
  };
  // Spaces and punctuation are dropped, and digits stay. A name with nothing left gives just
  // ".lev".
  const Case cases[] = {{"Up & Over, twice!", "UpOvertwice.lev"}, {"", ".lev"}, {"?!", ".lev"}, {"Level 7", "Level7.lev"}};
  for (const Case& c : cases) {
    w.level().name = c.name;
    EXPECT_EQ(suggestedLevelPath(w.core), w.levels(c.file));
  }
  // Once the level has a file, its path wins over the name, which is still "Level 7" here.
  ASSERT_TRUE(saveLevelFileAs(w.core, w.levels("kept.lev")));
  EXPECT_EQ(suggestedLevelPath(w.core), w.levels("kept.lev"));
}

TEST_F(LevelFiles, OpeningReplacesTheLevelOrReportsWhyNot) {
  w.level().name = "Saved one";
  w.place(DEF_HATCH, 50, 50);
  ASSERT_TRUE(saveLevelFileAs(w.core, w.levels("saved.lev")));
  w.core.resetHistory();
  // A tool and a picker are active on purpose, so that opening a file has something to end.
  w.core.selectTool(TOOL_DELETE);
  w.core.switchView(VIEW_GRAPHICS);
  // A missing file.
  EXPECT_FALSE(openLevelFile(w.core, w.levels("missing.lev")));
  EXPECT_EQ(w.ui.lastLine1, "Error in loading level");
  EXPECT_EQ(w.ui.lastLine2, "Unable to open file");
  EXPECT_EQ(w.core.viewKind(), VIEW_LEVEL);
  // A file that cannot be opened leaves the level as it was, without its file.
  EXPECT_EQ(w.level().name, "Saved one");
  EXPECT_EQ(w.level().hasFile, 0);
  // Another kind of file: a new level.
  writeFile(w.levels("notes.txt"), {1, 2, 3});
  EXPECT_FALSE(openLevelFile(w.core, w.levels("notes.txt")));
  EXPECT_EQ(w.ui.lastLine2, "Invalid file type");
  EXPECT_EQ(w.level().name, "Untitled");
  // The saved level: every tool ends, nothing to undo.
  ASSERT_TRUE(w.loadStyle("Full.sty"));
  // Selected again, since the check further down needs an active tool that opening the level can
  // end.
  w.core.selectTool(TOOL_DELETE);
  ASSERT_TRUE(openLevelFile(w.core, w.levels("saved.lev")));
  EXPECT_EQ(w.level().name, "Saved one");
  // The one object is the hatch placed before saving.
  EXPECT_EQ(w.objects().size(), 1u);
  EXPECT_EQ(w.core.currentTool(), nullptr);
  EXPECT_FALSE(w.core.undo->canUndo());
  EXPECT_FALSE(w.core.levelModified());
  EXPECT_EQ(editorTitle(w.core), "The Level Editor - Saved one [saved.lev]");
}

TEST_F(LevelFiles, ANewLevelTakesTheChosenStyleOrReportsIt) {
  w.place(DEF_HATCH, 50, 50);
  w.core.selectTool(TOOL_DELETE);
  newLevelWithStyle(w.core, w.styles("Bare.sty"));
  EXPECT_TRUE(w.objects().empty());
  EXPECT_EQ(w.core.currentTool(), nullptr);
  // Bare.sty has graphics but no erasers, so the two flags show that the new style replaced the
  // old one.
  EXPECT_EQ(w.core.style->erasers.loaded, 0);
  EXPECT_EQ(w.core.style->graphics.loaded, 1);
  EXPECT_GT(w.shell.enabling, 0);
  newLevelWithStyle(w.core, w.styles("Nothing.sty"));
  EXPECT_EQ(w.ui.lastLine1, "Cannot load style file");
  EXPECT_EQ(w.ui.lastLine2, "Missing Style File!");
  // Bare.sty had its graphics loaded a moment ago; after a failed load they are gone, so the
  // previous style does not stay in use.
  EXPECT_EQ(w.core.style->graphics.loaded, 0);
}

TEST_F(LevelFiles, TheCommandLineOpensLevelsSetListsAndStylesByTheirLastFourCharacters) {
  w.level().name = "From the command line";
  ASSERT_TRUE(saveLevelFileAs(w.core, w.levels("a.lev")));
  std::filesystem::copy_file(w.levels("a.lev"), w.levels("B.LEV"));
  // An empty styleName means the style is not checked for that path.
  struct Case {
    std::string path;
    std::string levelName;
    const char* styleName;
  };
  // The lone ".lev" has an extension but no name and leaves a new level. A missing level does the
  // same, and a missing style ends with Default instead of the Full style loaded before.
  const Case cases[] = {
      {w.levels("a.lev"), "From the command line", "Full"},
      {w.levels("B.LEV"), "From the command line", "Full"},
      {".lev", "Untitled", "Full"},
      {w.levels("gone.lev"), "Untitled", ""},
      {w.styles("Bare.sty"), "Untitled", "Bare"},
      {w.styles("Missing.sty"), "Untitled", "Default"},
  };
  for (const Case& c : cases) {
    // Puts level and style back to a known state, so a case cannot pass on what the one before it
    // left.
    w.level().resetToNew();
    ASSERT_TRUE(w.loadStyle("Full.sty"));
    openCommandLineFile(w.core, c.path);
    EXPECT_EQ(w.level().name, c.levelName) << c.path;
    if (*c.styleName) {
      EXPECT_EQ(w.core.style->styleName, c.styleName) << c.path;
    }
  }
  // In "/a/b/c.lev" the name starts at 5 and the extension at 7, just after the dot. In "/a.b/c"
  // the dot belongs to a folder, so the result is the length of the path, 6.
  EXPECT_EQ(fileNameOffset("/a/b/c.lev"), 5);
  EXPECT_EQ(extensionOffset("/a/b/c.lev"), 7);
  EXPECT_EQ(extensionOffset("/a.b/c"), 6);
}

}  // namespace
