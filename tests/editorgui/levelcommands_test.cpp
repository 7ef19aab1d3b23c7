// The level commands through the window's accelerators: the property dialogs,
// Shift, Crop, Copy, Cut and Paste through the clipboard, Clear Sketches and
// the grid spacing, each change one step of undo that marks the title; and
// the Set menu from a saved level to the created set.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>
#include <functional>

#include "editor/app/commands.h"
#include "editor/document/levelops.h"
#include "editor/document/setlist.h"
#include "editor_gui.h"
#include "game/app/headless_play.h"
#include "game/data/level.h"
#include "tests/editor/v1_builder.h"

namespace {

using namespace edgui;

// Each test starts with a new editor, gives commands by key or menu action, fills in the dialogs
// they open, and compares the document before the command, after it, and after undo and redo.
// Dialogs are driven by a function that runs while they are open and must close them. Messages and
// level file requests are answered from g.answer and g.chosenFile, so those are set before the
// command that asks.
class LevelCommands : public ::testing::Test {
 protected:
  // Failing here skips the test body, which relies on a shown window and on the level view being
  // the one that gets the input.
  void SetUp() override {
    ASSERT_TRUE(g.started);
    ASSERT_TRUE(g.active);
    ASSERT_EQ(g.core().viewKind(), VIEW_LEVEL);
  }
  // Runs the command of an accelerator, driving the dialog it opens.
  void withDialog(Qt::Key k, Qt::KeyboardModifiers m, const std::function<void(QDialog&)>& drive) {
    // The key opens the dialog and drive works on it before control returns here. The settling
    // afterwards lets queued work finish, so the caller reads the final state.
    modal::whenShown<QDialog>(drive, [&] { g.key(k, m); });
    g.settle();
  }
  // Being static, it can be handed over as a drive function itself and be called from lambdas that
  // capture nothing.
  static void ok(QDialog& d) { modal::control<QPushButton>(d, 1)->click(); }
  // A piece of terrain painted through the graphics picker at level point p.
  void paint(Point p) {
    const int piece = g.graphic(false);
    ASSERT_GE(piece, 0);
    // The graphic stays the current tool after the click, so a later click on the level would
    // stamp again unless another command changes the tool.
    pick(Qt::Key_A, VIEW_GRAPHICS, piece);
    g.click(g.at(p));
    g.settle();
  }
  // Picks a sprite of the picker a command shows by clicking inside it.
  void pick(Qt::Key key, int setKind, int sprite) {
    g.key(key, Qt::ShiftModifier);
    g.settle();
    // The rectangle is in the coordinates of the picker's sheet and is clicked without g.at,
    // unlike the points in the level.
    const SpriteClass& s = g.style().setByKind(setKind)->sprites[static_cast<size_t>(sprite)];
    g.click(QPoint((s.left + s.right) / 2, (s.top + s.bottom) / 2));
    g.settle();
  }
  // The first non-empty terrain pixel in reading order, or (-1, -1).
  Point firstTerrain() {
    // Rows are scanned before columns, so the result is the leftmost pixel of the topmost filled
    // row and not the left edge of the content: pixels at (5, 3) and (2, 4) give (5, 3). That is
    // enough to measure a shift, since the whole picture moves alike.
    const Page& t = g.terrain();
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        if (t.pixels[static_cast<size_t>(y) * t.width + x]) return {x, y};
    return {-1, -1};
  }
  // Takes the object from the list at each call, so it follows undo and redo. The index is not
  // checked, so the object must exist.
  Point objectAt(size_t i) { return {g.objects()[i]->bounds().left, g.objects()[i]->bounds().top}; }
  EditorGui g;
};

TEST_F(LevelCommands, PropertyDialogsChangeTheLevelAndUndoRestoresIt) {
  // One row for each dialog: the keys that open it, the name it must have, how to fill it in, and
  // how to read the result. Values are compared as text so that numbers and strings fit one loop.
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* dialog;
    std::function<void(QDialog&)> drive;
    std::function<std::string()> value;
    std::string before, after;
  };
  LevelDocClass& l = g.level();
  // The texts go in with plain line feeds and must be stored with carriage return and line feed,
  // an empty line included: "One", a blank line and "Two" hold two such pairs.
  const Case cases[] = {
      {"music", Qt::Key_M, Qt::ControlModifier, "MUSICSEL", [](QDialog& d) { modal::setNumber(d, 10143, 12); },
       [&] { return std::to_string(l.music); }, "0", "12"},
      {"introduction", Qt::Key_I, Qt::AltModifier, "INTROTEXT",
       [](QDialog& d) { modal::control<QPlainTextEdit>(d, 10166)->setPlainText("Dig down\nthen right"); },
       [&] { return l.intro; }, "", "Dig down\r\nthen right"},
      {"hints", Qt::Key_H, Qt::AltModifier, "HINTTEXT",
       [](QDialog& d) { modal::control<QPlainTextEdit>(d, 10167)->setPlainText("One\n\nTwo"); },
       [&] { return l.hints; }, "", "One\r\n\r\nTwo"},
      {"tools", Qt::Key_T, Qt::ControlModifier, "TOOLSLEVEL", [](QDialog& d) { modal::setNumber(d, 10078, 9); },
       [&] { return std::to_string(l.skillCounts[1]); }, "0", "9"},
  };
  // The rows share one level and one history. Each row ends with its change redone, and the next
  // one looks at a different field, so the order does not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.value(), c.before);
    std::string shown;
    withDialog(c.key, c.mods, [&](QDialog& d) {
      // The name is noted while the dialog is open and compared after it has closed.
      shown = d.objectName().toStdString();
      c.drive(d);
      ok(d);
    });
    EXPECT_EQ(shown, c.dialog);
    EXPECT_EQ(c.value(), c.after);
    EXPECT_TRUE(g.wnd->isWindowModified());
    g.undo();
    EXPECT_EQ(c.value(), c.before);
    g.redo();
    EXPECT_EQ(c.value(), c.after);
    // Cancel changes nothing and adds no step.
    withDialog(c.key, c.mods, [&](QDialog& d) {
      // The dialog is filled with the value the level already has, so the value alone could not
      // reveal a step added by Cancel. The undo below does: with an extra step it would still show
      // the new value.
      c.drive(d);
      d.reject();
    });
    g.undo();
    EXPECT_EQ(c.value(), c.before) << "one step back is the state before OK";
    g.redo();
  }
}

