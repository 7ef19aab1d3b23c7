// The level property dialogs as the commands run them: controls and their
// ranges, what OK stores, what the checks refuse, and Cancel.
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dialog_support.h"
#include "editor/dialogs/cwm_colourswatch.h"
#include "editor/dialogs/cwm_infodlgs.h"
#include "editor/dialogs/cwm_leveldlgs.h"
#include "editor/dialogs/cwm_statsleveldlg.h"
#include "editor/view/musictest.h"
#include "tests/musictest/recording_output.h"

using namespace dlgtest;

namespace {

// Opens the property dialogs through the functions the commands call, works their controls by
// numeric id and then compares the level, the messages and the host's log. In whenShown the first
// function acts on the open dialog and the second one opens it, so the result is read only after
// the first has closed the dialog. Id 1 is OK and id 2 is Cancel throughout. Level text is kept in
// single bytes and converted to and from Unicode by the dialogs. Most tables share one
// DialogWorld, so the order of cases and the clearing of the log matter.
struct Range {
  int id, minimum, maximum;
};

// Checks both limits of several spin boxes and names the id in a failure. A control that is not
// found is skipped, so the remaining ones are still checked.
void expectRanges(QWidget& d, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges) {
    auto* s = control<QSpinBox>(d, r.id);
    if (!s) continue;
    EXPECT_EQ(s->minimum(), r.minimum) << r.id;
    EXPECT_EQ(s->maximum(), r.maximum) << r.id;
  }
}

// Works for push buttons, check boxes and radio buttons alike. The connected slots run before
// click returns, so callers can check the effect on the next line.
void click(QWidget& d, int id) {
  if (auto* b = control<QAbstractButton>(d, id)) b->click();
}

// ---- stats ----------------------------------------------------------------------------

class StatsDialog : public ::testing::Test {
 protected:
  // Gives each field its own value, so a control wired to the wrong field is noticed.
  void SetUp() override {
    LevelDocClass& l = w.level;
    l.name = "Caf\xE9 Level";  // Windows-1252
    l.author = "Ann";
    l.pibbetCount = 60;
    l.toSave = 30;
    l.releaseRate = 70;
    l.minutes = 3;
    l.seconds = 20;
    // Red is in the lowest byte: this is red 0x60, green 0x40, blue 0x20.
    l.background = 0x00204060;
  }
  // The dialog function returns only when the dialog is closed, so drive has to end with OK,
  // Cancel or reject.
  bool run(const std::function<void(QDialog&)>& drive) {
    bool accepted = false;
    whenShown<QDialog>(drive, [&] { accepted = runLevelStatsDialog(nullptr, w.level, w.host); });
    return accepted;
  }
  DialogWorld w;
};

TEST_F(StatsDialog, ShowsTheLevelWithTheRanges) {
  run([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Level Stats");
    // The level's single byte 0xE9 has to arrive as the one character U+00E9.
    EXPECT_EQ(control<QLineEdit>(d, 10056)->text(), QString::fromUtf8("Caf\u00e9 Level"));
    EXPECT_EQ(control<QLineEdit>(d, 10056)->maxLength(), 50);
    EXPECT_EQ(control<QLineEdit>(d, 10057)->text(), "Ann");
    EXPECT_EQ(control<QLineEdit>(d, 10057)->maxLength(), 50);
    expectRanges(d, {{10058, 1, 200}, {10061, 1, 200}, {10063, 1, 99}, {10097, 320, 1500}, {10098, 200, 1500},
                     {10113, 0, 9}, {10114, 0, 59}});
    // The size fields show the 960 by 200 of the level the test world starts with; the other
    // values come from SetUp.
    const std::pair<int, int> values[] = {{10058, 60}, {10061, 30}, {10063, 70}, {10097, 960},
                                          {10098, 200}, {10113, 3},  {10114, 20}};
    for (auto [id, v] : values) EXPECT_EQ(number(d, id), v) << id;
    // The edit field's id is the control's own; the id of the arrows that belong to it is kept as
    // a property.
    EXPECT_EQ(control<QSpinBox>(d, 10058)->property("spinId").toInt(), 10067);
    EXPECT_EQ(control<QPushButton>(d, 10140)->text(), "B. Color");
    // Not quite the stored colour, but what a 5-6-5 pixel keeps of it: 0x60 becomes 12 of 31 and
    // widens back to 0x63, 0x40 becomes 0x41 and 0x20 becomes 0x21.
    EXPECT_EQ(control<Cwm_ColourSwatch>(d, 10139)->colour(), QColor(0x63, 0x41, 0x21));
    // Typing cannot pass the range.
    auto* pibbets = control<QSpinBox>(d, 10058);
    pibbets->selectAll();
    QTest::keyClicks(pibbets, "250");
    // Typed text becomes the value only when it is interpreted. How much of "250" the spin box
    // lets in is left open; only the upper limit matters.
    pibbets->interpretText();
    EXPECT_LE(pibbets->value(), 200);
    d.reject();
  });
}

