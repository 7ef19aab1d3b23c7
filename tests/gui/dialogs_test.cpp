// The Options and View Stats dialogs run as the commands run them: their
// controls, OK and Cancel, the statistics lines, and the menu closed after
// the statistics.
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/level_builder.h"
#include "game/app/cwm_optionsdlg.h"
#include "game/screens/cwm_viewstatsdlg.h"
#include "gui_app.h"
#include "platform/qt/dialogs.h"

namespace {

using Lines = std::vector<std::string>;

// Runs open(), which shows a modal dialog, and hands the dialog to drive()
// once it is up. drive() must close it.
int withModal(const std::function<int()>& open, const std::function<void(QDialog&)>& drive) {
  // open() blocks in the dialog's own event loop, so the dialog is driven from a timer that fires
  // inside that loop. The return value is the dialog's result, 1 for OK and 2 for Cancel in the
  // tests below.
  bool driven = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Until the dialog is up there is no active modal widget; the cast then gives null and the
    // next tick tries again.
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg || driven) return;
    // Set before drive() runs, because simulated input can process events and let the timer fire
    // again while the dialog is being driven.
    driven = true;
    drive(*dlg);
  });
  poll.start();
  const int result = open();
  // Fails when open() returned without showing a dialog, in which case none of the checks in
  // drive() ran.
  EXPECT_TRUE(driven);
  return result;
}

template <typename W>
W* control(QDialog& d, const char* id) {
  // Looks a control up by its object name, the resource number written as text. A control of
  // another widget type is not found either, so the lookup checks the type as well.
  W* w = d.findChild<W*>(id);
  EXPECT_NE(w, nullptr) << id;
  return w;
}

class OptionsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is made.
    guiApp();
    ASSERT_TRUE(box.gfx.setDisplayMode(640, 480, 16));
    ASSERT_TRUE(box.gfx.createPrimary(2));
    SystemVars& s = *box.sys;
    s.soundOn = 1, s.musicOn = 0, s.fadeEffects = 1, s.frameDivisor = 2, s.waitVSync = 1;
    s.scrollSpeed = 2, s.fasterFade = 0, s.userName = "Anonymous";
    // Matches frame divisor 2, so the clock starts at a period of 33 and a change or its absence
    // can be seen.
    box.clock.setFrameRate(30);
  }
  lb::Sandbox box;
};

TEST_F(OptionsDialog, TheControlsShowTheSettings) {
  box.sys->bufferMode = 6;
  // Mode 6 is asked for but 7 is reached, which makes the setting and the display differ for the
  // check of the combo box.
  ASSERT_TRUE(box.gfx.createPrimary(6));
  withModal([] { return options(nullptr); },
            [](QDialog& d) {
              EXPECT_EQ(d.windowTitle(), "Change Options");
              const std::pair<const char*, const char*> groups[] = {
                  {"103", "Audio Options"}, {"104", "Video Options"}, {"107", "Other"}};
              for (auto [id, title] : groups) EXPECT_EQ(control<QGroupBox>(d, id)->title(), title);
              struct Check {
                const char* id;
                const char* text;
                bool checked;
              };
              const Check checks[] = {{"10000", "Sound On", true},           {"10001", "Music On", false},
                                      {"10018", "Fade Effects", true},       {"10013", "Wait for VSync", true},
                                      {"10014", "Slower Level Scroll", false}, {"10015", "Faster Screen Fade", false}};
              for (const Check& c : checks) {
                auto* box = control<QCheckBox>(d, c.id);
                EXPECT_EQ(box->text(), c.text);
                EXPECT_EQ(box->isChecked(), c.checked) << c.id;
              }
              EXPECT_EQ(control<QRadioButton>(d, "10002")->text(), "60 Frames/Sec");
              EXPECT_EQ(control<QRadioButton>(d, "10003")->text(), "30 Frames/Sec");
              // Divisor 2 from the fixture selects 30 frames; divisor 1 would select the other
              // button.
              EXPECT_TRUE(control<QRadioButton>(d, "10003")->isChecked());
              auto* modes = control<QComboBox>(d, "10005");
              QStringList labels;
              // The order of the entries matters as much as their texts: the index plus two is the
              // buffer mode, so a moved label would select another mode.
              for (int i = 0; i < modes->count(); ++i) labels << modes->itemText(i);
              EXPECT_EQ(labels, QStringList({"Triple Buffer (vid)", "Triple Buffer (ram)", "Double Buffer (vid)",
                                             "Double Buffer (ram)", "Single Buffer (vid)", "Single Buffer (ram)"}));
              // The mode reached (7), not the one asked for (6).
              EXPECT_EQ(modes->currentIndex(), 5);
              EXPECT_EQ(control<QLabel>(d, "106")->text(), "User Name:");
              EXPECT_EQ(control<QLineEdit>(d, "10006")->text(), "Anonymous");
              EXPECT_EQ(control<QPushButton>(d, "1")->text(), "OK");
              // Cancel ends the modal loop; without a closing click withModal() would not return.
              control<QPushButton>(d, "2")->click();
            });
}

