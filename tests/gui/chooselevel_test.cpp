// The choose-level dialog: the tree of a Sets or Levels folder, the
// preselected request, the statistics list, the map preview, OK and Cancel.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "data/level_builder.h"
#include "game/data/levelstatsfile.h"
#include "game/data/set.h"
#include "game/screens/cwm_chooseleveldlg.h"
#include "game/screens/nextlevel.h"
#include "gui_app.h"

namespace {

using Lines = std::vector<std::string>;

// The values of a test level that the statistics list shows. The defaults let a test name only
// what it cares about.
struct LevelText {
  std::string name;
  int pibbets = 40, toSave = 20, rate = 50, minutes = 5, seconds = 0;
  // Pairs of tool index and count, as in {4, 12} for twelve builders. An empty list leaves the
  // recipe's own tools in place.
  std::vector<std::pair<int, int>> tools{};
};

// Builds the bytes of a level file. The author is derived from the name, so a test can tell from
// the statistics which level is selected.
std::vector<uint8_t> level(const LevelText& t, Page map = {}) {
  lb::LevelRecipe s;
  s.name = t.name;
  s.author = "Author of " + t.name;
  s.pibbets = t.pibbets;
  s.toSave = t.toSave;
  s.rate = t.rate;
  s.minutes = t.minutes;
  s.seconds = t.seconds;
  if (!t.tools.empty()) s.tools = t.tools;
  // The page is taken by value and moved on, so a caller can hand over a large map without copying
  // it.
  s.map = std::move(map);
  return lb::buildLevel(s);
}

std::vector<uint8_t> level(const std::string& name) { return level(LevelText{name}); }

// Levels go in with the order of the names, and the dialog numbers them from 1 in that order.
std::vector<uint8_t> set(const std::string& title, const std::vector<std::string>& names) {
  std::vector<std::vector<uint8_t>> levels;
  for (const std::string& n : names) levels.push_back(level(n));
  return lb::buildSet(title, levels);
}

Page filled(int w, int h, uint16_t colour) {
  Page p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.set(x, y, colour);
  return p;
}

// A display pixel as the preview shows it.
QRgb shown(uint16_t pixel) {
  // Lets Qt widen the 16-bit pixel, so the expected colour follows Qt's own rounding and not a
  // hand-written 5-6-5 conversion.
  QImage one(1, 1, QImage::Format_RGB16);
  *reinterpret_cast<uint16_t*>(one.bits()) = pixel;
  return one.convertToFormat(QImage::Format_RGB32).pixel(0, 0);
}

// Gives each test its own folders and its own request. Files and requests must be in place before
// open(), because the dialog fills its tree and picks its selection while it is being built.
class ChooseLevel : public ::testing::Test {
 protected:
  // Widgets need a running QApplication, so guiApp() comes first. The dialog reads and writes its
  // request through G.nextLevel, which is pointed at the fixture's own object.
  void SetUp() override {
    guiApp();
    G.nextLevel = &next;
  }
  // The request object is a member of the fixture, so the global pointer must be dropped before
  // the fixture is destroyed.
  void TearDown() override { G.nextLevel = nullptr; }