TEST_F(StatsDialog, OkStoresTheFieldsAndRoundsTheSize) {
  const struct {
    // The size typed and the size stored after rounding each side to tens: 1234 goes down to 1230
    // and 1235 goes up to 1240.
    int width, height, storedWidth, storedHeight;
    // Compares the rounded size with the current one: 964 by 204 rounds to 960 by 200, which the
    // level already has, so nothing is resized.
    bool resized;
  } cases[] = {
      {1234, 200, 1230, 200, true},
      {1235, 200, 1240, 200, true},
      {960, 205, 960, 210, true},
      {964, 204, 960, 200, false},
      {320, 200, 320, 200, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    w.host.calls.clear();
    // Puts the starting size back, because the previous case may have changed it and resized is
    // relative to it.
    ASSERT_TRUE(w.level.resize(960, 200));
    EXPECT_TRUE(run([&](QDialog& d) {
      control<QLineEdit>(d, 10056)->setText(QString::fromUtf8("Na\u00efve"));
      control<QLineEdit>(d, 10057)->setText("Bob");
      setNumber(d, 10058, 120);
      // Equal to the number of pibbets, the highest value the check lets through.
      setNumber(d, 10061, 120);
      setNumber(d, 10063, 1);
      setNumber(d, 10097, c.width);
      setNumber(d, 10098, c.height);
      // No minutes and five seconds is the shortest time the dialog accepts.
      setNumber(d, 10113, 0);
      setNumber(d, 10114, 5);
      click(d, 1);
    }));
    LevelDocClass& l = w.level;
    // Stored as a single byte again, not as the two bytes of UTF-8.
    EXPECT_EQ(l.name, "Na\xEFve");
    EXPECT_EQ(l.author, "Bob");
    EXPECT_EQ(l.pibbetCount, 120);
    EXPECT_EQ(l.toSave, 120);
    EXPECT_EQ(l.releaseRate, 1);
    EXPECT_EQ(l.minutes, 0);
    EXPECT_EQ(l.seconds, 5);
    EXPECT_EQ(l.width, c.storedWidth);
    EXPECT_EQ(l.height, c.storedHeight);
    // The terrain page has to change along with the level's own width.
    EXPECT_EQ(w.gfx.pageWidth(l.terrainPage), c.storedWidth);
    std::vector<std::string> want;
    // Compared in order: the layout comes before the change entry, and only when the size really
    // changed.
    if (c.resized) want.push_back("layout");
    want.push_back("change Level Stats");
    want.push_back("title");
    EXPECT_EQ(w.host.calls, want);
  }
}

TEST_F(StatsDialog, UnchangedSizeDoesNotResize) {
  ASSERT_TRUE(w.level.resize(320, 200));
  // The page number is kept to show that OK on the same size leaves the existing terrain page in
  // place.
  const int page = w.level.terrainPage;
  EXPECT_TRUE(run([](QDialog& d) { click(d, 1); }));
  EXPECT_EQ(w.level.terrainPage, page);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"change Level Stats", "title"}));
}