// Changes every control of the dialog.
void changeEverything(QDialog& d) {
  // A click toggles, so the results expected by the callers are the opposites of the values set in
  // the fixture.
  for (const char* id : {"10000", "10001", "10018", "10013", "10014", "10015"}) control<QCheckBox>(d, id)->click();
  control<QRadioButton>(d, "10002")->click();
  // Index 3 is buffer mode 5, a mode that is reached as asked.
  control<QComboBox>(d, "10005")->setCurrentIndex(3);
  QLineEdit* name = control<QLineEdit>(d, "10006");
  // With the old name selected, the first key replaces it; otherwise the typed text would be added
  // to "Anonymous".
  name->selectAll();
  QTest::keyClicks(name, QString(50, 'x'));
}

TEST_F(OptionsDialog, OkAppliesEveryControl) {
  const int result = withModal([] { return options(nullptr); },
                               [](QDialog& d) {
                                 changeEverything(d);
                                 // The edit takes no more than 45 characters.
                                 EXPECT_EQ(control<QLineEdit>(d, "10006")->text(), QString(45, 'x'));
                                 QTest::mouseClick(control<QPushButton>(d, "1"), Qt::LeftButton);
                               });
  EXPECT_EQ(result, 1);
  const SystemVars& s = *box.sys;
  EXPECT_EQ(s.soundOn, 0);
  EXPECT_EQ(s.musicOn, 1);
  EXPECT_EQ(s.fadeEffects, 0);
  EXPECT_EQ(s.waitVSync, 0);
  // The fixture starts at speed 2 with the slower box unticked; the click ticks it and gives 3.
  EXPECT_EQ(s.scrollSpeed, 3);
  EXPECT_EQ(s.fasterFade, 1);
  EXPECT_EQ(s.frameDivisor, 1);
  EXPECT_EQ(box.clock.framePeriod(), 16);
  // Index 3 asks for mode 5, and here the saved setting and the display agree, unlike modes 3 and
  // 6.
  EXPECT_EQ(s.bufferMode, 5);
  EXPECT_EQ(box.gfx.bufferMode(), 5);
  EXPECT_EQ(s.userName, std::string(45, 'x'));
}

TEST_F(OptionsDialog, CancelAppliesNothing) {
  // The settings are compared as one block of bytes, so a change to a stored setting that has no
  // check of its own is noticed too.
  const std::vector<uint8_t> before = box.sys->settingsBytes();
  const int result = withModal([] { return options(nullptr); },
                               [](QDialog& d) {
                                 changeEverything(d);
                                 control<QPushButton>(d, "2")->click();
                               });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(box.sys->settingsBytes(), before);
  // The combo box was moved to mode 5 and the 60 frames button clicked, yet display and clock keep
  // their start values: the controls act on nothing before OK.
  EXPECT_EQ(box.gfx.bufferMode(), 2);
  EXPECT_EQ(box.clock.framePeriod(), 33);
}

TEST_F(OptionsDialog, ANameOutsideWindows1252IsStoredWithQuestionMarks) {
  box.sys->userName = "Jos\xE9";  // Windows-1252
  withModal([] { return options(nullptr); },
            [](QDialog& d) {
              QLineEdit* name = control<QLineEdit>(d, "10006");
              EXPECT_EQ(name->text(), QString::fromUtf8("Jos\u00e9"));
              // The accented letter exists in Windows-1252 and goes back to the single byte E9.
              // The last character does not and becomes one question mark, while the space between
              // them stays.
              name->setText(QString::fromUtf8("Jos\u00e9 \u4e00"));
              control<QPushButton>(d, "1")->click();
            });
  EXPECT_EQ(box.sys->userName, "Jos\xE9 ?");
}

TEST(OptionsDialogMissing, WithoutSettingsOrGraphicsNothingIsShown) {
  guiApp();
  // No sandbox exists here, so options() must return the Cancel result by itself. It is called
  // without withModal() because no dialog is expected to need driving.
  EXPECT_EQ(options(nullptr), 2);
}

// ---- view stats --------------------------------------------------------------