  // Controls are found by object name, which is their numeric id as text. The dialog owns tree and
  // list, so both pointers are valid only while the returned dialog lives, and a later open()
  // overwrites them.
  std::unique_ptr<Cwm_ChooseLevelDlg> open() {
    auto dlg = std::make_unique<Cwm_ChooseLevelDlg>(nullptr);
    tree = dlg->findChild<QTreeWidget*>("10007");
    list = dlg->findChild<QListWidget*>("10009");
    return dlg;
  }
  // Root texts in tree order, each with its children's texts.
  std::vector<Lines> treeTexts() const {
    std::vector<Lines> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* root = tree->topLevelItem(i);
      Lines texts{root->text(0).toStdString()};
      for (int c = 0; c < root->childCount(); ++c) texts.push_back(root->child(c)->text(0).toStdString());
      out.push_back(texts);
    }
    return out;
  }
  Lines listLines() const {
    Lines out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
  // Finds a top-level item by its exact text, or null. Item pointers should be fetched anew after
  // a mode switch, because the tree is filled again.
  QTreeWidgetItem* root(const std::string& text) const {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0).toStdString() == text) return tree->topLevelItem(i);
    return nullptr;
  }
  // The number stored with an item. For a top-level item it is TREE_DATA_SET or
  // TREE_DATA_LEVEL_FILE plus the file's index; for a level under a set it is the level number,
  // from 1.
  static int data(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toInt(); }
  // Brings the icon to the same size and pixel format as treeImage(), since images in different
  // formats do not compare equal.
  static QImage iconImage(const QTreeWidgetItem* item) {
    return item->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  }
  static QImage treeImage(int i) {
    return treeImages()[static_cast<size_t>(i)].toImage().convertToFormat(QImage::Format_ARGB32);
  }

  // Writes four files, despite the name. The mixed case in names, titles and extensions tests
  // sorting and matching. An ASSERT failing in here ends only this helper, not the test that
  // called it.
  void writeThreeSets() {
    ASSERT_TRUE(box.write("Sets", "beta.set", set("beta", {"One", "Two", "Three"})));
    ASSERT_TRUE(box.write("Sets", "Alpha.SET", set("Alpha", {"Solo"})));
    // Two files whose names differ only in case are two sets.
    ASSERT_TRUE(box.write("Sets", "zed.set", set("Zed low", {"Z1"})));
    // This needs a case-sensitive file system; elsewhere the second write would replace the first
    // file.
    ASSERT_TRUE(box.write("Sets", "ZED.set", set("Zed high", {"Z2"})));
  }

  // The folders the dialog reads, together with the system and graphics objects that tests reach
  // through sys and gfx.
  lb::Sandbox box;
  NextLevelCl next;
  // Set by open() and null until then.
  QTreeWidget* tree = nullptr;
  QListWidget* list = nullptr;
};

TEST_F(ChooseLevel, TheControlsCarryTheirIdsAndTexts) {
  auto dlg = open();
  EXPECT_EQ(dlg->windowTitle(), "Choose a Set and Level");
  EXPECT_NE(tree, nullptr);
  EXPECT_NE(list, nullptr);
  EXPECT_EQ(dlg->findChild<QLabel*>("100")->text(), "Level Stats:");
  EXPECT_EQ(dlg->findChild<QLabel*>("103")->text(), "Map Preview:");
  EXPECT_EQ(dlg->findChild<QRadioButton*>("10011")->text(), "Sets");
  EXPECT_EQ(dlg->findChild<QRadioButton*>("10012")->text(), "Levels");
  EXPECT_NE(dlg->findChild<Cwm_MapPreview*>("10008"), nullptr);
  auto* ok = dlg->findChild<QPushButton*>("1");
  // Two checks on this button follow, so a missing one ends the test here instead of crashing it.
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(dlg->findChild<QPushButton*>("2")->text(), "Cancel");
}