TEST_F(StatsDialog, ChecksKeepTheDialogOpen) {
  const struct {
    const char* what;
    std::function<void(QDialog&)> set;
    // The limits in the message are worked out from the other field, so they differ between the
    // two cases.
    const char* line2;
  } cases[] = {
      {"to save above the pibbets",
       [](QDialog& d) {
         // With 10 pibbets, 11 to save is inside the spin box's own range of 1 to 200; only the
         // check on OK can refuse it.
         setNumber(d, 10058, 10);
         setNumber(d, 10061, 11);
       },
       "between 1 and 10."},
      {"no minutes and three seconds",
       [](QDialog& d) {
         // Three seconds is valid in itself. With 0 minutes the lower limit rises from 0 to 5.
         setNumber(d, 10113, 0);
         setNumber(d, 10114, 3);
       },
       "between 5 and 59."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.ui.messageCount = 0;
    const LevelDocClass& l = w.level;
    EXPECT_FALSE(run([&](QDialog& d) {
      c.set(d);
      click(d, 1);
      // A refused OK leaves the dialog open, so the drive must still close it with reject; that is
      // why run returns false.
      EXPECT_TRUE(d.isVisible()) << "refused";
      EXPECT_EQ(w.ui.messageCount, 1);
      EXPECT_EQ(w.ui.lastLine1, "Please enter an integer");
      EXPECT_EQ(w.ui.lastLine2, c.line2);
      d.reject();
    }));
    // Nothing may be stored when one check fails, not even the valid count of 10 from the first
    // case.
    EXPECT_EQ(l.pibbetCount, 60);
    EXPECT_EQ(l.toSave, 30);
    EXPECT_EQ(l.seconds, 20);
  }
  // One minute makes three seconds fine; to save may equal the pibbets.
  EXPECT_TRUE(run([](QDialog& d) {
    setNumber(d, 10113, 1);
    setNumber(d, 10114, 3);
    setNumber(d, 10058, 10);
    setNumber(d, 10061, 10);
    click(d, 1);
  }));
  EXPECT_EQ(w.level.seconds, 3);
  EXPECT_EQ(w.level.toSave, 10);
}

// Picks a colour in the colour dialog that "B. Color" opens.
void pickColour(QDialog& stats, const QColor& colour, bool ok) {
  // Runs inside the stats dialog's own drive: the click on 10140 comes back only after the colour
  // dialog has closed.
  whenShown<QColorDialog>(
      [&](QColorDialog& c) {
        // The dialog opens with the level's current background, so this helper works only while
        // the colour from SetUp is still set.
        EXPECT_EQ(c.currentColor(), QColor(0x60, 0x40, 0x20));
        c.setCurrentColor(colour);
        ok ? c.accept() : c.reject();
      },
      [&] { click(stats, 10140); });
}

TEST_F(StatsDialog, TheColourChangesAtOnceAndCancelRestoresIt) {
  EXPECT_FALSE(run([&](QDialog& d) {
    pickColour(d, QColor(255, 0, 0), true);
    // Red sits in the low byte, so pure red is 0x0000FF. The level is changed while the stats
    // dialog is still open.
    EXPECT_EQ(w.level.background, 0x0000FFu) << "at once";
    EXPECT_EQ(control<Cwm_ColourSwatch>(d, 10139)->colour(), QColor(255, 0, 0));
    d.reject();
  }));
  // The colour was already written to the level, so Cancel has to put the old one back.
  EXPECT_EQ(w.level.background, 0x00204060u);

  EXPECT_TRUE(w.host.calls.empty()) << "Cancel is no change";

  // A colour dialog cancelled leaves the colour; OK keeps a new one.
  EXPECT_TRUE(run([&](QDialog& d) {
    pickColour(d, QColor(1, 2, 3), false);
    EXPECT_EQ(w.level.background, 0x00204060u);
    pickColour(d, QColor(16, 32, 48), true);
    click(d, 1);
  }));
  // 16, 32 and 48 are 0x10, 0x20 and 0x30, packed with blue highest and red lowest.
  EXPECT_EQ(w.level.background, 0x00302010u);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"change Level Stats", "title"}));
}