class ViewStats : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    // The default style is opened in the sandbox, while the second style is just written to disk
    // for the level to load. Its inner name, Castle Walls, is what the statistics show, not its
    // file name.
    ASSERT_TRUE(box.write("Styles", "Default.sty", lb::buildStyle(lb::testStyle("Default"))));
    ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
    ASSERT_TRUE(box.write("Styles", "Test.sty", lb::buildStyle(lb::testStyle("Castle Walls"))));
    play = std::make_unique<PlayingCl>();
    // The globals borrow the fixture's members, which is why TearDown() clears them before the
    // members are destroyed.
    G.level = &level;
    G.set = &set;
    G.levelStyle = &style;
    G.playing = play.get();
    G.root = &root;
  }
  void TearDown() override {
    G.level = nullptr;
    G.set = nullptr;
    G.levelStyle = nullptr;
    G.playing = nullptr;
    G.root = nullptr;
  }

  lb::LevelRecipe castleLevel(const std::string& name) {
    lb::LevelRecipe s;
    s.name = name;
    s.author = "Level Team";
    s.pibbets = 50, s.toSave = 35, s.minutes = 4, s.seconds = 5, s.rate = 60;
    // Pairs of tool number and count. Tool 0 with 2 becomes "Climbers: 2" and tool 5 with 10
    // "Bashers: 10"; tool 3 has a count of zero and gets no line.
    s.tools = {{0, 2}, {3, 0}, {5, 10}};
    return s;
  }
  // Builds the file, writes it and loads one level for play. A .lev name takes the first recipe
  // alone, so the list must not be empty; another name packs the recipes into a set.
  bool load(const std::string& file, const std::vector<lb::LevelRecipe>& levelSources, int number) {
    std::vector<uint8_t> bytes;
    if (file.ends_with(".lev")) {
      bytes = lb::buildLevel(levelSources.front());
    } else {
      std::vector<std::vector<uint8_t>> levels;
      for (const auto& s : levelSources) levels.push_back(lb::buildLevel(s));
      bytes = lb::buildSet("The Castle", levels);
    }
    // The steps run left to right and stop at the first failure, so the file is on disk before it
    // is opened and the set is open before a level is loaded. Level numbers count from 1.
    return box.write(file.ends_with(".lev") ? "Levels" : "Sets", file, bytes) && set.openSet(file) &&
           loadLevelForPlay(set, number, level, style, *play);
  }

  // Declared first and so destroyed last, after the set, level, style and play state that were
  // loaded from it.
  lb::Sandbox box;
  SetCl set;
  LevelCl level;
  StyleCl style;
  std::unique_ptr<PlayingCl> play;
  BaseProcCl root{1};
};

// The closing block for a level without high scores. The single spaces are the list's blank lines,
// including the one that separates it from the tools.
const Lines kNobody{" ", "High Scores:", " ", "Most Saved:", "Nobody yet", " ", "Fastest Time:", "Nobody yet"};

Lines withNobody(Lines head) {
  head.insert(head.end(), kNobody.begin(), kNobody.end());
  return head;
}

TEST_F(ViewStats, ALevelOfASetShowsItsNumberSetAndStatus) {
  lb::LevelRecipe second = castleLevel("Over the Wall");
  // Blank lines separate the hints, so this text counts as 3; the line end after the last one does
  // not start a fourth.
  second.hints = "Build.\r\n\r\nBash.\r\n\r\nDig.\r\n";
  ASSERT_TRUE(load("castle.set", {castleLevel("First"), second}, 2));
  EXPECT_EQ(viewStatsLines(), withNobody({"Level 2: Over the Wall", "Set: The Castle", "Style: Castle Walls",
                                          "Author: Level Team", " ", "Save: 35 out of 50", "Time: 04:05",
                                          "Release Rate: 60", "Status: Not Completed", "Hints: 3", " ", "Tools:",
                                          "Climbers: 2", "Bashers: 10"}));
}

TEST_F(ViewStats, ASingleLevelFileHasNoSetOrStatusLine) {
  // A single level also goes through openSet(), but its heading has no number and the set and
  // status lines are left out.
  ASSERT_TRUE(load("alone.lev", {castleLevel("Alone")}, 1));
  EXPECT_EQ(viewStatsLines(), withNobody({"Level: Alone", "Style: Castle Walls", "Author: Level Team", " ",
                                          "Save: 35 out of 50", "Time: 04:05", "Release Rate: 60", "Hints: None",
                                          " ", "Tools:", "Climbers: 2", "Bashers: 10"}));
}