TEST_F(LevelCommands, TheMusicDialogTestsAPieceAndStopsItWhenItCloses) {
  // The pointer is set when the host asks for its music output, and the host owns the object. Null
  // would mean that no output was made at startup.
  ASSERT_NE(g.music, nullptr);
  withDialog(Qt::Key_M, Qt::ControlModifier, [&](QDialog& d) {
    modal::setNumber(d, 10143, 1);
    modal::control<QPushButton>(d, 10074)->click();
    // The recorder writes each call's name followed by a space. This has to be checked inside the
    // dialog, because closing it stops the piece.
    EXPECT_EQ(g.music->calls, "open play ");
    EXPECT_EQ(g.core().music->playing, 1);
    d.reject();
  });
  EXPECT_EQ(g.core().music->playing, 0);
  // "open play stop " is 15 characters long. Comparing just that prefix allows further calls after
  // the stop.
  EXPECT_EQ(g.music->calls.substr(0, 15), "open play stop ");
  EXPECT_EQ(g.level().music, 0) << "Cancel keeps the level's music";
}

TEST_F(LevelCommands, ShiftMovesTerrainAndObjectsAndAutoCentreCentresThem) {
  const int hatch = g.definition(2);
  ASSERT_GE(hatch, 0);
  paint({100, 100});
  g.chooseObject(false, hatch);
  g.click(g.at({200, 80}));
  g.key(Qt::Key_T, Qt::ShiftModifier);
  ASSERT_EQ(g.objects().size(), 1u);
  // Both positions are copied before the shift, and the check below makes sure that there is a
  // real pixel to follow and not the (-1, -1) of an empty page.
  const Point terrain = firstTerrain(), object = objectAt(0);
  ASSERT_GE(terrain.x, 0);

  withDialog(Qt::Key_S, Qt::AltModifier, [](QDialog& d) {
    EXPECT_EQ(d.objectName(), "SHIFTLEVEL");
    // Shifting by given numbers has to be chosen first, because the dialog opens on auto centre,
    // as the bare OK further down shows. Negative numbers move up or left.
    modal::control<QRadioButton>(d, 10107)->setChecked(true);
    modal::setNumber(d, 10108, 30);
    modal::setNumber(d, 10109, -20);
    ok(d);
  });
  EXPECT_EQ(firstTerrain(), (Point{terrain.x + 30, terrain.y - 20}));
  EXPECT_EQ(objectAt(0), (Point{object.x + 30, object.y - 20}));
  // Terrain and objects return with a single undo, so the shift is one step for both.
  g.undo();
  EXPECT_EQ(firstTerrain(), terrain);
  EXPECT_EQ(objectAt(0), object);
  g.redo();
  EXPECT_EQ(objectAt(0), (Point{object.x + 30, object.y - 20}));

  // Auto centre: the content's box sits in the middle of the level.
  withDialog(Qt::Key_S, Qt::AltModifier, ok);
  const std::optional<ObjRect> box = contentBounds(g.level());
  ASSERT_TRUE(box);
  // The box includes its right and bottom pixels, so left + right + 1 is twice its centre. An odd
  // remainder allows a difference of 1: a box from 109 to 209 in a width of 320 gives 319.
  EXPECT_LE(std::abs((box->left + box->right + 1) - g.level().width), 1);
  EXPECT_LE(std::abs((box->top + box->bottom + 1) - g.level().height), 1);
  // Just the centring is taken back; the shift by (30, -20) redone before it stays.
  g.undo();
  EXPECT_EQ(objectAt(0), (Point{object.x + 30, object.y - 20}));
}