TEST_F(StatsDialog, TheProgramsCustomColoursOnFirstUse) {
  run([&](QDialog& d) {
    // Opening the colour dialog is enough to set up the custom colours; no colour has to be
    // accepted.
    whenShown<QColorDialog>([](QColorDialog& c) { c.reject(); }, [&] { click(d, 10140); });
    d.reject();
  });
  // The first seven slots are compared one by one, and the last slot, 15, separately below. Qt
  // keeps these colours for the whole process, not for one dialog.
  const QColor want[] = {QColor(0, 0, 0),  QColor(47, 35, 19), QColor(43, 7, 43),    QColor(19, 43, 7),
                         QColor(51, 7, 7), QColor(7, 7, 55),   QColor(255, 255, 255)};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(QColorDialog::customColor(i), want[i]) << i;
  EXPECT_EQ(QColorDialog::customColor(15), QColor(255, 255, 255));
  // The user's changes last for the run.
  QColorDialog::setCustomColor(3, QColor(9, 9, 9));
  run([&](QDialog& d) {
    whenShown<QColorDialog>([](QColorDialog& c) { c.reject(); }, [&] { click(d, 10140); });
    d.reject();
  });
  // The second opening must not fill the slots again, or slot 3 would be back at 19, 43, 7.
  EXPECT_EQ(QColorDialog::customColor(3), QColor(9, 9, 9));
}

TEST(RoundToTens, ToTheNearestTen) {
  // A last digit of 5 goes up, as 1235 and 205 show, while 1234 and 204 go down. Multiples of ten
  // stay as they are.
  const std::pair<int, int> cases[] = {{1234, 1230}, {1235, 1240}, {320, 320}, {1500, 1500}, {204, 200}, {205, 210}};
  for (auto [in, out] : cases) EXPECT_EQ(roundToTens(in), out) << in;
}

// ---- skill counts --------------------------------------------------------------------------

TEST(ToolsDialog, EightCountsFromZeroToNinetyNine) {
  // Shared by both rounds. Cancel comes first, so the second round also proves that the counts of
  // 10 + i were left alone.
  DialogWorld w;
  for (int i = 0; i < 8; ++i) w.level.skillCounts[i] = 10 + i;
  for (bool ok : {false, true}) {
    bool accepted = false;
    whenShown<QDialog>(
        [&](QDialog& d) {
          EXPECT_EQ(d.windowTitle(), "Edit Tools For This Level");
          const char* labels[] = {"Climbers", "Floaters", "Bombers", "Blockers",
                                  "Builders", "Bashers",  "Miners",  "Diggers"};
          // The captions are looked for among all labels of the dialog, so their place and order
          // are not checked.
          QStringList texts;
          for (QLabel* l : d.findChildren<QLabel*>()) texts << l->text();
          for (int i = 0; i < 8; ++i) {
            EXPECT_TRUE(texts.contains(labels[i])) << labels[i];
            // The eight fields have consecutive ids from 10077 and their arrows from 10085: for i
            // = 7 that is 10084 and 10092.
            expectRanges(d, {{10077 + i, 0, 99}});
            EXPECT_EQ(control<QSpinBox>(d, 10077 + i)->property("spinId").toInt(), 10085 + i);
            EXPECT_EQ(number(d, 10077 + i), 10 + i);
            // A different number for each skill, from 99 down to 92, so two swapped fields would
            // be noticed.
            setNumber(d, 10077 + i, 99 - i);
          }
          click(d, ok ? 1 : 2);
        },
        [&] { accepted = runLevelToolsDialog(nullptr, w.level, w.host); });
    EXPECT_EQ(accepted, ok);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.level.skillCounts[i], ok ? 99 - i : 10 + i);
  }
  // One entry after two rounds: only OK reports a change.
  EXPECT_EQ(w.host.calls, std::vector<std::string>{"change Edit Tools"});
}

// ---- background music ------------------------------------------------------------------------

class MusicDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    zabtest::StyleBuilder def;
    // Writes a default style whose music list holds one piece, number 4, with data starting like a
    // MIDI file. The other numbers used in these tests have no piece.
    def.text(0, kIdentificationText);
    def.musicList({{4, {'M', 'T', 'h', 'd'}}});
    zabtest::writeFile(w.styles("Default.sty"), def.finish());
    std::string p = w.styles("Test.sty");
    // The two numbers point into the path: the length of the folder, and the place where the three
    // letters of the extension start.
    ASSERT_TRUE(w.style.loadStyle(p, static_cast<int>(w.env.vars.stylesFolder.size()),
                                  static_cast<int>(p.size()) - 3));
    // Inside the range of 0 to 40 and different from the 4 chosen later, so both storing and
    // restoring can be seen.
    w.level.music = 12;
  }
  DialogWorld w;
  RecordingOutput out;
};