TEST_F(ViewStats, RecordedHighScoresAreListed) {
  ASSERT_TRUE(load("alone.lev", {castleLevel("Alone")}, 1));
  HighScoreCl& most = level.stats.mostSaved;
  most.hasEntry = 1, most.playerName = "Ann", most.saved = 44, most.minutesLeft = 1, most.secondsLeft = 9;
  // Index 4 is the builders. The other counts are zero and must give no line, so "Builders: 3" is
  // the one skill listed.
  most.skillsUsed = {0, 0, 0, 0, 3, 0, 0, 0};
  const Lines lines = viewStatsLines();
  // The last 11 lines are the whole high score block; the lines before it are covered by the tests
  // above.
  const Lines tail(lines.end() - 11, lines.end());
  EXPECT_EQ(tail, (Lines{" ", "High Scores:", " ", "Most Saved:", "Name: Ann", "Saved: 44", "Time Left: 01:09",
                         "Builders: 3", " ", "Fastest Time:", "Nobody yet"}));
}

TEST_F(ViewStats, TheDialogListsTheLinesAndClosesTheMenuAfterDoneOrEscape) {
  ASSERT_TRUE(load("alone.lev", {castleLevel("Alone")}, 1));
  for (bool escape : {false, true}) {
    // A new plain child is added on both passes and must outlive the dialog, so one child is left
    // after the first pass and two after the second.
    root.addChild(new BaseProcCl(1));  // not a menu: stays
    class Menu : public BaseProcCl {
      int type() const override { return 4; }
    };
    root.addChild(new Menu);
    const int result = withModal([] { return viewStats(nullptr); },
                                 [escape](QDialog& d) {
                                   EXPECT_EQ(d.windowTitle(), "View Level Statistics");
                                   auto* list = control<QListWidget>(d, "10019");
                                   Lines shown;
                                   for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
                                   // The dialog has to show the same lines in the same order as
                                   // viewStatsLines() gives, so the text itself is tested once,
                                   // without a window.
                                   EXPECT_EQ(shown, viewStatsLines());
                                   auto* done = control<QPushButton>(d, "1");
                                   EXPECT_EQ(done->text(), "Done");
                                   if (escape)
                                     QTest::keyClick(&d, Qt::Key_Escape);
                                   else
                                     done->click();
                                 });
    // Escape and Done give different results, but the menu has to be gone after either.
    EXPECT_EQ(result, escape ? 2 : 1);
    EXPECT_EQ(root.findChild(4), nullptr);
    EXPECT_EQ(root.childCount(), escape ? 2 : 1);
  }
}

TEST_F(ViewStats, WithoutALoadedLevelNothingIsShownAndTheMenuStays) {
  class Menu : public BaseProcCl {
    int type() const override { return 4; }
  };
  root.addChild(new Menu);
  EXPECT_EQ(viewStats(nullptr), 2);
  ASSERT_TRUE(load("alone.lev", {castleLevel("Alone")}, 1));
  // The level is loaded now, so the invalid style alone must keep the dialog from opening.
  style.valid = 0;
  EXPECT_EQ(viewStats(nullptr), 2);
  // The menu survives both refused calls, since it is closed only once the statistics have been
  // shown.
  EXPECT_NE(root.findChild(4), nullptr);
}

}  // namespace

namespace {

// At every dialog scale the dialogs show each of their labels whole, also
// where the screen is too small for them.
TEST(DialogScale, EveryLabelFitsAtEachScale) {
  guiApp();
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    // Set before the dialogs are built, so that they are laid out at this scale.
    setDialogScale(scale);
    std::vector<std::unique_ptr<QDialog>> dialogs;
    // Both dialogs are built directly with default or no data, so neither settings nor a loaded
    // level is needed.
    dialogs.push_back(std::make_unique<Cwm_OptionsDlg>(OptionsValues{}, nullptr));
    dialogs.push_back(std::make_unique<Cwm_ViewStatsLevelBaseDlg>(nullptr));
    for (auto& dlg : dialogs) {
      SCOPED_TRACE(dlg->objectName().toStdString());
      // The lower bound grows with the scale: 195, 390 and 585 pixels.
      EXPECT_GE(dlg->minimumWidth(), scale * 195) << "at least the dialog units, scaled";
      dlg->show();
      // The pending layout work has to run before the widths below mean anything.
      QApplication::processEvents();
      // The common base class takes in push buttons, check boxes and radio buttons at once.
      for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
      for (QGroupBox* g : dlg->findChildren<QGroupBox*>())
        EXPECT_GE(g->width(), g->minimumSizeHint().width()) << g->title().toStdString();
    }
  }
  // The scale outlives this test, so it is put back to 1 for tests that run later in the same
  // program.
  setDialogScale(1);
}

}  // namespace