TEST_F(LevelCommands, CropCutsTheLevelToItsContentAndUndoGivesTheSizeBack) {
  const int width = g.level().width, height = g.level().height;
  // An empty level: nothing to crop, no step.
  g.key(Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(g.level().width, width);
  EXPECT_FALSE(g.wnd->isWindowModified());

  // The piece lies beyond x 320, so it cannot keep its place in the cropped level and the crop has
  // to move it.
  paint({500, 120});
  const Point terrain = firstTerrain();
  g.key(Qt::Key_C, Qt::AltModifier);
  g.settle();
  // The content is one painted piece, yet the level keeps 320 by 200, so the crop stops at a least
  // size and does not shrink to the piece.
  EXPECT_EQ(g.level().width, 320);
  EXPECT_EQ(g.level().height, 200);
  const Point cropped = firstTerrain();
  EXPECT_LT(cropped.x, terrain.x);
  // The terrain page is resized along with the level's fields, so undo has to restore the page's
  // size and pixels as well as the two numbers.
  EXPECT_EQ(g.terrain().width, 320);
  g.undo();
  EXPECT_EQ(g.level().width, width);
  EXPECT_EQ(g.level().height, height);
  EXPECT_EQ(firstTerrain(), terrain);
  g.redo();
  EXPECT_EQ(firstTerrain(), cropped);
}

TEST_F(LevelCommands, CopyCutAndPasteGoThroughTheClipboard) {
  paint({100, 100});
  const Page painted = g.terrain();
  // Copy: a box dragged from right to left; the clipboard holds its pixels.
  g.key(Qt::Key_C);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_BOX);
  g.drag({g.at({160, 160}), g.at({120, 120}), g.at({60, 60})});
  const QImage copied = QGuiApplication::clipboard()->image();
  // Both corners belong to the box, whichever way it is dragged: 160 - 60 + 1 = 101 pixels each
  // way.
  EXPECT_EQ(copied.size(), QSize(101, 101));
  EXPECT_EQ(g.terrain().pixels, painted.pixels);

  // Cut: the box is emptied, one step of undo.
  g.key(Qt::Key_X);
  g.drag({g.at({60, 60}), g.at({160, 160})});
  // An empty page is expected, so the dragged box must cover the whole piece painted at (100,
  // 100).
  EXPECT_EQ(firstTerrain(), (Point{-1, -1}));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(101, 101));
  g.undo();
  EXPECT_EQ(g.terrain().pixels, painted.pixels);
  // The cut is redone so that the terrain is empty before the paste; the first pixel found
  // afterwards then belongs to the pasted picture.
  g.redo();

  // Paste: the clipboard picture is stamped where the mouse clicks.
  g.key(Qt::Key_V);
  EXPECT_EQ(g.core().currentToolKind(), TOOL_PASTE);
  g.click(g.at({400, 100}));
  g.settle();
  const Point pasted = firstTerrain();
  // The bound leaves open which point of the picture lands on the click: one 101 pixels wide that
  // ended at x 400 would still start at 300.
  EXPECT_GT(pasted.x, 300);
  g.undo();
  EXPECT_EQ(firstTerrain(), (Point{-1, -1}));
  g.redo();
  EXPECT_EQ(firstTerrain(), pasted);

  // An empty clipboard: a message, no tool.
  g.key(Qt::Key_L, Qt::ShiftModifier);
  QGuiApplication::clipboard()->clear();
  g.key(Qt::Key_V);
  EXPECT_EQ(g.messages.back(), (Message{"Cannot paste from", "the Windows Clipboard."}));
}