TEST_F(MusicDialog, TestPlaysStopStopsAndOkStores) {
  // Created outside the dialog, so its state can still be read after the dialog has closed.
  MusicPlayer player(w.env, out);
  bool accepted = false;
  whenShown<QDialog>(
      [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Background Music");
        expectRanges(d, {{10143, 0, 40}});
        EXPECT_EQ(number(d, 10143), 12);
        setNumber(d, 10143, 4);
        click(d, 10074);
        // The output adds a word and a space for each call, so this string is the full history
        // since the start of the test.
        EXPECT_EQ(out.calls, "open play ");
        EXPECT_EQ(player.playing, 1);
        click(d, 10076);
        EXPECT_EQ(out.calls, "open play stop close ");
        // Starts the piece again, so that OK has something to stop.
        click(d, 10074);
        click(d, 1);
      },
      [&] { accepted = runLevelMusicDialog(nullptr, w.level, player, w.host); });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(w.level.music, 4);
  EXPECT_EQ(player.playing, 0) << "OK stops the test";
  EXPECT_EQ(w.ui.messageCount, 0);
  EXPECT_EQ(w.host.calls, std::vector<std::string>{"change Select Music"});
}

TEST_F(MusicDialog, NumbersWithoutAPiece) {
  MusicPlayer player(w.env, out);
  bool accepted = true;
  whenShown<QDialog>(
      [&](QDialog& d) {
        setNumber(d, 10143, 0);
        click(d, 10074);
        EXPECT_EQ(w.ui.messageCount, 0) << "0 is no music: nothing plays, nothing is said";
        // A valid entry for the spin box, but no piece with this number exists, so the test button
        // answers with a message.
        setNumber(d, 10143, 9);
        click(d, 10074);
        EXPECT_EQ(w.ui.messageCount, 1);
        EXPECT_EQ(w.ui.lastLine1, "Cannot play specified");
        EXPECT_EQ(w.ui.lastLine2, "background music number");
        // Now a piece that exists, so that Cancel has something to stop.
        setNumber(d, 10143, 4);
        click(d, 10074);
        click(d, 2);
      },
      [&] { accepted = runLevelMusicDialog(nullptr, w.level, player, w.host); });
  EXPECT_FALSE(accepted);
  EXPECT_EQ(w.level.music, 12);
  EXPECT_EQ(player.playing, 0) << "Cancel stops the test";
  // A single open: the attempts with 0 and 9 never reached the output.
  EXPECT_EQ(out.calls, "open play stop close ");
}

// ---- grid ------------------------------------------------------------------------------------

// The grid fields of the settings.
struct Grid {
  int width, height, offsetX, offsetY;
  // Hands the four fields to the dialog, which changes them on OK and leaves them alone on Cancel.
  bool run(EditorCommandHost& host) { return runGridSizeDialog(nullptr, width, height, offsetX, offsetY, host); }
};