TEST_F(ChooseLevel, SetsModeListsEverySetFileWithItsLevels) {
  writeThreeSets();
  // Not set files: a folder, a FIFO, other extensions.
  ASSERT_EQ(::mkdir((box.root + "/Sets/folder.set").c_str(), 0755), 0);
  // Opening a FIFO for reading blocks until something writes to it, so the dialog has to rule it
  // out by file type. Otherwise this test would hang.
  ASSERT_EQ(::mkfifo((box.root + "/Sets/pipe.set").c_str(), 0644), 0);
  ASSERT_TRUE(box.write("Sets", "notes.txt", {1, 2, 3}));
  // Valid level data with the wrong extension for this folder, so only the extension can keep it
  // out.
  ASSERT_TRUE(box.write("Sets", "stray.lev", level("Stray")));
  // A valid set as well, left out only because its name begins with a dot.
  ASSERT_TRUE(box.write("Sets", ".hidden.set", set("Hidden", {"H"})));
  // A name that is not UTF-8 (Latin-1 e acute).
  ASSERT_TRUE(box.write("Sets", "caf\xE9.set", set("Cafe", {"C1"})));

  auto dlg = open();
  EXPECT_EQ(dlg->levelsMode(), 0);
  EXPECT_TRUE(dlg->findChild<QRadioButton*>("10011")->isChecked());
  // Four files from writeThreeSets() and the one with the non-UTF-8 name.
  EXPECT_EQ(dlg->fileCount(), 5);
  // Sorted by title without regard to case; levels in their order.
  EXPECT_EQ(treeTexts(), (std::vector<Lines>{{"Alpha", "1: Solo"},
                                             {"beta", "1: One", "2: Two", "3: Three"},
                                             {"Cafe", "1: C1"},
                                             {"Zed high", "1: Z2"},
                                             {"Zed low", "1: Z1"}}));
  const std::pair<const char*, const char*> files[] = {
      {"Alpha", "Alpha.SET"}, {"beta", "beta.set"}, {"Cafe", "caf\xE9.set"}, {"Zed high", "ZED.set"}, {"Zed low", "zed.set"}};
  for (auto [title, file] : files) {
    QTreeWidgetItem* r = root(title);
    ASSERT_NE(r, nullptr) << title;
    // Subtracting TREE_DATA_SET gives the index that set() takes. Going through it ties each title
    // to the file it came from, including the two that differ only in case.
    const SetCl* s = dlg->set(data(r) - TREE_DATA_SET);
    ASSERT_NE(s, nullptr) << title;
    // The name must keep its exact bytes and case, because the file is opened again by this name.
    EXPECT_EQ(s->fileName, file);
    EXPECT_EQ(iconImage(r), treeImage(TREE_IMAGE_SET)) << title;
    for (int c = 0; c < r->childCount(); ++c) {
      EXPECT_EQ(data(r->child(c)), c + 1);
      // No level has been completed here, so every level shows as not completed.
      EXPECT_EQ(iconImage(r->child(c)), treeImage(TREE_IMAGE_NOT_COMPLETED));
    }
  }
  // Without a request or a last played level, nothing is preselected.
  EXPECT_EQ(listLines(), Lines{"No Level Selected"});
  EXPECT_EQ(dlg->selectedSet(), -1);
}

TEST_F(ChooseLevel, OneFileThatFailsToOpenEmptiesTheWholeTree) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    mode_t mode;
  };
  std::vector<uint8_t> truncated = set("Cut", {"A", "B"});
  // Drops the last three bytes, so the set begins correctly but its final level is incomplete.
  truncated.resize(truncated.size() - 3);
  const Case cases[] = {
      {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'e', 't'}, 0644},
      {"an empty file", {}, 0644},
      {"a set cut short", truncated, 0644},
      // Root reads it anyway; everyone else cannot.
      {"an unreadable file", set("Locked", {"L"}), 0000},
  };
  for (const Case& c : cases) {
    // Every case gets fresh folders, so the bad file of one case cannot affect the next.
    lb::Sandbox sandbox;
    ASSERT_TRUE(sandbox.write("Sets", "good.set", set("Good", {"G"})));
    ASSERT_TRUE(sandbox.write("Sets", "other.set", c.bytes));
    ::chmod((sandbox.root + "/Sets/other.set").c_str(), c.mode);
    // Permission bits do not stop root from reading, so this case would load normally and is left
    // out.
    if (c.mode == 0 && ::geteuid() == 0) continue;
    // Requests the good file, so the empty tree must come from the other one. Accepting with
    // nothing selected then clears this request.
    next.request("good.set", 1);
    auto dlg = open();
    EXPECT_EQ(dlg->fileCount(), 0) << c.name;
    EXPECT_EQ(tree->topLevelItemCount(), 0) << c.name;
    EXPECT_EQ(listLines(), Lines{"No Level Selected"}) << c.name;
    dlg->accept();
    EXPECT_EQ(next.requested, 0) << c.name;
  }
}

