// Editing through the window, with QTest on the level view's canvas and the
// accelerators: painting, erasing and sketching through the pickers,
// placing, moving, editing and deleting objects, a dragged box, the starting
// view, panning and zooming, each change undone and redone; then saving and
// the game's loader reading the saved level.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

#include "editor/app/commands.h"
#include "editor_gui.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/creatures/playing.h"
#include "tests/data/level_builder.h"

namespace {

using namespace edgui;

// Each test builds a new fixture and so a new EditorGui, with its own program folder, host and
// window; no level, history or file passes from one test to the next. Input goes to the canvas as
// mouse and key events, and the checks then read the document behind it through g. Level points go
// through g.at, which uses the present zoom and scroll, so a point has to be computed after a view
// change and not before.
class Editing : public ::testing::Test {
 protected:
  // EditorGui's constructor cannot fail a test, so it records started and active instead and
  // returns early when the host gives no window. A fatal failure here skips the test body, which
  // would otherwise use a null wnd.
  void SetUp() override {
    ASSERT_TRUE(g.started);
    ASSERT_TRUE(g.active);
    ASSERT_EQ(g.core().viewKind(), VIEW_LEVEL);
  }
  // Picks a sprite of the picker the command shows by clicking inside it.
  void pick(Qt::Key key, int setKind, int sprite) {
    g.key(key, Qt::ShiftModifier);
    g.settle();
    ASSERT_EQ(g.core().viewKind(), setKind);
    // The sprite's rectangle serves directly as canvas coordinates, without g.at, so this relies
    // on the picker showing its sheet unscaled and unscrolled. The middle keeps clear of the
    // neighbours: left 10 and right 30 give x 20.
    const SpriteClass& s = g.style().setByKind(setKind)->sprites[static_cast<size_t>(sprite)];
    g.click(QPoint((s.left + s.right) / 2, (s.top + s.bottom) / 2));
    g.settle();
    // A fatal assertion in a helper returns from the helper alone. The test itself runs on, which
    // is why the callers check the tool kind next.
    ASSERT_EQ(g.core().viewKind(), VIEW_LEVEL);
  }
  // Undo, then redo, of the change from `before` to the present state of a page.
  void undoRedoPage(const Page& page, const Page& before) {
    // page refers to the live page while before is a copy taken ahead of the change, so the
    // present pixels must be copied too before undo overwrites them. The inequality check stops a
    // stroke that painted nothing from passing the two comparisons below.
    const std::vector<uint16_t> after = page.pixels;
    ASSERT_NE(after, before.pixels);
    g.undo();
    EXPECT_EQ(page.pixels, before.pixels);
    g.redo();
    EXPECT_EQ(page.pixels, after);
  }
  EditorGui g;
};

TEST_F(Editing, PaintEraseAndSketchThroughThePickersThenUndoAndRedoEach) {
  const int piece = g.graphic(false);
  // graphic returns -1 when the style has no match, and pick would turn that into a huge index.
  ASSERT_GE(piece, 0);
  pick(Qt::Key_A, VIEW_GRAPHICS, piece);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_GRAPHIC);
  EXPECT_EQ(g.wnd->statusPane(2)->text(), "Place Graphic");
  // Declared as Page and not as a reference: g.terrain() hands out the live page, and a reference
  // would end up compared with itself.
  Page before = g.terrain();
  g.click(g.at({100, 100}));
  undoRedoPage(g.terrain(), before);
  // undoRedoPage finishes with a redo, so the painted piece is in the level again and the window
  // must count as modified.
  EXPECT_TRUE(g.wnd->isWindowModified());