TEST(GridDialog, SquareGridKeepsBothSpacingsEqual) {
  DialogWorld w;
  const struct {
    const char* what;
    int width, height;
    std::function<void(QDialog&)> drive;
    int wantWidth, wantHeight;
  } cases[] = {
      {"tick copies the horizontal spacing", 4, 8,
       [](QDialog& d) {
         // The box starts unticked because the spacings 4 and 8 differ; in the next case 5 and 5
         // start it ticked.
         EXPECT_FALSE(control<QCheckBox>(d, 10163)->isChecked());
         control<QCheckBox>(d, 10163)->click();
         // Ticking takes effect at once: the vertical 8 becomes 4 before anything else is touched.
         // Later changes of the horizontal spacing are then copied as well.
         EXPECT_EQ(number(d, 10161), 4);
         setNumber(d, 10159, 6);
         EXPECT_EQ(number(d, 10161), 6);
         click(d, 1);
       },
       6, 6},
      {"a change of the vertical follows too", 5, 5,
       [](QDialog& d) {
         EXPECT_TRUE(control<QCheckBox>(d, 10163)->isChecked());
         // The link works both ways, so a change of the vertical reaches the horizontal field.
         setNumber(d, 10161, 12);
         EXPECT_EQ(number(d, 10159), 12);
         click(d, 1);
       },
       12, 12},
      {"unticked they are free", 5, 5,
       [](QDialog& d) {
         control<QCheckBox>(d, 10163)->click();
         setNumber(d, 10159, 3);
         setNumber(d, 10161, 16);
         // Still 3 after the vertical became 16, so unticking really parted the two.
         EXPECT_EQ(number(d, 10159), 3);
         click(d, 1);
       },
       3, 16},
      {"square stores the horizontal twice", 7, 9,
       [](QDialog& d) {
         // From 7 and 9 the horizontal value wins, and 7 is stored in both fields.
         control<QCheckBox>(d, 10163)->setChecked(true);
         click(d, 1);
       },
       7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The offsets start at 3 and 5, so that the reset to 0 on OK can be seen.
    Grid grid{c.width, c.height, 3, 5};
    w.host.calls.clear();
    bool accepted = false;
    whenShown<QDialog>(
        [&](QDialog& d) {
          EXPECT_EQ(d.windowTitle(), "Change Grid Resolution");
          expectRanges(d, {{10159, 2, 16}, {10161, 2, 16}});
          c.drive(d);
        },
        [&] { accepted = grid.run(w.host); });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(grid.width, c.wantWidth);
    EXPECT_EQ(grid.height, c.wantHeight);
    EXPECT_EQ(grid.offsetX, 0);
    EXPECT_EQ(grid.offsetY, 0);
    // OK ends the running tools but records no level change; the grid belongs to the settings.
    EXPECT_EQ(w.host.calls, std::vector<std::string>{"end tools"});
  }
  // The cancelled run: a typed 10 must not reach the width, the offsets keep their values and no
  // tool is ended.
  Grid grid{4, 8, 3, 5};
  w.host.calls.clear();
  whenShown<QDialog>(
      [](QDialog& d) {
        setNumber(d, 10159, 10);
        click(d, 2);
      },
      [&] { EXPECT_FALSE(grid.run(w.host)); });
  EXPECT_EQ(grid.width, 4);
  EXPECT_EQ(grid.offsetX, 3);
  EXPECT_TRUE(w.host.calls.empty());
}

// ---- introduction and hints --------------------------------------------------------------------

struct TextDialog {
  // One row for each of the two text dialogs, so the same tests run on both.
  const char* caption;
  int edit;
  // The level field the dialog edits, used as w.level.*t.text to reach the intro or the hints.
  std::string LevelDocClass::*text;
  bool (*run)(QWidget*, LevelDocClass&, EditorCommandHost&);
  const char* change;
};

const TextDialog kTextDialogs[] = {
    {"Level Introduction", 10166, &LevelDocClass::intro, runIntroTextDialog, "change Level Intro"},
    {"Edit Level Hints", 10167, &LevelDocClass::hints, runHintTextDialog, "change Level Hints"},
};

TEST(TextDialogs, KeepCrLfAndStoreTheWholeText) {
  for (const TextDialog& t : kTextDialogs) {
    SCOPED_TRACE(t.caption);
    DialogWorld w;
    // Contains an empty line and a byte above 127 at the end, the places where converting line
    // ends or characters would most easily lose something.
    w.level.*t.text = "First\r\n\r\nSecond \xE9t\xE9";
    // OK without a change keeps the text as it was.
    whenShown<QDialog>(
        [&](QDialog& d) {
          EXPECT_EQ(d.windowTitle(), t.caption);
          auto* e = control<QPlainTextEdit>(d, t.edit);
          // The edit works with a lone line feed, so CR LF is turned into one character here and
          // has to be restored on OK.
          EXPECT_EQ(e->toPlainText(), QString::fromUtf8("First\n\nSecond \u00e9t\u00e9"));
          click(d, 1);
        },
        [&] { EXPECT_TRUE(t.run(nullptr, w.level, w.host)); });
    EXPECT_EQ(w.level.*t.text, "First\r\n\r\nSecond \xE9t\xE9");
    // Return in the edit is a new line, not OK.
    whenShown<QDialog>(
        [&](QDialog& d) {
          auto* e = control<QPlainTextEdit>(d, t.edit);
          e->setFocus();
          // The new text has to go after the existing one, so the cursor is moved away from the
          // start.
          e->moveCursor(QTextCursor::End);
          QTest::keyClick(e, Qt::Key_Return);
          QTest::keyClicks(e, "Third");
          EXPECT_TRUE(d.isVisible());
          click(d, 1);
        },
        [&] { EXPECT_TRUE(t.run(nullptr, w.level, w.host)); });
    EXPECT_EQ(w.level.*t.text, "First\r\n\r\nSecond \xE9t\xE9\r\nThird");
    // Cancel changes nothing.
    whenShown<QDialog>(
        [&](QDialog& d) {
          control<QPlainTextEdit>(d, t.edit)->setPlainText("gone");
          click(d, 2);
        },
        [&] { EXPECT_FALSE(t.run(nullptr, w.level, w.host)); });
    EXPECT_EQ(w.level.*t.text, "First\r\n\r\nSecond \xE9t\xE9\r\nThird");
    // Two entries for three runs: OK reports a change even when the text stayed the same, and
    // Cancel reports none.
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{t.change, t.change}));
  }
}