TEST_F(LevelCommands, ClearSketchesAsksThenEmptiesTheSketchLayer) {
  pick(Qt::Key_S, VIEW_SKETCHES, 0);
  g.drag({g.at({300, 50}), g.at({340, 60})});
  const Page sketched = g.sketch();
  // Looks at the live sketch page at each call, so the same check serves before and after the
  // command.
  auto empty = [&] { return std::all_of(g.sketch().pixels.begin(), g.sketch().pixels.end(), [](uint16_t p) { return p == 0; }); };
  ASSERT_FALSE(empty());
  // The answer is read when the question comes up, so it must be set before the key. Cancel has to
  // leave the strokes alone.
  g.answer = MessageAnswer::Cancel;
  g.key(Qt::Key_C, Qt::ShiftModifier);
  EXPECT_EQ(g.messages.back(), (Message{"Are you sure you want to", "clear all sketches?"}));
  EXPECT_FALSE(empty());
  g.answer = MessageAnswer::Ok;
  g.key(Qt::Key_C, Qt::ShiftModifier);
  EXPECT_TRUE(empty());
  g.undo();
  EXPECT_EQ(g.sketch().pixels, sketched.pixels);
}

TEST_F(LevelCommands, GridSpacingAboutAndTheStyleOfANewLevel) {
  withDialog(Qt::Key_G, Qt::ShiftModifier, [](QDialog& d) {
    EXPECT_EQ(d.objectName(), "GRIDSIZE");
    modal::control<QCheckBox>(d, 10163)->setChecked(false);
    // Width and height get different values, so a mix-up of the two would show in the settings
    // below.
    modal::setNumber(d, 10159, 6);
    modal::setNumber(d, 10161, 12);
    ok(d);
  });
  EXPECT_EQ(g.core().env.vars.gridWidth, 6);
  EXPECT_EQ(g.core().env.vars.gridHeight, 12);
  EXPECT_FALSE(g.wnd->isWindowModified()) << "the grid is a setting, not part of the level";

  std::string about;
  modal::whenShown<QDialog>(
      [&](QDialog& d) {
        about = d.objectName().toStdString();
        d.accept();
      },
      [&] { g.wnd->commandAction(CMD_ABOUT)->trigger(); });
  EXPECT_EQ(about, "ABOUTBOX");

  // New Level shows the chosen style's names once it has loaded.
  g.chosenFile = QString::fromStdString((g.programFolder.root / "Styles" / "orig-dirt.sty").string());
  std::string styleName;
  modal::whenShown<QDialog>(
      [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "STYLEAUTHOR");
        styleName = modal::control<QLabel>(d, 10125)->text().toStdString();
        ok(d);
      },
      [&] { g.key(Qt::Key_N); });
  EXPECT_EQ(styleName, g.style().styleName);
  EXPECT_FALSE(styleName.empty());
}

