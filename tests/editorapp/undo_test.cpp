// Undo and redo of the level document: every kind of change steps back and
// forward exactly, the history is bounded, and whether the level differs
// from the saved one follows saves, undo and redo.
#include <gtest/gtest.h>

#include <functional>

#include "editor_fixture.h"

namespace {

using namespace edtest;

// Everything of the document an undo must restore.
struct DocState {
  // One row of plain numbers per object, in list order, so a changed order counts as a difference
  // too.
  std::vector<std::vector<int>> objects;
  Page terrain, sketch;
  std::vector<std::string> texts;
  std::vector<int> numbers;
  bool operator==(const DocState& o) const {
    return objects == o.objects && terrain.pixels == o.terrain.pixels && terrain.width == o.terrain.width &&
           sketch.pixels == o.sketch.pixels && texts == o.texts && numbers == o.numbers;
  }
};

// Copies the document by value, so a snapshot outlives the objects it was read from, which undo
// may rebuild. Zoom and scroll position are left out, so two states that differ only in those
// compare equal.
DocState state(EditorWorld& w) {
  DocState s;
  for (BaseObjClass* o : w.objects()) {
    // The leading 1 or 2 tells the two object types apart. An object of neither type would add no
    // row.
    if (auto* so = dynamic_cast<StyleObjClass*>(o))
      s.objects.push_back({1, so->definitionIndex, so->flipLeftRight, so->flipUpDown, so->fake, so->inBack,
                           so->dataNumber, so->x, so->y});
    else if (auto* b = dynamic_cast<BoxObjClass*>(o))
      s.objects.push_back({2, b->boxType, b->left, b->top, b->right, b->bottom});
  }
  s.terrain = w.terrain();
  s.sketch = w.sketch();
  const LevelDocClass& l = w.level();
  s.texts = {l.name, l.author, l.intro, l.hints};
  s.numbers = {l.minutes, l.seconds, l.pibbetCount, l.toSave, l.releaseRate, l.width, l.height,
               static_cast<int>(l.background), l.music, l.startX, l.startY};
  // The whole skill array follows the named numbers, so a change of one count shows up as well.
  s.numbers.insert(s.numbers.end(), std::begin(l.skillCounts), std::end(l.skillCounts));
  return s;
}

class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.ok);
    // Some content to change.
    Rect ground{0, 150, 960, 200};
    // This strip gives the erase case something to erase: its drag starts at y 150, the top row of
    // the ground.
    fillPage(w.terrain(), &ground, rgb565(90, 60, 30));
    Rect marks{0, 0, 960, 20};
    fillPage(w.sketch(), &marks, rgb565(255, 0, 255));
    w.place(DEF_HATCH, 100, 40);
    w.place(DEF_WATER, 300, 140, 1);
    // Drops the steps made by the content above, so the first undo of a test cannot remove it and
    // the level starts out unmodified.
    w.core.resetHistory();
  }
  void undoCmd() { runCoreCommand(w.core, CMD_UNDO); }
  void redoCmd() { runCoreCommand(w.core, CMD_REDO); }
  EditorWorld w;
};