TEST(TextDialogs, RefuseWhatALevelFileCannotHold) {
  for (const TextDialog& t : kTextDialogs) {
    SCOPED_TRACE(t.caption);
    DialogWorld w;
    // Two lines of 126: 254 bytes with CR LF fit, one more does not.
    const QString fits = QString(126, 'x') + "\n" + QString(126, 'x'), tooLong = fits + "y";
    whenShown<QDialog>(
        [&](QDialog& d) {
          auto* e = control<QPlainTextEdit>(d, t.edit);
          // One character too many: 126 + 2 + 127 is 255 bytes once the line end is written as CR
          // LF.
          e->setPlainText(tooLong);
          click(d, 1);
          EXPECT_TRUE(d.isVisible());
          EXPECT_EQ(w.ui.messageCount, 1);
          EXPECT_EQ(w.ui.lastLine1, "Cannot store the text.");
          // The same dialog then accepts the shorter text, so a refusal leaves it usable.
          e->setPlainText(fits);
          click(d, 1);
        },
        [&] { EXPECT_TRUE(t.run(nullptr, w.level, w.host)); });
    // The edit holds only 253 characters; the line feed counts as two bytes when stored.
    EXPECT_EQ((w.level.*t.text).size(), 254u);
  }
}

// ---- about and style information ----------------------------------------------------------------

TEST(InfoDialogs, AboutAndStyleInformation) {
  DialogWorld w;
  whenShown<QDialog>(
      [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "About This Program");
        // Label ids with their texts. Id 104, checked after the loop, holds a picture instead.
        const std::pair<int, const char*> lines[] = {{100, "The Level Editor"},
                                                     {101, "Version 2.30"},
                                                     {102, "This program was made purely for"},
                                                     {103, "fun, so, have fun!"}};
        for (auto [id, text] : lines) EXPECT_EQ(control<QLabel>(d, id)->text(), text);
        EXPECT_FALSE(control<QLabel>(d, 104)->pixmap().isNull());
        // Controls can be found by their id as object name, so a missing "2" means there is no
        // Cancel button.
        EXPECT_EQ(d.findChild<QPushButton*>("2"), nullptr) << "OK only";
        click(d, 1);
      },
      [] { runAboutDialog(nullptr); });
  // Sets the three texts to known values; the name has a byte above 127 to check the conversion
  // for labels too.
  w.style.headerText = "Frugon Mimblet Level Editor";
  w.style.styleName = "Caf\xE9";
  w.style.authorName = "Tester";
  whenShown<QDialog>(
      [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Style Information");
        EXPECT_EQ(control<QLabel>(d, 10124)->text(), "Frugon Mimblet Level Editor");
        EXPECT_EQ(control<QLabel>(d, 10125)->text(), QString::fromUtf8("Caf\u00e9"));
        EXPECT_EQ(control<QLabel>(d, 10126)->text(), "Tester");
        click(d, 1);
      },
      [&] { runStyleInfoDialog(nullptr, w.style); });
}

}  // namespace