  pick(Qt::Key_E, VIEW_ERASERS, 0);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_ERASER);
  before = g.terrain();
  // The stroke starts just below the point clicked above, so it runs over the painted piece. Over
  // empty ground it would change no pixel and undoRedoPage would fail.
  g.drag({g.at({100, 102}), g.at({110, 104}), g.at({125, 106})});
  undoRedoPage(g.terrain(), before);

  pick(Qt::Key_S, VIEW_SKETCHES, 0);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_SKETCH);
  before = g.sketch();
  g.drag({g.at({300, 50}), g.at({340, 60}), g.at({380, 50})});
  undoRedoPage(g.sketch(), before);
  // Ctrl+Shift+Z redoes as well.
  g.undo();
  // If this key were taken as one more undo, the sketch page would stay as it was before the
  // stroke and the check would fail.
  g.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(g.sketch().pixels, before.pixels);
}

TEST_F(Editing, PlaceMoveEditAndDeleteObjectsThenUndoAndRedoEach) {
  const int hatch = g.definition(2);
  ASSERT_GE(hatch, 0);
  g.chooseObject(false, hatch);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_OBJECT);
  g.click(g.at({200, 80}));
  // The second click works without choosing the object again, so the tool stays active after a
  // placement. Data numbers follow the order of placing, 1 and then 2.
  g.click(g.at({400, 80}));
  ASSERT_EQ(g.objects().size(), 2u);
  auto* first = dynamic_cast<StyleObjClass*>(g.objects()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->dataNumber, 1);
  EXPECT_EQ(dynamic_cast<StyleObjClass*>(g.objects()[1])->dataNumber, 2);
  g.undo();
  EXPECT_EQ(g.objects().size(), 1u);
  g.redo();
  ASSERT_EQ(g.objects().size(), 2u);

  // Edit: drag the first hatch 50 right and 20 down.
  g.key(Qt::Key_T, Qt::ShiftModifier);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_MOVE);
  // The object is looked up again after the drag and after each undo and redo, so the test does
  // not depend on the same object surviving a change of the history.
  auto* hatch1 = dynamic_cast<StyleObjClass*>(g.objects()[0]);
  const Point was{hatch1->x, hatch1->y};
  // The press lands 2 pixels inside the corner, so it hits the hatch. The object moves by the
  // pointer's travel and not to the pointer: ending at grab plus (50, 20) puts its corner at was
  // plus (50, 20).
  const Point grab{hatch1->x + 2, hatch1->y + 2};
  g.drag({g.at(grab), g.at({grab.x + 20, grab.y + 10}), g.at({grab.x + 50, grab.y + 20})});
  hatch1 = dynamic_cast<StyleObjClass*>(g.objects()[0]);
  EXPECT_EQ((Point{hatch1->x, hatch1->y}), (Point{was.x + 50, was.y + 20}));
  g.undo();
  hatch1 = dynamic_cast<StyleObjClass*>(g.objects()[0]);
  EXPECT_EQ((Point{hatch1->x, hatch1->y}), was);
  g.redo();
  hatch1 = dynamic_cast<StyleObjClass*>(g.objects()[0]);
  EXPECT_EQ((Point{hatch1->x, hatch1->y}), (Point{was.x + 50, was.y + 20}));
  // A click without a move opens the object's editor: a new data number and
  // a flip, one step of undo.
  modal::whenShown<QDialog>(
      [](QDialog& d) {
        EXPECT_EQ(d.objectName(), "EDITOBJBOX");
        EXPECT_EQ(modal::control<QLabel>(d, 10127)->text(), "Main Type: Window");
        EXPECT_EQ(modal::control<QLabel>(d, 10171)->text(), "Window Ordering");
        // The number 1 shows that the dialog was filled from the first hatch and not from the
        // second, which has 2.
        EXPECT_EQ(modal::number(d, 10131), 1);
        modal::setNumber(d, 10131, 7);
        modal::control<QCheckBox>(d, 10141)->setChecked(true);
        modal::control<QPushButton>(d, 1)->click();
      },
      [&] { g.click(g.at({was.x + 52, was.y + 22})); });
  // Reads the first object afresh at each call, so it can be used on both sides of an undo. One
  // undo must bring back the number and the flip together.
  auto edited = [&] {
    auto* o = dynamic_cast<StyleObjClass*>(g.objects()[0]);
    return std::pair{o->dataNumber, o->flipLeftRight};
  };
  ASSERT_EQ(g.objects().size(), 2u);
  EXPECT_EQ(edited(), (std::pair{7, 1}));
  g.undo();
  EXPECT_EQ(edited(), (std::pair{1, 0}));
  g.redo();
  EXPECT_EQ(edited(), (std::pair{7, 1}));

  // Delete: the hatch under the click.
  g.key(Qt::Key_D, Qt::ShiftModifier);
  EXPECT_EQ(g.wnd->statusPane(2)->text(), "Delete Object");
  // The hatch now has its corner at was plus (50, 20), so this point is again 2 pixels inside it.
  // The object left over keeps data number 2, so a deletion does not renumber the others.
  g.click(g.at({was.x + 52, was.y + 22}));
  ASSERT_EQ(g.objects().size(), 1u);
  EXPECT_EQ(dynamic_cast<StyleObjClass*>(g.objects()[0])->dataNumber, 2);
  g.undo();
  EXPECT_EQ(g.objects().size(), 2u);
  g.redo();
  EXPECT_EQ(g.objects().size(), 1u);
  // A right click over empty ground ends the tool.
  g.click(g.at({900, 190}), Qt::RightButton);
  EXPECT_EQ(g.core().currentTool(), nullptr);
  EXPECT_EQ(g.wnd->statusPane(2)->text(), "No Tool");
}

