// The set manager, set creation with its progress dialog, and the Set menu's
// commands, run as the menu runs them.
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <dirent.h>

#include <filesystem>

#include "dialog_support.h"
#include "editor/compilers/setcreation.h"
#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/dialogs/cwm_editsetdlg.h"
#include "editor/dialogs/cwm_filedialogs.h"
#include "editor/dialogs/cwm_setcommands.h"
#include "editor/dialogs/cwm_waitcreatedlg.h"
#include "format/leveldir.h"
#include "game/app/headless_play.h"
#include "game/data/level.h"
#include "tests/data/level_builder.h"

using namespace dlgtest;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

namespace {

using modal::answerFileDialog;

// Fixture for the set manager and the Set menu. The tests build real level files through the
// document in w, put them in w.list, then drive the dialog or call the command and check the list,
// the document and the recorded messages. saveLevel leaves its level open in the document while
// addLevels clears it again, and several tests depend on that difference.
class SetWorld : public ::testing::Test {
 protected:
  // A level saved by the document: ground of a colour, so the map shows it.
  std::string saveLevel(const std::string& name, uint16_t colour) {
    LevelDocClass& l = w.level;
    l.resetToNew();
    l.name = name;
    // The ground covers only rows 150 to 199 across the full width, so a scaled-down map has both
    // coloured and empty areas to sample.
    Rect ground{0, 150, 960, 200};
    fillPage(*w.gfx.page(l.terrainPage), &ground, colour);
    std::string path = w.levels(name + ".lev");
    // The last argument, the path length minus 4, is the index of the dot in ".lev". A failed save
    // is reported here but the path is still returned.
    EXPECT_TRUE(l.saveLevel(path, nameOffsetOf(path), static_cast<int>(path.size()) - 4)) << w.env.vars.messageLine2;
    return path;
  }
  // Colours restart at 0x1111 on each call and rise by 0x2222, so three names get 0x1111, 0x3333
  // and 0x5555. The ASSERT returns from this helper only; the calling test goes on.
  void addLevels(std::initializer_list<const char*> names) {
    uint16_t colour = 0x1111;
    for (const char* n : names) {
      ASSERT_TRUE(w.list.addLevelFile(saveLevel(n, colour)));
      colour += 0x2222;
    }
    // saveLevel leaves the last level open in the document. Without this reset the Load test would
    // find "Two" open already, and its first Load would do nothing.
    w.level.resetToNew();
  }
  // Reads the visible texts from the widget and not from w.list, so the tests also check that the
  // dialog refreshes its lines after a change.
  QStringList lines(QDialog& d) {
    QStringList l;
    auto* list = control<QListWidget>(d, 10044);
    for (int i = 0; i < list->count(); ++i) l << list->item(i)->text();
    return l;
  }
  int row(QDialog& d) { return control<QListWidget>(d, 10044)->currentRow(); }
  // Runs drive on the manager while it is shown. Each drive has to leave the dialog closed, by
  // reject, Done or a successful Load, because the checks after manage expect the run to be over.
  void manage(const std::function<void(Cwm_EditSetDlg&)>& drive) {
    whenShown<Cwm_EditSetDlg>(drive, [&] { runSetManagerDialog(nullptr, w.env, w.host); });
  }
  // Counts the pages the graphics layer reports as not valid, starting at page 1 and leaving page
  // 0 out. Comparing the count before, during and after a dialog shows whether it returns its
  // preview page.
  int freePages() {
    int n = 0;
    for (int i = 1; i < GraphicsLayer::kPageCount; ++i) n += !w.gfx.valid(i);
    return n;
  }