TEST_F(Undo, EveryKindOfChangeStepsBackAndForwardExactly) {
  struct Case {
    const char* name;
    std::function<void(EditorWorld&)> change;
  };
  // The cases share one world. Each ends undone, so the next finds the fixture's content again.
  const Case cases[] = {
      {"paint",
       [](EditorWorld& w) {
         w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
         w.leftClick(40, 40);
       }},
      {"erase",
       [](EditorWorld& w) {
         w.core.selectTool(TOOL_ERASER, 0, 0, 0);
         w.leftDrag({{10, 150}, {40, 152}, {80, 160}});
       }},
      {"sketch",
       [](EditorWorld& w) {
         w.core.selectTool(TOOL_SKETCH, 0, 0, 0);
         w.leftDrag({{10, 10}, {90, 30}});
       }},
      {"place",
       [](EditorWorld& w) {
         w.core.selectTool(TOOL_OBJECT, DEF_HATCH);
         w.leftClick(500, 50);
       }},
      {"move",
       [](EditorWorld& w) {
         // (101, 41) lies on the hatch placed at (100, 40), so the press picks it up.
         w.core.selectTool(TOOL_MOVE);
         w.leftDrag({{101, 41}, {400, 60}});
       }},
      {"delete",
       [](EditorWorld& w) {
         // The hatch is back at (100, 40) here because the move case before it was undone.
         w.core.selectTool(TOOL_DELETE);
         w.leftClick(101, 41);
       }},
      {"box",
       [](EditorWorld& w) {
         w.core.selectTool(TOOL_BOX, BoxObjClass::Metal);
         w.leftDrag({{600, 150}, {640, 190}});
       }},
      {"start view",
       [](EditorWorld& w) {
         runCoreCommand(w.core, CMD_INITIAL_VIEW);
         w.leftClick(700, 100);
       }},
      {"statistics",
       [](EditorWorld& w) {
         // Direct writes to the level record nothing by themselves. The commit at the end turns
         // all four into one step, which a single undo takes back.
         w.level().name = "Renamed";
         w.level().pibbetCount = 77;
         w.level().skillCounts[4] = 9;
         w.level().hints = "One\r\n\r\nTwo";
         w.core.commitChanges();
       }},
      {"resize",
       [](EditorWorld& w) {
         w.level().resize(1200, 400);
         w.core.commitChanges();
       }},
      {"clear sketches", [](EditorWorld& w) { runCoreCommand(w.core, CMD_CLEAR_SKETCHES); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With an empty history the one undo below must lead exactly to the state before the change.
    w.core.resetHistory();
    const DocState before = state(w);
    c.change(w);
    const DocState after = state(w);
    // A case that changed nothing would pass all the comparisons below without testing anything.
    ASSERT_FALSE(after == before);
    ASSERT_TRUE(commandEnabled(w.core, CMD_UNDO));
    undoCmd();
    EXPECT_TRUE(state(w) == before);
    EXPECT_TRUE(commandEnabled(w.core, CMD_REDO));
    redoCmd();
    EXPECT_TRUE(state(w) == after);
    // The second undo shows that redo left a usable step behind, and it restores the document for
    // the next case.
    undoCmd();
    EXPECT_TRUE(state(w) == before);
    // Ends the tool this case selected, since the statistics and resize cases select none and
    // would otherwise run with it.
    w.core.endTool(true);
  }
}

TEST_F(Undo, SeveralStepsUndoInTurnAndANewChangeDropsTheRedo) {
  const DocState s0 = state(w);
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  w.leftClick(10, 10);
  const DocState s1 = state(w);
  w.leftClick(50, 10);
  // Taken before the third change, so the first undo must come back to this state.
  const DocState s2 = state(w);
  w.core.selectTool(TOOL_OBJECT, DEF_WATER);
  w.leftClick(200, 100);
  undoCmd();
  EXPECT_TRUE(state(w) == s2);
  undoCmd();
  EXPECT_TRUE(state(w) == s1);
  undoCmd();
  EXPECT_TRUE(state(w) == s0);
  EXPECT_FALSE(commandEnabled(w.core, CMD_UNDO));
  // Undo on an empty history must leave the document alone.
  undoCmd();
  EXPECT_TRUE(state(w) == s0);
  redoCmd();
  EXPECT_TRUE(state(w) == s1);
  // A new change: the two steps that could be redone are gone.
  w.core.selectTool(TOOL_DELETE);
  // Deletes the hatch while the second block and the water still wait to be redone.
  w.leftClick(101, 41);
  EXPECT_FALSE(commandEnabled(w.core, CMD_REDO));
  undoCmd();
  // One undo leads to s1, the state the deletion started from, and not to the dropped s2.
  EXPECT_TRUE(state(w) == s1);
}

TEST_F(Undo, AChangeWithoutACommitOfItsOwnJoinsTheNextStep) {
  const DocState s0 = state(w);
  w.level().startX = 100;  // no commit
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  // The commit of this click also picks up the pending startX, so one undo takes back both.
  w.leftClick(10, 10);
  undoCmd();
  EXPECT_TRUE(state(w) == s0);
  // Undo also commits what is pending before it steps back.
  w.level().music = 7;
  // The pending 7 becomes a step of its own first and is then undone, which is why redo can bring
  // it back. That new step also replaces the block click that was waiting to be redone.
  undoCmd();
  EXPECT_EQ(w.level().music, 0);
  redoCmd();
  EXPECT_EQ(w.level().music, 7);
}

TEST_F(Undo, TheHistoryIsBoundedByStepsAndBytes) {
  UndoHistoryClass& h = *w.core.undo;
  for (size_t i = 0; i < UndoHistoryClass::kMaxSteps + 30; ++i) {
    // Neighbouring passes differ, so each commit has something to record: pass 39 sets music 40
    // and seconds 39, pass 40 sets music 1 and seconds 40.
    w.level().music = static_cast<int>(i % 40) + 1;
    w.level().seconds = static_cast<int>(i % 59);
    w.core.commitChanges();
  }
  EXPECT_EQ(h.stepCount(), UndoHistoryClass::kMaxSteps);
  size_t undone = 0;
  while (h.undo()) ++undone;
  // undo() returns false once nothing is left, so the loop counts the steps that can really be
  // undone.
  EXPECT_EQ(undone, UndoHistoryClass::kMaxSteps);
  // Whole-level changes of a 1500 x 1500 level weigh 9 MB a step.
  w.core.resetHistory();
  w.level().resize(1500, 1500);
  w.core.commitChanges();
  for (int i = 0; i < 30; ++i) {
    // A new colour in each pass makes each commit a real change.
    fillPage(w.terrain(), nullptr, static_cast<uint16_t>(i + 1));
    w.core.commitChanges();
  }
  EXPECT_LE(h.byteCount(), UndoHistoryClass::kMaxBytes);
  // The resize and the 30 fills make 31 commits, so fewer than 31 steps means that the byte limit
  // dropped some.
  EXPECT_LT(h.stepCount(), 31u);
  EXPECT_GE(h.stepCount(), 2u);
  // The newest steps are the ones kept.
  h.undo();
  // The last fill wrote 30, so one step back shows 29.
  EXPECT_EQ(w.terrain().at(0, 0), 29);
}

TEST_F(Undo, TheLevelIsModifiedUntilSavedOrUndoneToTheSavedState) {
  EXPECT_FALSE(w.core.levelModified());
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  w.leftClick(10, 10);
  EXPECT_TRUE(w.core.levelModified());
  EXPECT_GT(w.shell.titles, 0);
  undoCmd();
  EXPECT_FALSE(w.core.levelModified());
  redoCmd();
  EXPECT_TRUE(w.core.levelModified());
  // Moves the saved position to the current step. From here an undo leaves the saved state and a
  // redo returns to it.
  w.core.undo->markSaved();
  EXPECT_FALSE(w.core.levelModified());
  undoCmd();
  EXPECT_TRUE(w.core.levelModified());
  redoCmd();
  EXPECT_FALSE(w.core.levelModified());
  // Sketches are never saved: they do not make the level modified.
  w.core.selectTool(TOOL_SKETCH, 0, 0, 0);
  w.leftClick(50, 50);
  // The stroke is a step like any other and can be undone, yet it does not count as a difference
  // from the saved level.
  EXPECT_TRUE(w.core.undo->canUndo());
  EXPECT_FALSE(w.core.levelModified());
  // The saved state undone and replaced by another change is gone for good.
  undoCmd();
  // The first undo took back the sketch stroke; this one takes back the block and so goes behind
  // the saved state.
  undoCmd();
  w.core.selectTool(TOOL_GRAPHIC, GFX_BLOCK, 0, 0);
  w.leftClick(90, 10);
  undoCmd();
  // The content is that of the start again, but the save was made with the block, and the new
  // click dropped the step that led there.
  EXPECT_TRUE(w.core.levelModified());
}

TEST_F(Undo, ToolsForgetObjectsThatUndoRebuilt) {
  w.core.selectTool(TOOL_DELETE);
  auto* del = dynamic_cast<DelToolClass*>(w.core.currentTool());
  w.leftClick(101, 41);
  // Puts the pointer over the water at (300, 140), so the tool holds a pointer to that object when
  // undo runs.
  w.move(301, 141);
  ASSERT_NE(del->hoverObject, nullptr);
  undoCmd();
  // Undo builds the objects anew, so a kept pointer would refer to an object that no longer
  // exists.
  EXPECT_EQ(del->hoverObject, nullptr);
  EXPECT_EQ(w.objects().size(), 2u);
  // The tool still works on the rebuilt objects.
  w.leftClick(101, 41);
  EXPECT_EQ(w.objects().size(), 1u);
}

}  // namespace