TEST_F(ChooseLevel, LevelsModeListsTheLevelFilesByTheirLevelNames) {
  ASSERT_TRUE(box.write("Levels", "b.lev", level("Bravo")));
  ASSERT_TRUE(box.write("Levels", "A.LEV", level("alpha")));
  ASSERT_TRUE(box.write("Levels", "readme.txt", {1}));
  ASSERT_EQ(::mkdir((box.root + "/Levels/folder.lev").c_str(), 0755), 0);
  // Gives Sets mode content of its own, so the switch there and back can be seen in the tree.
  ASSERT_TRUE(box.write("Sets", "s.set", set("Only set", {"X"})));

  auto dlg = open();
  ASSERT_EQ(treeTexts(), (std::vector<Lines>{{"Only set", "1: X"}}));
  dlg->findChild<QRadioButton*>("10012")->click();
  EXPECT_EQ(dlg->levelsMode(), 1);
  // Level files are top-level items without children. They sort by level name, not file name, and
  // without regard to case: a plain byte order would put "Bravo" before "alpha".
  EXPECT_EQ(treeTexts(), (std::vector<Lines>{{"alpha"}, {"Bravo"}}));
  for (const char* name : {"alpha", "Bravo"}) {
    QTreeWidgetItem* r = root(name);
    // Level files use a different base for the stored number, but set() finds them by index just
    // like set files.
    const SetCl* s = dlg->set(data(r) - TREE_DATA_LEVEL_FILE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fileName, std::string(name) == "alpha" ? "A.LEV" : "b.lev");
    EXPECT_EQ(iconImage(r), treeImage(TREE_IMAGE_NOT_COMPLETED));
  }
  tree->setCurrentItem(root("Bravo"));
  EXPECT_EQ(listLines().at(1), "Author of Bravo");
  // Accepting closes the dialog but does not destroy it, so the test can go on using its controls
  // below. A level file holds a single level, hence number 1.
  dlg->accept();
  EXPECT_EQ(next.requested, 1);
  EXPECT_EQ(next.fileName, "b.lev");
  EXPECT_EQ(next.levelNumber, 1);

  dlg->findChild<QRadioButton*>("10011")->click();
  EXPECT_EQ(dlg->levelsMode(), 0);
  EXPECT_EQ(treeTexts(), (std::vector<Lines>{{"Only set", "1: X"}}));
  // Switching the mode drops the selection, so the statistics of "Bravo" must not remain.
  EXPECT_EQ(listLines(), Lines{"No Level Selected"});
}