TEST_F(Editing, DragABoxAndSetTheStartViewThenUndoAndRedo) {
  g.chooseObject(true, 0);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_BOX);
  // The drag runs from the lower right to the upper left. The stored bounds must still have left
  // and top as the smaller values, so (50, 40) to (10, 10) becomes 10, 10, 50, 40.
  g.drag({g.at({50, 40}), g.at({30, 20}), g.at({10, 10})});
  ASSERT_EQ(g.objects().size(), 1u);
  EXPECT_EQ(g.objects()[0]->bounds(), (ObjRect{10, 10, 50, 40}));
  g.undo();
  EXPECT_TRUE(g.objects().empty());
  g.redo();
  ASSERT_EQ(g.objects().size(), 1u);
  EXPECT_EQ(g.objects()[0]->bounds(), (ObjRect{10, 10, 50, 40}));

  g.key(Qt::Key_I);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_VIEW);
  g.click(g.at({500, 100}));
  // The level stores the view's upper left corner and not the clicked point: a click at (500, 100)
  // gives 500 - 160 = 340 and 100 - 100 = 0.
  EXPECT_EQ((Point{g.level().startX, g.level().startY}), (Point{340, 0}));
  g.undo();
  EXPECT_EQ((Point{g.level().startX, g.level().startY}), (Point{0, 0}));
  g.redo();
  EXPECT_EQ((Point{g.level().startX, g.level().startY}), (Point{340, 0}));
}