  DialogWorld w;
};

// ---- the set manager ----------------------------------------------------------------------

TEST_F(SetWorld, TheManagerListsTheLevelsAndPreviewsTheFirst) {
  addLevels({"Alpha", "Beta", "Gamma"});
  w.list.setName = "My Set";
  // Taken after addLevels, so pages the document uses are already in the count and only the
  // dialog's own page can change it.
  const int pagesBefore = freePages();
  manage([&](Cwm_EditSetDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Manage Current Set");
    EXPECT_EQ(lines(d), (QStringList{"1: Alpha", "2: Beta", "3: Gamma"}));
    EXPECT_EQ(row(d), 0);
    EXPECT_EQ(d.previewFile(), w.levels("Alpha.lev"));
    // The map is one fifth of the level's size: the ground's right edge 960 / 5 = 192 and its
    // bottom edge 200 / 5 = 40.
    EXPECT_EQ(d.previewWidth(), 192);
    EXPECT_EQ(d.previewHeight(), 40);
    auto* preview = control<Cwm_PagePreview>(d, 10152);
    ASSERT_TRUE(preview->hasPicture());
    // Map row 35 stands for level row 175, inside the ground at 150 to 199, so it has Alpha's
    // colour. Row 5 stands for level row 25, above the ground, and stays 0.
    EXPECT_EQ(preview->picture().at(10, 35), 0x1111);
    EXPECT_EQ(preview->picture().at(10, 5), 0);
    control<QListWidget>(d, 10044)->setCurrentRow(2);
    EXPECT_EQ(d.previewFile(), w.levels("Gamma.lev"));
    // The preview pointer fetched earlier still serves after the change of row. Gamma is the third
    // level, so its colour is 0x1111 + 2 * 0x2222 = 0x5555.
    EXPECT_EQ(preview->picture().at(10, 35), 0x5555);
    EXPECT_EQ(control<QLineEdit>(d, 10172)->text(), "My Set");
    EXPECT_EQ(freePages(), pagesBefore - 1) << "one page holds the map";
    d.reject();
  });
  EXPECT_EQ(freePages(), pagesBefore) << "closing frees the preview";
  EXPECT_EQ(w.ui.messageCount, 0);
}

TEST_F(SetWorld, MovesAndDeletesKeepASensibleSelection) {
  // select and selected are rows counted from 0, while the numbers in the lines count from 1. A
  // moved level keeps the selection. After a delete the row number stays, so deleting row 1
  // selects C, unless it was the last row: deleting row 2 of three falls back to row 1.
  const struct {
    const char* what;
    int select;
    int button;
    QStringList lines;
    int selected;
  } cases[] = {
      {"move up", 1, 10038, {"1: B", "2: A", "3: C"}, 0},
      {"move up the first", 0, 10038, {"1: A", "2: B", "3: C"}, 0},
      {"move down", 0, 10039, {"1: B", "2: A", "3: C"}, 1},
      {"move down the last", 2, 10039, {"1: A", "2: B", "3: C"}, 2},
      {"delete the middle", 1, 10040, {"1: A", "2: C"}, 1},
      {"delete the last of three", 2, 10040, {"1: A", "2: B"}, 1},
      {"delete without a selection", -1, 10040, {"1: A", "2: B", "3: C"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The buttons change w.list itself and not a copy, so each case has to start from a fresh A,
    // B, C.
    w.list.resetList();
    addLevels({"A", "B", "C"});
    manage([&](Cwm_EditSetDlg& d) {
      // Row -1 clears the selection in a QListWidget, which is how the last case gets Delete
      // clicked with nothing selected.
      control<QListWidget>(d, 10044)->setCurrentRow(c.select);
      control<QPushButton>(d, c.button)->click();
      EXPECT_EQ(lines(d), c.lines);
      EXPECT_EQ(row(d), c.selected);
      d.reject();
    });
  }
  // The list itself changed.
  EXPECT_EQ(w.list.count(), 3);
  // Deleting the only level must also drop its preview: the page becomes -1, the file name
  // "Untitled" and the picture goes away.
  w.list.resetList();
  addLevels({"Only"});
  manage([&](Cwm_EditSetDlg& d) {
    control<QPushButton>(d, 10040)->click();
    EXPECT_TRUE(lines(d).isEmpty());
    EXPECT_EQ(row(d), -1);
    EXPECT_EQ(d.previewPage(), -1);
    EXPECT_EQ(d.previewFile(), "Untitled");
    EXPECT_FALSE(control<Cwm_PagePreview>(d, 10152)->hasPicture());
    d.reject();
  });
  EXPECT_EQ(w.list.count(), 0);
}

TEST_F(SetWorld, PreviewsOfLevelsWithoutAGoodMap) {
  addLevels({"Good"});
  // Map section of another version, no map section, a broken map, no file.
  lb::LevelRecipe other;
  other.name = "Version 2 map";
  other.versions[5] = 2;
  zabtest::writeFile(w.levels("v2.lev"), lb::buildLevel(other));
  // A level file starts with the offset of its section directory, which holds one 4-byte offset
  // per section. Zeroing the LEV_MAP entry makes the map count as absent while the rest of the
  // file stays as it was.
  Bytes none = zabtest::readFile(w.levels("Good.lev"));
  uint32_t dir = loadU32(none.data());
  std::fill_n(none.begin() + dir + 4 * LEV_MAP, 4, 0);
  zabtest::writeFile(w.levels("nomap.lev"), none);
  Bytes broken = zabtest::readFile(w.levels("Good.lev"));
  // Two steps lead to the map: the first 4 bytes give the directory, and its LEV_MAP entry gives
  // the section's offset.
  uint32_t map = loadU32(broken.data() + loadU32(broken.data()) + 4 * LEV_MAP);
  // XOR with a value other than zero changes each of the eight bytes whatever it held before, so
  // the damage does not depend on the level's content.
  for (int i = 0; i < 8; ++i) broken[map + 1 + 15 + i] ^= 0x5A;
  zabtest::writeFile(w.levels("broken.lev"), broken);
  // "gone.lev" is never written, yet addLevelFile accepts it. The missing file shows up as the
  // fifth line's text and as an error when its row is selected.
  for (const char* f : {"v2.lev", "nomap.lev", "broken.lev", "gone.lev"}) ASSERT_TRUE(w.list.addLevelFile(w.levels(f)));
  const struct {
    int row;
    const char* line2;  // null: no message
  } cases[] = {{1, nullptr}, {2, nullptr}, {3, "load map inside of file!"}, {4, "open selected file!"}};
  manage([&](Cwm_EditSetDlg& d) {
    EXPECT_EQ(lines(d).last(), "5: Invalid Filename!");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.row);
      // Going back to the good level first puts a picture on show, so the bad row has to remove
      // one. Clearing messageCount afterwards keeps the previous case's message out of this count.
      control<QListWidget>(d, 10044)->setCurrentRow(0);
      ASSERT_TRUE(control<Cwm_PagePreview>(d, 10152)->hasPicture());
      w.ui.messageCount = 0;
      control<QListWidget>(d, 10044)->setCurrentRow(c.row);
      EXPECT_FALSE(control<Cwm_PagePreview>(d, 10152)->hasPicture());
      EXPECT_EQ(d.previewPage(), -1);
      EXPECT_EQ(d.previewFile(), "Untitled");
      // A map of another version or a missing map is a normal state and stays silent. Only a
      // damaged map or a file that cannot be opened brings up a message, and exactly one.
      EXPECT_EQ(w.ui.messageCount, c.line2 ? 1 : 0);
      if (c.line2) {
        EXPECT_EQ(w.ui.lastLine1, "Big Fat Error! Cannot");
        EXPECT_EQ(w.ui.lastLine2, c.line2);
      }
    }
    d.reject();
  });
}

TEST_F(SetWorld, AddAppendsTheChosenFiles) {
  addLevels({"First"});
  std::string two = saveLevel("Two", 0x0F0F), three = saveLevel("Three", 0x0F0F);
  // saveLevel left "Three" open in the document; the reset keeps it from being the current level
  // while the manager runs.
  w.level.resetToNew();
  manage([&](Cwm_EditSetDlg& d) {
    // Starting without a selection shows that Add selects a row itself: the first one, not one of
    // the lines just appended.
    control<QListWidget>(d, 10044)->setCurrentRow(-1);
    answerFileDialog(
        {QString::fromStdString(two), QString::fromStdString(three)},
        [&] { control<QPushButton>(d, 10150)->click(); },
        [&](QFileDialog& f) {
          EXPECT_EQ(f.windowTitle(), "Select Level File");
          EXPECT_EQ(f.fileMode(), QFileDialog::ExistingFiles);
          EXPECT_EQ(f.nameFilters(), QStringList{"Level Files v.2 (*.lev)"});
          EXPECT_EQ(f.directory().absolutePath() + "/", QString::fromStdString(w.env.vars.levelsFolder));
        });
    EXPECT_EQ(lines(d), (QStringList{"1: First", "2: Two", "3: Three"}));
    EXPECT_EQ(row(d), 0);
    // Cancel adds nothing.
    answerFileDialog({}, [&] { control<QPushButton>(d, 10150)->click(); });
    EXPECT_EQ(lines(d).size(), 3);
    d.reject();
  });
  EXPECT_EQ(w.list.count(), 3);
}

TEST_F(SetWorld, LoadOpensTheLevelAndClosesTheManager) {
  addLevels({"One", "Two"});
  bool closed = false;
  // Visibility is noted inside the callback, while the dialog reference can still be used. A
  // successful Load closes the manager, so this callback needs no reject.
  manage([&](Cwm_EditSetDlg& d) {
    control<QListWidget>(d, 10044)->setCurrentRow(1);
    control<QPushButton>(d, 10151)->click();
    closed = !d.isVisible();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(w.level.name, "Two");
  EXPECT_EQ(w.level.path, w.levels("Two.lev"));
  EXPECT_EQ(w.level.hasFile, 1);
  // The order matters: the host hears that the document was replaced before it is asked for the
  // new title.
  EXPECT_EQ(w.host.calls, (Lines{"replaced", "title"}));

  // The level that is open already: nothing happens. A double click loads.
  w.host.calls.clear();
  manage([&](Cwm_EditSetDlg& d) {
    auto* list = control<QListWidget>(d, 10044);
    list->setCurrentRow(1);
    control<QPushButton>(d, 10151)->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(w.host.calls.empty());
    list->setCurrentRow(0);
    // The signal is emitted directly in place of a mouse double click. It loads "One" and ends the
    // run, as the Load button would.
    emit list->itemDoubleClicked(list->item(0));
  });
  EXPECT_EQ(w.level.name, "One");

  // A level that does not open: the message, and the manager stays.
  fs::remove(w.levels("Two.lev"));
  w.host.calls.clear();
  manage([&](Cwm_EditSetDlg& d) {
    control<QListWidget>(d, 10044)->setCurrentRow(1);
    control<QPushButton>(d, 10151)->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(w.ui.lastLine1, "Cannot Load Level");
    EXPECT_EQ(w.ui.lastLine2, "Unable to open file");
    d.reject();
  });
  // The failed load has already given up the document that was open: hasFile drops to 0, and the
  // host is told "replaced" but gets no "title" call.
  EXPECT_EQ(w.level.hasFile, 0);
  EXPECT_EQ(w.host.calls, Lines{"replaced"});
}

TEST_F(SetWorld, TheSetNameIsStoredByDone) {
  addLevels({"One"});
  w.list.setName = "Old";
  // The rejected pass has to come first, since it expects "Old" to survive and the Done pass
  // overwrites that name.
  for (bool done : {false, true}) {
    manage([&](Cwm_EditSetDlg& d) {
      auto* name = control<QLineEdit>(d, 10172);
      EXPECT_EQ(name->maxLength(), 40);
      name->setText(QString::fromUtf8("Caf\u00e9 Set"));
      done ? control<QPushButton>(d, 1)->click() : d.reject();
    });
    // The field holds Unicode but the set stores one byte per character, so the accented letter
    // becomes the single byte E9.
    EXPECT_EQ(w.list.setName, done ? "Caf\xE9 Set" : "Old");
  }
}

// ---- set creation -------------------------------------------------------------------------

class CreateSet : public ::testing::Test {
 protected:
  // Writes a style and five level files, then saves the list as "five.lst". The saved list is
  // needed because creation takes the name of its output, "five.set", from it.
  void SetUp() override {
    zabtest::writeFile(w.styles("Test.sty"), lb::buildStyle(lb::testStyle()));
    for (int i = 0; i < 5; ++i) {
      std::string p = w.levels("level" + std::to_string(i) + ".lev");
      zabtest::writeFile(p, lb::paddedLevel("Level " + std::to_string(i), 1000 + 100 * i));
      ASSERT_TRUE(w.list.addLevelFile(p));
    }
    w.list.setName = "Five Levels";
    ASSERT_TRUE(w.list.saveList(w.sets("five.lst"), 0, 0));
  }
  // Counts files in the Sets folder with ".tmp" in their name. The tests expect 0 after success,
  // Cancel and failure alike.
  int tempFiles() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(w.env.vars.setsFolder))
      n += e.path().filename().string().find(".tmp") != std::string::npos;
    return n;
  }
  // Runs the Create dialog; drive sees it after every copied level.
  bool create(const std::function<void(Cwm_WaitCreateDlg&, int copied, int total)>& drive = {}) {
    Cwm_WaitCreateDlg dialog(w.env, nullptr);
    // Connected before the dialog runs so that the first copied level is not missed. The dialog is
    // also the context object, which ends the connection with it.
    QObject::connect(&dialog, &Cwm_WaitCreateDlg::levelCopied, &dialog, [&](int copied, int total) {
      if (drive) drive(dialog, copied, total);
    });
    runModal(dialog);
    // The result comes from the creation's own state, so a dialog that closed after Cancel or an
    // error counts as false.
    return dialog.creation().state() == SetCreation::State::Complete;
  }
  DialogWorld w;
};

TEST_F(CreateSet, CopiesOneLevelAStepAndTheGamePlaysTheSet) {
  std::vector<std::pair<int, int>> steps;
  int ticksBetweenSteps = 0, ticks = 0;
  QTimer ticker;
  // A zero interval timer fires whenever the event loop gets a turn. If all five levels were
  // copied in one go, ticks would stand still between the steps.
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  int lastTicks = -1;
  ASSERT_TRUE(create([&](Cwm_WaitCreateDlg& d, int copied, int total) {
    EXPECT_EQ(d.windowTitle(), "Creating Set");
    auto* bar = control<QProgressBar>(d, 10154);
    EXPECT_EQ(bar->maximum(), total);
    EXPECT_EQ(bar->value(), copied);
    // lastTicks is -1 until the first step, which has no step before it to compare with.
    if (lastTicks >= 0 && ticks > lastTicks) ++ticksBetweenSteps;
    lastTicks = ticks;
    steps.push_back({copied, total});
  }));
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
  EXPECT_GT(ticksBetweenSteps, 0) << "the event loop turns between levels";
  EXPECT_EQ(tempFiles(), 0);
  EXPECT_EQ(w.ui.messageCount, 0);

  for (int i = 1; i <= 5; ++i) {
    HeadlessPlay game;
    std::string error;
    ASSERT_TRUE(game.load(w.sets("five.set"), i, error, w.env.vars.stylesFolder)) << error;
    // The game counts the levels of a set from 1 while the fixture names them from 0, so level 1
    // must be "Level 0".
    EXPECT_EQ(game.level().stats.name, "Level " + std::to_string(i - 1));
    game.run(60);
    EXPECT_EQ(game.ticks(), 60);
  }
}

TEST_F(CreateSet, CancelHalfWayKeepsTheOldSet) {
  ASSERT_TRUE(create());
  const Bytes old = zabtest::readFile(w.sets("five.set"));
  // A list that would make another set under the same name.
  w.list.removeAt(1);
  ASSERT_TRUE(w.list.saveList(w.sets("five.lst"), 0, 0));
  int seen = 0;
  EXPECT_FALSE(create([&](Cwm_WaitCreateDlg& d, int copied, int) {
    seen = copied;
    // The click comes from inside the levelCopied signal, after the second of four levels. Had
    // copying gone on, seen would have risen to 3.
    if (copied == 2) control<QPushButton>(d, 2)->click();
  }));
  EXPECT_EQ(seen, 2) << "no level is copied after Cancel";
  EXPECT_EQ(zabtest::readFile(w.sets("five.set")), old);
  EXPECT_EQ(tempFiles(), 0);
}

TEST_F(CreateSet, AMissingLevelStopsTheRunAndKeepsTheOldSet) {
  ASSERT_TRUE(create());
  const Bytes old = zabtest::readFile(w.sets("five.set"));
  // "level2.lev" is the third entry, so two levels are copied before the run fails and seen ends
  // at 2.
  fs::remove(w.levels("level2.lev"));
  int seen = 0;
  EXPECT_FALSE(create([&](Cwm_WaitCreateDlg&, int copied, int) { seen = copied; }));
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(w.ui.lastLine1, "Error Saving File.");
  EXPECT_NE(w.ui.lastLine2.find("Possible missing level file"), std::string::npos) << w.ui.lastLine2;
  EXPECT_EQ(zabtest::readFile(w.sets("five.set")), old);
  EXPECT_EQ(tempFiles(), 0);
}

TEST_F(CreateSet, NothingToCreate) {
  // A list never saved: the dialog closes at once, nothing is written.
  w.list.hasFile = 0;
  EXPECT_FALSE(create());
  EXPECT_FALSE(fs::exists(w.sets("five.set")));
  EXPECT_EQ(w.ui.lastLine1, "Cannot save set.");
  // An empty list: only the message, no dialog.
  w.list.resetList();
  w.ui.messageCount = 0;
  bool dialog = false;
  // If the command opened a modal dialog, its event loop would run this timer and find an active
  // window.
  QTimer::singleShot(0, [&] { dialog = QApplication::activeModalWidget() != nullptr; });
  EXPECT_FALSE(createSetCommand(nullptr, w.env));
  // With no dialog the timer is still pending when the command returns. Waiting lets it fire while
  // the local flag it writes to still exists.
  QTest::qWait(5);
  EXPECT_FALSE(dialog);
  EXPECT_EQ(w.ui.messageCount, 1);
  EXPECT_EQ(w.ui.lastLine1, "Cannot save set.");
  EXPECT_EQ(w.ui.lastLine2, "No levels in current set.");
}

// ---- the Set menu ------------------------------------------------------------------------

TEST_F(SetWorld, NewAsksFirst) {
  addLevels({"One"});
  // Cancel goes first, since Ok empties the list that Cancel must leave alone.
  for (MessageAnswer a : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
    w.ui.answer = a;
    setNewCommand(w.env);
    EXPECT_EQ(w.ui.lastLine1, "Are you sure you want to");
    EXPECT_EQ(w.ui.lastLine2, "start a new set?");
    EXPECT_EQ(w.list.count(), a == MessageAnswer::Ok ? 0 : 1);
  }
}

TEST_F(SetWorld, SaveAsOpenAndSave) {
  addLevels({"One", "Two"});
  w.list.setName = "Saved";
  // Save without a file asks for one, suggesting Untitled.lst in Sets.
  answerFileDialog(
      {QString::fromStdString(w.sets("mine.lst"))}, [&] { EXPECT_TRUE(setSaveCommand(nullptr, w.env)); },
      [&](QFileDialog& f) {
        EXPECT_EQ(f.windowTitle(), "Save Set List to a File");
        EXPECT_EQ(f.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(f.nameFilters(), QStringList{"Set List Files v.2 (*.lst)"});
        EXPECT_EQ(f.defaultSuffix(), "lst");
        EXPECT_EQ(f.selectedFiles().value(0), QString::fromStdString(w.sets("Untitled.lst")));
      });
  EXPECT_TRUE(fs::exists(w.sets("mine.lst")));
  EXPECT_EQ(w.list.filePath, w.sets("mine.lst"));
  EXPECT_EQ(w.list.hasFile, 1);
  // nameOffset is the index in filePath where the bare file name begins, here just past the Sets
  // folder.
  EXPECT_EQ(w.list.nameOffset, static_cast<int>(w.env.vars.setsFolder.size()));

  // Save with a file writes it again without asking.
  w.list.removeAt(2);
  EXPECT_TRUE(setSaveCommand(nullptr, w.env));

  // Open reads it back, with the file preselected.
  w.list.resetList();
  answerFileDialog(
      {QString::fromStdString(w.sets("mine.lst"))}, [&] { EXPECT_TRUE(setOpenCommand(nullptr, w.env)); },
      [&](QFileDialog& f) {
        EXPECT_EQ(f.windowTitle(), "Load Set List File");
        EXPECT_EQ(f.fileMode(), QFileDialog::ExistingFile);
      });
  EXPECT_EQ(w.list.count(), 1);
  EXPECT_EQ(w.list.setName, "Saved");

  // Failures put the command's title over the reason.
  const struct {
    std::function<bool()> command;
    const char* line1;
    const char* line2;
  } failures[] = {
      {[&] { return openSetList(w.env, w.sets("missing.lst")); }, "Cannot load Set!", "for input. Missing?"},
      {[&] { return saveSetListAs(w.env, w.sets("wrong.txt")); }, "Cannot save set", "Must be an *.LST file."},
      {[&] {
         // With hasFile set, Save uses filePath without asking, so it runs straight into the
         // folder that does not exist. This case stays last because it leaves the list pointing
         // there.
         w.list.filePath = w.root + "/no/such/folder/x.lst";
         w.list.hasFile = 1;
         return setSaveCommand(nullptr, w.env);
       },
       "Cannot Save Set", "for output. Bad Man!"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.line1);
    EXPECT_FALSE(f.command());
    EXPECT_EQ(w.ui.lastLine1, f.line1);
    EXPECT_EQ(w.ui.lastLine2, f.line2);
  }
}

TEST_F(SetWorld, AddCurrentLevelNeedsASavedLevel) {
  w.level.resetToNew();
  EXPECT_FALSE(addCurrentLevelCommand(w.env));
  EXPECT_EQ(w.ui.lastLine1, "Cannot add current level.");
  EXPECT_EQ(w.ui.lastLine2, "You must save it first.");
  // saveLevel leaves the level open with its file, which is the state the command asks for.
  std::string path = saveLevel("Saved", 0x1234);
  EXPECT_TRUE(addCurrentLevelCommand(w.env));
  EXPECT_TRUE(addCurrentLevelCommand(w.env)) << "twice keeps one line";
  ASSERT_EQ(w.list.count(), 1);
  EXPECT_EQ(w.list.nodeAt(1)->fileName, path);
}

TEST_F(SetWorld, GenerateStyleCompilesATemplate) {
  // The two templates share the same header and differ in their sections, so the bad one fails on
  // "Bogus:" and not earlier.
  const std::string good =
      "Header: \"Frugon Mimblet Level Editor\"\nStyle: \"Made Here\"\nAuthor: Me\nTheEnd\n";
  const std::string bad = "Header: \"Frugon Mimblet Level Editor\"\nBogus:\nTheEnd\n";
  zabtest::writeFile(w.styles("made.stt"), Bytes(good.begin(), good.end()));
  zabtest::writeFile(w.styles("bad.stt"), Bytes(bad.begin(), bad.end()));
  answerFileDialog(
      {QString::fromStdString(w.styles("made.stt"))}, [&] { EXPECT_TRUE(generateStyleCommand(nullptr, w.env)); },
      [&](QFileDialog& f) {
        EXPECT_EQ(f.windowTitle(), "Generate Style File (*.stt -> *.sty)");
        EXPECT_EQ(f.nameFilters(), QStringList{"Style Template Files v.2 (*.stt)"});
      });
  EXPECT_TRUE(fs::exists(w.styles("made.sty")));
  EXPECT_EQ(w.ui.messageCount, 0) << "success shows nothing";
  std::string p = w.styles("made.sty");
  // The two numbers are positions in the path: where the file name starts and where the extension
  // starts after the dot. That is length minus 3, while saveLevel is given the dot itself at
  // length minus 4.
  ASSERT_TRUE(w.style.loadStyle(p, static_cast<int>(w.env.vars.stylesFolder.size()), static_cast<int>(p.size()) - 3));
  EXPECT_EQ(w.style.styleName, "Made Here");

  // A failure shows the compiler's two lines in the message dialog.
  EXPECT_FALSE(generateStyle(nullptr, w.env, w.styles("bad.stt")));
  EXPECT_EQ(w.ui.messageCount, 1);
  EXPECT_EQ(w.ui.lastLine1, "Error in Bogus:");
  EXPECT_EQ(w.ui.lastLine2, "Invalid Section Name");
  EXPECT_FALSE(fs::exists(w.styles("bad.sty")));
  // A name that is no template is the compiler's own box, not the dialog.
  EXPECT_FALSE(generateStyle(nullptr, w.env, w.styles("made.txt")));
  // The count stays at 1 from the failure before. This error is left in the message lines of
  // env.vars and does not pass through the message dialog.
  EXPECT_EQ(w.ui.messageCount, 1);
  EXPECT_EQ(w.env.vars.messageLine1, "Error");
  EXPECT_EQ(w.env.vars.messageLine2, "Invalid Filename (must be *.stt)");
}

}  // namespace