TEST_F(LevelCommands, TheSetMenuListsSavedLevelsAndCreatesTheSet) {
  auto trigger = [&](int id) {
    g.wnd->commandAction(id)->trigger();
    g.settle();
  };
  SetListClass& list = *g.core().setList;
  // A set lists levels by file, so a level that was never saved is refused with a message and the
  // list stays empty.
  trigger(CMD_ADD_CURRENT_LEVEL);
  EXPECT_EQ(g.messages.back(), (Message{"Cannot add current level.", "You must save it first."}));
  EXPECT_EQ(list.count(), 0);

  paint({100, 150});
  g.chosenFile = QString::fromStdString(g.levels("one.lev"));
  g.key(Qt::Key_S);
  ASSERT_EQ(g.level().hasFile, 1);
  trigger(CMD_ADD_CURRENT_LEVEL);
  ASSERT_EQ(list.count(), 1);
  // Nodes are counted from 1, unlike the rows of the manager's list, which start at 0.
  EXPECT_EQ(list.nodeAt(1)->fileName, g.levels("one.lev"));

  const fs::path lst = g.programFolder.root / "Sets" / "mine.lst";
  // The set commands open a file dialog of their own, which is answered here directly;
  // g.chosenFile plays no part.
  modal::answerFileDialog({QString::fromStdString(lst.string())}, [&] { trigger(CMD_SET_SAVE_AS); });
  ASSERT_TRUE(fs::exists(lst));
  g.answer = MessageAnswer::Ok;
  trigger(CMD_SET_NEW);
  EXPECT_EQ(g.messages.back(), (Message{"Are you sure you want to", "start a new set?"}));
  // The list must be empty before the file is opened, or the single entry found afterwards could
  // be the old one.
  EXPECT_EQ(list.count(), 0);
  modal::answerFileDialog({QString::fromStdString(lst.string())}, [&] { trigger(CMD_SET_OPEN); });
  ASSERT_EQ(list.count(), 1);

  // The manager's Load replaces a level with changes by the listed one,
  // with a history of its own, once the user lets the changes go.
  g.chosenFile = QString::fromStdString(g.levels("two.lev"));
  // Saving under a second name gives the current level another path than the listed one, so the
  // path tells below which of the two is open.
  g.key(Qt::Key_A);
  paint({300, 150});
  ASSERT_TRUE(g.wnd->isWindowModified());
  const Message ask{"The level has changes that are", "not saved. Discard them?"};
  int rows = -1;
  auto loadFirst = [&] {
    modal::whenShown<QDialog>(
        [&](QDialog& d) {
          EXPECT_EQ(d.objectName(), "EDITSET");
          auto* lines = modal::control<QListWidget>(d, 10044);
          rows = lines->count();
          // The row is selected before the button is pressed, since Load works on the selected
          // line. A refused load can leave the manager open, so it is closed if still visible;
          // otherwise the command would not return.
          lines->setCurrentRow(0);
          modal::control<QPushButton>(d, 10151)->click();
          if (d.isVisible()) d.reject();
        },
        [&] { g.key(Qt::Key_E); });
  };
  g.answer = MessageAnswer::Cancel;
  loadFirst();
  EXPECT_EQ(g.messages.back(), ask);
  EXPECT_EQ(g.level().path, g.levels("two.lev"));
  EXPECT_TRUE(g.wnd->isWindowModified());
  g.answer = MessageAnswer::Ok;
  loadFirst();
  EXPECT_EQ(g.messages.back(), ask);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(g.level().path, g.levels("one.lev"));
  EXPECT_FALSE(g.wnd->isWindowModified());
  // Steps belonging to two.lev must not be applied to the level just loaded, so there is nothing
  // to undo.
  EXPECT_FALSE(g.wnd->commandAction(CMD_UNDO)->isEnabled());

  // Create copies the listed levels into one set file beside the list.
  trigger(CMD_SET_CREATE);
  // The set takes its folder and name from the list: mine.lst gives mine.set.
  EXPECT_TRUE(fs::exists(g.programFolder.root / "Sets" / "mine.set"));
  EXPECT_FALSE(g.wnd->isWindowModified()) << "the set commands leave the level alone";

  std::string title;
  // No file is given in answer, so just the dialog's title is looked at and no style is generated.
  modal::answerFileDialog({}, [&] { trigger(CMD_GENERATE_STYLE); },
                          [&](QFileDialog& f) { title = f.windowTitle().toStdString(); });
  EXPECT_EQ(title, "Generate Style File (*.stt -> *.sty)");
}