TEST_F(ChooseLevel, APendingRequestPicksTheModeAndSelectsItsLevel) {
  writeThreeSets();
  ASSERT_TRUE(box.write("Levels", "Single.LEV", level("Single")));
  struct Case {
    const char* file;
    int number;
    int requested;
    int levelsMode;
    const char* selected;  // "" for none
  };
  // The requested file decides the mode as well as the item. A file name in the wrong case or a
  // level number past the end selects nothing, but the dialog still opens in Sets mode.
  const Case cases[] = {
      {"beta.set", 3, 1, 0, "3: Three"},
      {"Single.LEV", 1, 1, 1, "Single"},
      // The file name is compared exactly.
      {"BETA.set", 3, 1, 0, ""},
      {"beta.set", 4, 1, 0, ""},
      // A name without a request selects nothing.
      {"beta.set", 2, 0, 0, ""},
      {"Single.LEV", 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // The fields are set one by one so that a name and number can be present while requested is 0.
    next.fileName = c.file;
    next.levelNumber = c.number;
    next.requested = c.requested;
    auto dlg = open();
    EXPECT_EQ(dlg->levelsMode(), c.levelsMode) << c.file;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (*c.selected) {
      ASSERT_EQ(selected.size(), 1) << c.file;
      EXPECT_EQ(selected.front()->text(0).toStdString(), c.selected);
      // More than one line means real statistics are shown and not just the "No Level Selected"
      // line.
      EXPECT_GT(listLines().size(), 1u) << c.file;
      EXPECT_EQ(dlg->selectedLevel(), c.number);
    } else {
      EXPECT_TRUE(selected.isEmpty()) << c.file;
      EXPECT_EQ(listLines(), Lines{"No Level Selected"}) << c.file;
    }
  }
}

// The three blocks share one request object: each dialog starts from what the one before left in
// it, so their order matters.
TEST_F(ChooseLevel, OkRequestsTheChosenLevelASetItemClearsTheRequestCancelKeepsIt) {
  writeThreeSets();
  {
    auto dlg = open();
    // Children count from 0 and levels from 1, so child(1) is level 2.
    tree->setCurrentItem(root("beta")->child(1));
    EXPECT_EQ(dlg->selectedLevel(), 2);
    dlg->accept();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(next.requested, 1);
    EXPECT_EQ(next.fileName, "beta.set");
    EXPECT_EQ(next.levelNumber, 2);
  }
  {
    auto dlg = open();
    // The request accepted in the first block is still pending and preselects its level here.
    ASSERT_EQ(dlg->selectedLevel(), 2);
    tree->setCurrentItem(root("Zed low")->child(0));
    // A different level is selected first, so the checks below show that Cancel ignores the
    // selection.
    dlg->reject();
    EXPECT_EQ(next.requested, 1);
    EXPECT_EQ(next.fileName, "beta.set");
    EXPECT_EQ(next.levelNumber, 2);
  }
  {
    auto dlg = open();
    // A set item stands for no level: both selections become -1, and OK then withdraws the pending
    // request.
    tree->setCurrentItem(root("Alpha"));
    EXPECT_EQ(dlg->selectedSet(), -1);
    EXPECT_EQ(dlg->selectedLevel(), -1);
    EXPECT_EQ(listLines(), Lines{"No Level Selected"});
    dlg->accept();
    EXPECT_EQ(next.requested, 0);
  }
}

TEST_F(ChooseLevel, TheListShowsTheSelectedLevelsStatistics) {
  // In field order: 60 pibbets, 45 to save, rate 72, 3 minutes 7 seconds. The tool with a count of
  // 0 must give no line, and the time is padded to 03:07.
  LevelText t{"Tricky", 60, 45, 72, 3, 7, {{0, 3}, {1, 0}, {4, 12}, {7, 1}}};
  ASSERT_TRUE(box.write("Sets", "s.set", lb::buildSet("S", {level(t)})));
  auto dlg = open();
  tree->setCurrentItem(root("S")->child(0));
  EXPECT_EQ(listLines(), (Lines{"Author:", "Author of Tricky", " ", "Num Pibbets: 60", "To Save: 45", "Time: 03:07",
                                "Rate: 72", " ", "Tools:", "Climbers: 3", "Builders: 12", "Diggers: 1"}));
}

// Results recorded in the high-score file of a set or level file.
void recordWin(const std::string& file, int number, const char* player, bool won = true) {
  SetCl s;
  // openSet() takes level files too, which lets the tests record wins for both kinds of file.
  ASSERT_TRUE(s.openSet(file)) << file;
  LevelResult r;
  r.level = number;
  r.won = won;
  r.saved = 7;
  r.minutesLeft = 2;
  r.secondsLeft = 15;
  // One use at index 3, which the statistics list shows as "Blockers: 1".
  r.skillsUsed = {0, 0, 0, 1, 0, 0, 0, 0};
  r.player = player;
  ASSERT_TRUE(recordResult(s, r));
}

TEST_F(ChooseLevel, CompletedLevelsShowTheirIconAndTheirHighScores) {
  writeThreeSets();
  ASSERT_TRUE(box.write("Levels", "Single.lev", level("Single")));
  ASSERT_TRUE(box.write("Levels", "Other.lev", level("Other")));
  // Results are recorded before the dialog opens, so that it finds them when it sets the icons.
  recordWin("beta.set", 2, "Ann");
  recordWin("beta.set", 3, "Bob", false);  // saved some, not completed
  recordWin("Single.lev", 1, "Cid");
  auto dlg = open();
  QTreeWidgetItem* beta = root("beta");
  ASSERT_NE(beta, nullptr);
  // Only level 2 was won. Level 3 has a result but was lost, so it keeps the icon for not
  // completed.
  const int icons[] = {TREE_IMAGE_NOT_COMPLETED, TREE_IMAGE_COMPLETED, TREE_IMAGE_NOT_COMPLETED};
  for (int c = 0; c < 3; ++c) EXPECT_EQ(iconImage(beta->child(c)), treeImage(icons[c])) << c;
  // If both icons looked alike, the icon checks in these tests would prove nothing.
  EXPECT_NE(treeImage(TREE_IMAGE_COMPLETED), treeImage(TREE_IMAGE_NOT_COMPLETED));
  tree->setCurrentItem(beta->child(1));
  const Lines lines = listLines();
  // A single win fills both records: five lines for the most saved, a blank line and five for the
  // fastest time make eleven.
  const Lines tail(lines.end() - 11, lines.end());
  EXPECT_EQ(tail, (Lines{"Most Saved:", "Ann", "Saved: 7", "Time Left: 02:15", "Blockers: 1", " ", "Fastest Time:",
                         "Ann", "Saved: 7", "Time Left: 02:15", "Blockers: 1"}));
  tree->setCurrentItem(beta->child(2));
  EXPECT_NE(std::find(listLines().begin(), listLines().end(), "Bob"), listLines().end());

  dlg->findChild<QRadioButton*>("10012")->click();
  ASSERT_EQ(dlg->levelsMode(), 1);
  // In Levels mode the completed icon sits on the top-level item, since there is no child to carry
  // it.
  EXPECT_EQ(iconImage(root("Single")), treeImage(TREE_IMAGE_COMPLETED));
  EXPECT_EQ(iconImage(root("Other")), treeImage(TREE_IMAGE_NOT_COMPLETED));
}

TEST_F(ChooseLevel, WithoutARequestItOpensOnTheNextLevelToPlayAfterTheLastOnePlayed) {
  ASSERT_TRUE(box.write("Sets", "four.set", set("Four", {"A", "B", "C", "D"})));
  ASSERT_TRUE(box.write("Sets", "other.set", set("Other", {"X"})));
  // Each level is named after its file, so the tree text also tells which file was selected.
  for (const char* name : {"a.lev", "b.lev", "c.lev"}) ASSERT_TRUE(box.write("Levels", name, level(name)));
  // Only level 3 of this set stays open, and b.lev is the only level file completed. The cases
  // below depend on exactly this.
  recordWin("four.set", 1, "Ann");
  recordWin("four.set", 2, "Ann");
  recordWin("four.set", 4, "Ann");
  recordWin("b.lev", 1, "Ann");
  struct Case {
    const char* lastFile;
    int lastLevel;
    int levelsMode;
    const char* selected;  // "" for none
  };
  // From level 1 the search passes the completed 2 and stops at 3. From level 3 it passes 4, 1 and
  // 2 and comes back to 3. For level files it moves from file to file, so a.lev leads past b.lev
  // to c.lev.
  const Case cases[] = {
      {"four.set", 2, 0, "3: C"},   // the next one not completed
      {"four.set", 1, 0, "3: C"},   // past the completed ones
      {"four.set", 3, 0, "3: C"},   // it is itself the only one left: round to it
      {"other.set", 1, 0, "1: X"},  // the only level of its set
      {"a.lev", 1, 1, "c.lev"},     // level files in the order of the tree
      {"gone.set", 2, 0, ""},       // no longer there
      {"", 0, 0, ""},               // nothing played yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastFile);
    // The last played level is read when the dialog opens, so it has to be set first. No request
    // is pending, as that would take precedence.
    box.sys->lastFile = c.lastFile;
    box.sys->lastLevel = c.lastLevel;
    auto dlg = open();
    EXPECT_EQ(dlg->levelsMode(), c.levelsMode);
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (!*c.selected) {
      EXPECT_TRUE(selected.isEmpty());
      continue;
    }
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front()->text(0).toStdString(), c.selected);
    EXPECT_GT(listLines().size(), 1u) << "its statistics are listed";
  }
  // Every level completed: the last one played is selected again.
  recordWin("four.set", 3, "Ann");
  // With level 3 won too, the search finds nothing open and falls back to the level played last.
  box.sys->lastFile = "four.set";
  box.sys->lastLevel = 2;
  auto dlg = open();
  ASSERT_EQ(tree->selectedItems().size(), 1);
  EXPECT_EQ(tree->selectedItems().front()->text(0).toStdString(), "2: B");
  // A pending request still comes first.
  next.request("four.set", 1);
  // The new dialog is built before the assignment destroys the old one, so tree already points
  // into the new one. The request wins even though its level is completed.
  dlg = open();
  EXPECT_EQ(tree->selectedItems().front()->text(0).toStdString(), "1: A");
}