TEST_F(Editing, PanWithTheRightButtonAndZoomWithKeysAndTheWheel) {
  g.key(Qt::Key_Up);
  g.key(Qt::Key_Up);
  EXPECT_EQ(g.level().zoom, 3);
  g.key(Qt::Key_Down);
  EXPECT_EQ(g.level().zoom, 2);
  // A right drag of 100 client pixels to the left: 50 level pixels at zoom 2.
  g.drag({QPoint(300, 100), QPoint(250, 100), QPoint(200, 100)}, Qt::RightButton);
  EXPECT_EQ(g.level().scrollX, 50);
  // The scroll bar counts level pixels, not client pixels, so it shows the same 50 as scrollX.
  EXPECT_EQ(g.wnd->viewWindow()->horizontalBar()->value(), 50);
  EXPECT_EQ(g.core().currentTool(), nullptr);
  // The scroll bar scrolls the level.
  g.wnd->viewWindow()->horizontalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // The page step adds 25 to the 50 left by the drag, so the bar drives the level as well as
  // following it.
  EXPECT_EQ(g.level().scrollX, 75);
  // Two half notches of the wheel: one Zoom In.
  for (int i = 0; i < 2; ++i) {
    // Qt reports a full notch as an angle of 120, so 60 is half of one. The halves have to be
    // added up: zooming on each event would end at 4, and dropping them would leave 2. sendEvent
    // delivers at once, which a wheel event on the stack needs.
    QWheelEvent wheel(QPointF(100, 100), g.canvas()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 60),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.canvas(), &wheel);
  }
  g.settle();
  EXPECT_EQ(g.level().zoom, 3);
  // View changes are no document changes.
  EXPECT_FALSE(g.core().undo->canUndo());
  EXPECT_FALSE(g.wnd->isWindowModified());
}