TEST_F(LevelCommands, OpenReadsAVersionOneLevelWhichSavesAndPlaysInTheGame) {
  v1test::V1Level old;
  // An entrance (data number 1: the first to open) and a constant object
  // over a strip of ground.
  old.objects = {v1test::placeRecord(1, 100, 50, {1, 0}), v1test::placeRecord(2, 300, 100, {0, 0})};
  // One column record for each x from 60 to 399, 340 in total.
  for (int x = 60; x < 400; ++x) old.columns.push_back({x, v1test::runColumn(150, {{20, 5}})});
  const fs::path file = g.programFolder.root / "Levels" / "homemade.003";
  // The program folder starts with Styles alone, so the folder is made before the file is written
  // into it. The name has to match the homemade.* filter checked below.
  fs::create_directories(file.parent_path());
  zabtest::writeFile(file.string(), old.bytes());
  g.chosenFile = QString::fromStdString(file.string());
  g.key(Qt::Key_O);
  ASSERT_EQ(g.requests.back().filters.value(1), "Level Files v.1 (homemade.*)");
  // Problems with opening would arrive as messages. The text after the check is evaluated just
  // when it fails, so back() is not called on an empty list.
  ASSERT_TRUE(g.messages.empty()) << g.messages.back().line1 << " / " << g.messages.back().line2;
  // The name and the count of 50 are not set in this test; they come from the builder's own values
  // and pass through the file.
  EXPECT_EQ(g.level().name, "Old Times");
  EXPECT_EQ(g.level().pibbetCount, 50);
  EXPECT_NE(firstTerrain(), (Point{-1, -1}));
  EXPECT_FALSE(g.wnd->isWindowModified());

  // Saved as a current level, it plays in the game.
  g.chosenFile = QString::fromStdString(g.levels("imported.lev"));
  g.key(Qt::Key_A);
  ASSERT_TRUE(fs::exists(g.levels("imported.lev")));
  HeadlessPlay game;
  std::string error;
  ASSERT_TRUE(game.load(g.levels("imported.lev"), 1, error)) << error;
  EXPECT_EQ(game.level().stats.name, "Old Times");
  // Reaching 600 ticks shows that the run did not end early, and a release shows that the entrance
  // still works after the import and the save.
  game.run(600);
  EXPECT_EQ(game.ticks(), 600);
  EXPECT_GT(game.report().released, 0);
}

}  // namespace