// Tests the search by itself, without files or a dialog. Positions count from 0 here, unlike level
// numbers.
TEST(ChooseLevelNext, TheFirstLevelNotCompletedAfterTheLastGoingRound) {
  struct Case {
    std::vector<bool> completed;
    int last;
    int next;
  };
  // With {false, true, true} and last 1, position 2 is completed, so the search wraps round to 0.
  // When all are completed the last position itself is returned. A last position outside the list,
  // as in an empty one, gives -1.
  const Case cases[] = {
      {{true, false, false}, 0, 1}, {{true, true, false}, 0, 2}, {{false, true, true}, 1, 0},
      {{false, true, true}, 0, 0},  {{true, true, true}, 1, 1},  {{false}, 0, 0},
      {{true, false}, 2, -1},       {{}, 0, -1},                 {{false, false}, -1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(nextUncompleted(c.completed, c.last), c.next) << c.last;
}

// Calls the function that builds the lines directly, adding and removing records step by step so
// that each expected list extends an earlier one.
TEST(ChooseLevelLines, HighScoresFollowTheToolsOnlyWhenRecorded) {
  LevelStatsCl s;
  s.author = "A";
  s.pibbetCount = 10, s.toSave = 5, s.minutes = 1, s.seconds = 30, s.releaseRate = 1;
  // Only index 2 has a count, so the tools section consists of the bombers line alone.
  const std::array<int, 8> tools{0, 0, 2, 0, 0, 0, 0, 0};
  const Lines head{"Author:", "A", " ", "Num Pibbets: 10", "To Save: 5", "Time: 01:30", "Rate: 1", " ", "Tools:",
                   "Bombers: 2"};
  // A null level gives the single placeholder line, whatever the tools are.
  EXPECT_EQ(chooseLevelStatsLines(nullptr, tools), Lines{"No Level Selected"});
  EXPECT_EQ(chooseLevelStatsLines(&s, tools), head);

  s.mostSaved.hasEntry = 1;
  s.mostSaved.playerName = "Ann";
  s.mostSaved.saved = 9, s.mostSaved.minutesLeft = 0, s.mostSaved.secondsLeft = 5;
  s.mostSaved.skillsUsed = {0, 1, 0, 0, 0, 0, 0, 0};
  Lines most = head;
  // The block for the most saved ends with a blank line even when no fastest time follows it.
  most.insert(most.end(), {"-----", "High Scores:", " ", "Most Saved:", "Ann", "Saved: 9", "Time Left: 00:05",
                           "Floaters: 1", " "});
  EXPECT_EQ(chooseLevelStatsLines(&s, tools), most);

  s.fastestTime.hasEntry = 1;
  s.fastestTime.playerName = "Bob";
  s.fastestTime.saved = 6, s.fastestTime.minutesLeft = 1, s.fastestTime.secondsLeft = 2;
  Lines both = most;
  // No skills were set for this record, so it has no skill line, and no blank line follows it.
  both.insert(both.end(), {"Fastest Time:", "Bob", "Saved: 6", "Time Left: 01:02"});
  EXPECT_EQ(chooseLevelStatsLines(&s, tools), both);

  // Without the first record the heading stays and the fastest time comes directly below it. The
  // other fields are still filled, so hasEntry alone decides.
  s.mostSaved.hasEntry = 0;
  Lines fastest = head;
  fastest.insert(fastest.end(), {"-----", "High Scores:", " ", "Fastest Time:", "Bob", "Saved: 6", "Time Left: 01:02"});
  EXPECT_EQ(chooseLevelStatsLines(&s, tools), fastest);
}

TEST_F(ChooseLevel, ThePreviewShowsTheMapUnscaledFromTheTopLeftCutToItsArea) {
  const uint16_t red = 0xF800, green = 0x07E0;
  // Larger than the preview in both directions. The single red corner shows that drawing starts at
  // the top left and is not scaled, since its right neighbour must be pure green.
  Page big = filled(300, 120, green);
  big.set(0, 0, red);
  ASSERT_TRUE(box.write("Sets", "m.set",
                        lb::buildSet("M", {level(LevelText{"Small"}, filled(20, 10, red)),
                                           level(LevelText{"Big"}, std::move(big))})));
  auto dlg = open();
  auto* preview = dlg->findChild<Cwm_MapPreview*>("10008");
  ASSERT_NE(preview, nullptr);
  const QSize area = preview->size();
  // If the preview were as large as the map, the check for cutting below would no longer test
  // anything.
  ASSERT_LT(area.width(), 300);
  ASSERT_LT(area.height(), 120);
  // The background colour, taken while no level is selected, for comparison with the areas a map
  // does not cover.
  const QRgb empty = preview->grab().toImage().pixel(0, 0);

  tree->setCurrentItem(root("M")->child(0));
  QImage shot = preview->grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), shown(red));
  // The small map covers columns 0 to 19 and rows 0 to 9. This is its last pixel, and the next two
  // checks look just past its right and lower edges.
  EXPECT_EQ(shot.pixel(19, 9), shown(red));
  EXPECT_EQ(shot.pixel(20, 0), empty);
  EXPECT_EQ(shot.pixel(0, 10), empty);

  tree->setCurrentItem(root("M")->child(1));
  shot = preview->grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), shown(red));
  EXPECT_EQ(shot.pixel(1, 0), shown(green));
  // The map reaches the last pixel of the area, so it is cut there and not shrunk to fit.
  EXPECT_EQ(shot.pixel(area.width() - 1, area.height() - 1), shown(green));

  // A set item clears the preview.
  tree->setCurrentItem(root("M"));
  EXPECT_EQ(preview->grab().toImage().pixel(0, 0), empty);
}