TEST_F(Editing, ASavedLevelLoadsInTheGameWithTheSameTerrainObjectsAndStatistics) {
  const int hatch = g.definition(2), piece = g.graphic(false);
  ASSERT_GE(hatch, 0);
  ASSERT_GE(piece, 0);
  pick(Qt::Key_A, VIEW_GRAPHICS, piece);
  // Stamps 24 pieces, at x 40, 77 and so on up to 891, to give the pixel comparison at the end a
  // wide strip of terrain.
  for (int x = 40; x < 900; x += 37) g.click(g.at({x, 150}));
  g.chooseObject(false, hatch);
  g.click(g.at({120, 40}));
  g.click(g.at({700, 40}));
  // A metal box: the game draws one-way arrows into the terrain it loads.
  g.chooseObject(true, 0);
  g.drag({g.at({300, 120}), g.at({380, 180})});
  g.key(Qt::Key_I);
  g.click(g.at({600, 100}));
  // The statistics and a skill count through their dialogs.
  modal::whenShown<QDialog>(
      [](QDialog& d) {
        modal::control<QLineEdit>(d, 10056)->setText("Made in the window");
        modal::control<QLineEdit>(d, 10057)->setText("Tester");
        // The four values differ from one another, so a field saved or loaded in another's place
        // shows up in the statistics checked below.
        const std::pair<int, int> numbers[] = {{10058, 25}, {10061, 10}, {10063, 60}, {10113, 3}};
        for (auto [id, value] : numbers) modal::setNumber(d, id, value);
        modal::control<QPushButton>(d, 1)->click();
      },
      [&] { g.key(Qt::Key_D); });
  modal::whenShown<QDialog>(
      [](QDialog& d) {
        // Control 10081 belongs to skillCounts[4], which is read back from the document here and
        // from the loaded level at the end.
        modal::setNumber(d, 10081, 7);
        modal::control<QPushButton>(d, 1)->click();
      },
      [&] { g.key(Qt::Key_T); });
  LevelDocClass& l = g.level();
  ASSERT_EQ(l.name, "Made in the window");
  ASSERT_EQ(l.skillCounts[4], 7);
  ASSERT_TRUE(g.wnd->isWindowModified());

  // Save without a file asks for a name.
  g.chosenFile = QString::fromStdString(g.levels("made.lev"));
  g.key(Qt::Key_S);
  ASSERT_EQ(g.requests.size(), 1u);
  EXPECT_EQ(g.requests[0].title, "Save Level to a File");
  EXPECT_EQ(g.requests[0].filters, QStringList{"Level Files v.2 (*.lev)"});
  // The suggested name is the level's name without its spaces. The answer made.lev overrides it,
  // as the title shows.
  EXPECT_EQ(g.requests[0].selected.toStdString(), g.levels("Madeinthewindow.lev"));
  EXPECT_TRUE(g.requests[0].save);
  // Qt keeps the [*] placeholder in the title text and draws an asterisk there while the window is
  // modified, so the modified state is checked separately.
  EXPECT_EQ(g.wnd->windowTitle(), "The Level Editor - Made in the window [made.lev][*]");
  EXPECT_FALSE(g.wnd->isWindowModified());

  lb::Sandbox game;
  fs::copy_file(g.programFolder.root / "Styles/Default.sty", fs::path(game.root) / "Styles/Default.sty");
  fs::copy_file(g.levels("made.lev"), fs::path(game.root) / "Levels/made.lev");
  ASSERT_TRUE(game.defaultStyle->open("Default.sty", 0));
  SetCl set;
  // A single level file opens as a set, and its level has number 1 in the calls below.
  ASSERT_TRUE(set.openSet("made.lev"));
  std::vector<ObjRecordSt> records;
  ASSERT_TRUE(set.readObjectRecords(1, records));
  const std::vector<BaseObjClass*> objects = g.objects();
  // The loop indexes both lists with i, so a difference in length must end the test here. Records
  // are expected in the editor's own order.
  ASSERT_EQ(records.size(), objects.size());
  for (size_t i = 0; i < records.size(); ++i) {
    // Hatches are saved as class 1 with a definition, position and data number, boxes as class 2
    // with a rectangle. The one box in this level is the metal one, so the other branch can expect
    // Metal.
    if (auto* so = dynamic_cast<StyleObjClass*>(objects[i])) {
      EXPECT_EQ(records[i].recordClass, 1);
      EXPECT_EQ(records[i].definition, so->definitionIndex);
      EXPECT_EQ((Point{records[i].x, records[i].y}), (Point{so->x, so->y}));
      EXPECT_EQ(records[i].data, so->dataNumber);
    } else {
      const ObjRect b = objects[i]->bounds();
      EXPECT_EQ(records[i].recordClass, 2);
      EXPECT_EQ(records[i].boxType, BoxObjClass::Metal);
      EXPECT_EQ((ObjRect{records[i].left, records[i].top, records[i].right, records[i].bottom}), b);
    }
  }
  LevelCl level;
  StyleCl levelStyle;
  auto play = std::make_unique<PlayingCl>();
  play->musicEnabled = false;
  ASSERT_TRUE(loadLevelForPlay(set, 1, level, levelStyle, *play));
  const LevelStatsCl& s = level.stats;
  EXPECT_EQ(s.name, l.name);
  EXPECT_EQ(s.author, "Tester");
  EXPECT_EQ(s.width, l.width);
  EXPECT_EQ(s.height, l.height);
  EXPECT_EQ(s.pibbetCount, 25);
  EXPECT_EQ(s.toSave, 10);
  EXPECT_EQ(s.releaseRate, 60);
  EXPECT_EQ(s.minutes, 3);
  EXPECT_EQ((Point{s.viewX, s.viewY}), (Point{l.startX, l.startY}));
  EXPECT_EQ(level.skillCounts[4], 7);
  ASSERT_TRUE(game.gfx.valid(level.terrainPage));
  const Page& loaded = *game.gfx.page(level.terrainPage);
  // The loop below walks the loaded page's size and reads both pages, so unequal sizes would take
  // it outside the editor's page.
  ASSERT_EQ(loaded.width, g.terrain().width);
  ASSERT_EQ(loaded.height, g.terrain().height);
  // Each differing pixel is counted, but just the first four are printed, which keeps a badly
  // wrong page from flooding the output.
  int diffs = 0;
  for (int y = 0; y < loaded.height; ++y)
    for (int x = 0; x < loaded.width; ++x)
      if (loaded.at(x, y) != g.terrain().at(x, y) && ++diffs < 5)
        ADD_FAILURE() << x << "," << y << " " << loaded.at(x, y) << " vs " << g.terrain().at(x, y);
  EXPECT_EQ(diffs, 0);
}

}  // namespace