TEST_F(ChooseLevel, TheMapPageGoesWithTheDialog) {
  writeThreeSets();
  // Kept outside the block so that the page can be checked after the dialog is gone.
  int page = -1;
  {
    auto dlg = open();
    tree->setCurrentItem(root("beta")->child(0));
    page = dlg->map().mapPage;
    ASSERT_GE(page, 3);
    EXPECT_TRUE(box.gfx.valid(page));
    // Another level replaces the page rather than adding one.
    tree->setCurrentItem(root("beta")->child(1));
    // The same number shows that the page was reused. A new page for each selection would use up
    // the supply within one dialog.
    EXPECT_EQ(dlg->map().mapPage, page);
    // Leaves the level requested, so each dialog in the loop below opens with it selected and
    // takes a map page.
    dlg->accept();
  }
  // Closing with OK does not release the page by itself in this check: the dialog has also been
  // destroyed at the end of the block.
  EXPECT_FALSE(box.gfx.valid(page));
  // Twenty-eight dialogs closed with a level selected would otherwise exhaust the pages.
  for (int i = 0; i < 28; ++i) {
    auto dlg = open();
    ASSERT_EQ(tree->selectedItems().size(), 1);
    // A negative page would mean that none could be had, so pages of earlier dialogs had not been
    // given back.
    ASSERT_GE(dlg->map().mapPage, 0) << i;
  }
}

TEST_F(ChooseLevel, WithoutTheGraphicSystemNothingIsShown) {
  G.gfx = nullptr;
  // The call must return at once; a modal dialog would wait here for input. EXPECT lets the test
  // go on after a failure, so the pointer is restored in either case.
  EXPECT_EQ(chooseLevel(nullptr), 2);
  G.gfx = &box.gfx;
}

}  // namespace
