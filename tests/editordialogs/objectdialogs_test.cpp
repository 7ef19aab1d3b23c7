// The object chooser and the object editor: labels of every definition kind,
// the preview, the tool OK chooses, the flags and number OK writes back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialog_support.h"
#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/dialogs/cwm_objectdlgs.h"
#include "editor/dialogs/objectlabels.h"

using namespace dlgtest;

namespace {

// Checks the texts derived from a definition's kind and subtype, the preview's scaling, and then
// the two dialogs that use them. The chooser turns a list entry into a tool call on the host; the
// editor writes flags and a number back to one placed object. Both are driven through whenShown:
// the drive function works the open dialog and must close it before the result can be compared.
// The tests count on the test style having four definitions, numbered 0 to 3.
TEST(ObjectLabels, EveryKindAndSubtype) {
  const struct {
    // Kind 2 ignores the subtype, so 0 and 9 give the same texts. Kinds 3 and 4 read the same
    // subtype differently: 4 is a trap under kind 3 and an animation under kind 4.
    int kind, subtype;
    const char* label;
    const char* mainLine;
    const char* subLine;
    // The caption for the object's number. It depends on the pair as well: kind 3 with subtypes 6,
    // 7 and 8 asks for a transport match, but subtype 12 keeps the plain caption.
    const char* dataLabel;
  } cases[] = {
      {2, 0, "7: Window", "Main Type: Window", "", "Window Ordering"},
      {2, 9, "7: Window", "Main Type: Window", "", "Window Ordering"},
      {3, 1, "7: Act. Exit", "Main Type: Activate", "Sub Type: Exit", "Data Number"},
      {3, 2, "7: Invalid", "Main Type: Activate", "Sub Type: Invalid", "Data Number"},
      {3, 4, "7: Harmless Trap", "Main Type: Activate", "Sub Type: Harmless", "Data Number"},
      {3, 5, "7: Deadly Trap", "Main Type: Activate", "Sub Type: Death Trap", "Data Number"},
      {3, 6, "7: Teleport", "Main Type: Activate", "Sub Type: Teleporter", "Transport Matching"},
      {3, 7, "7: Receiver", "Main Type: Activate", "Sub Type: Receiver", "Transport Matching"},
      {3, 8, "7: Two-Way Teleport", "Main Type: Activate", "Sub Type: Two-Way Teleport", "Transport Matching"},
      {3, 9, "7: All Grav. Up", "Main Type: Activate", "Sub Type: All Grav. Up", "Data Number"},
      {3, 10, "7: All Grav. Down", "Main Type: Activate", "Sub Type: All Grav. Down", "Data Number"},
      {3, 11, "7: Invalid", "Main Type: Activate", "Sub Type: Invalid", "Data Number"},
      {3, 12, "7: Single Teleport", "Main Type: Activate", "Sub Type: Single Teleport", "Data Number"},
      {4, 1, "7: Exit", "Main Type: Constant", "Sub Type: Exit", "Data Number"},
      {4, 2, "7: Water", "Main Type: Constant", "Sub Type: Water", "Data Number"},
      {4, 3, "7: Fire", "Main Type: Constant", "Sub Type: Fire", "Data Number"},
      {4, 4, "7: Harmless Anim.", "Main Type: Constant", "Sub Type: Harmless", "Data Number"},
      {4, 6, "7: Invalid", "Main Type: Constant", "Sub Type: Invalid", "Data Number"},
      {4, 9, "7: One Grav. Up", "Main Type: Constant", "Sub Type: One Grav. Up", "Data Number"},
      {4, 10, "7: One Grav. Down", "Main Type: Constant", "Sub Type: One Grav. Down", "Data Number"},
      {4, 11, "7: Hint", "Main Type: Constant", "Sub Type: Hint", "Hint Number"},
      {4, 13, "7: Splat Pad", "Main Type: Constant", "Sub Type: Splat Pad", "Data Number"},
      {4, 14, "7: Anti-Splat Pad", "Main Type: Constant", "Sub Type: Anti-Splat Pad", "Data Number"},
      {0, 0, "7: Invalid", "Main Type: Invalid", "Sub Type: Invalid", "Data Number"},
      {5, 1, "7: Invalid", "Main Type: Invalid", "Sub Type: Invalid", "Data Number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.subtype));
    // The 7 is just an index for the prefix; the label does not check it against a style.
    EXPECT_EQ(definitionLabel(7, c.kind, c.subtype), c.label);
    EXPECT_EQ(mainTypeLine(c.kind), c.mainLine);
    EXPECT_EQ(subTypeLine(c.kind, c.subtype), c.subLine);
    EXPECT_EQ(dataNumberLabel(c.kind, c.subtype), c.dataLabel);
  }
}

TEST(ObjectPreview, DoubleSizeWhereItFits) {
  const struct {
    // In sprite page coordinates with right and bottom exclusive, so {10, 4, 40, 24} is 30 by 20
    // and doubles to 60 by 40.
    Rect sprite;
    int w, h;
    // A side that does not fit when doubled is cut to half the preview, rounded down, and then
    // fills the preview completely. In the last case 81 / 2 gives 40 source rows, spread over 81.
    Rect source, dest;
  } cases[] = {
      // 40 wide in 75: the left 37 pixels across the whole preview.
      {{0, 0, 40, 10}, 75, 60, {0, 0, 37, 10}, {0, 0, 75, 20}},
      {{10, 4, 40, 24}, 75, 60, {10, 4, 40, 24}, {0, 0, 60, 40}},
      {{5, 5, 45, 45}, 80, 80, {5, 5, 45, 45}, {0, 0, 80, 80}},
      {{5, 5, 46, 70}, 80, 81, {5, 5, 45, 45}, {0, 0, 80, 81}},
  };
  for (const auto& c : cases) {
    PreviewBlit b = previewBlit(c.sprite, c.w, c.h);
    EXPECT_EQ(b.source, c.source);
    EXPECT_EQ(b.dest, c.dest);
  }
}

// ---- the chooser ------------------------------------------------------------------------

class Chooser : public ::testing::Test {
 protected:
  // The result is known only after the dialog has closed, so each drive ends with OK or reject.
  bool run(const std::function<void(QDialog&)>& drive) {
    bool accepted = false;
    whenShown<QDialog>(drive, [&] { accepted = runChooseObjectDialog(nullptr, w.env, w.host); });
    return accepted;
  }
  DialogWorld w;
};

// Collects the entries in order, so one comparison covers the count, the texts and their
// positions.
QStringList items(QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

TEST_F(Chooser, ListsTheBoxesAndTheStylesDefinitions) {
  run([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Select an Object");
    EXPECT_EQ(items(control<QComboBox>(d, 10121)),
              (QStringList{"Metal Box", "One-Way Arrow Left", "One-Way Arrow Right"}));
    EXPECT_EQ(items(control<QComboBox>(d, 10122)), (QStringList{"0: Window", "1: Water", "2: Hint", "3: Act. Exit"}));
    EXPECT_EQ(control<QComboBox>(d, 10121)->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(d, 10122)->currentIndex(), 0);
    EXPECT_TRUE(control<QRadioButton>(d, 10117)->isChecked());
    EXPECT_FALSE(control<QRadioButton>(d, 10118)->isChecked());
    // The preview has its pixels from the start, even though a box is selected and nothing is
    // drawn in it yet.
    EXPECT_FALSE(control<Cwm_PagePreview>(d, 10119)->picture().pixels.empty());
    d.reject();
  });
  EXPECT_TRUE(w.host.calls.empty()) << "Cancel changes nothing";
}

TEST_F(Chooser, TheListsPickTheirRadioButtonAndThePreviewFollows) {
  run([](QDialog& d) {
    auto* preview = control<Cwm_PagePreview>(d, 10119);
    // Counts the pixels that are not 0. It reads the picture afresh at each call, so it follows
    // what the preview shows at that moment.
    auto lit = [preview] {
      int n = 0;
      for (uint16_t p : preview->picture().pixels) n += p != 0;
      return n;
    };
    EXPECT_EQ(lit(), 0) << "nothing drawn for a box";
    control<QComboBox>(d, 10122)->setCurrentIndex(1);  // water, sprite 2: 6 x 4
    EXPECT_TRUE(control<QRadioButton>(d, 10118)->isChecked());
    EXPECT_EQ(lit(), 12 * 8) << "double size";
    // The sprite is 6 by 4, so (11, 7) is the last pixel of the doubled picture and (12, 0) the
    // first one beside it.
    EXPECT_EQ(preview->picture().at(11, 7), rgb565(0, 0, 255));
    EXPECT_EQ(preview->picture().at(12, 0), 0);
    // Choosing from the box list moves the radio button back and empties the preview; the water
    // entry stays selected in the other list.
    control<QComboBox>(d, 10121)->setCurrentIndex(2);
    EXPECT_TRUE(control<QRadioButton>(d, 10117)->isChecked());
    EXPECT_EQ(lit(), 0);
    // The radio button alone brings the sprite back, because the definition list still stands at
    // entry 1.
    control<QRadioButton>(d, 10118)->click();
    EXPECT_EQ(lit(), 12 * 8);
    control<QRadioButton>(d, 10117)->click();
    EXPECT_EQ(lit(), 0);
    d.reject();
  });
}

TEST_F(Chooser, OkSelectsTheToolAndShowsTheLevelView) {
  const struct {
    const char* what;
    std::function<void(QDialog&)> pick;
    // Box tools are numbered 20 plus the list index, and object tools carry the definition's
    // index. The tool is chosen before the view changes.
    std::vector<std::string> calls;
  } cases[] = {
      {"metal box", [](QDialog&) {}, {"box tool 20", "view 1"}},
      {"one-way left", [](QDialog& d) { control<QComboBox>(d, 10121)->setCurrentIndex(1); }, {"box tool 21", "view 1"}},
      {"one-way right", [](QDialog& d) { control<QComboBox>(d, 10121)->setCurrentIndex(2); },
       {"box tool 22", "view 1"}},
      {"first definition", [](QDialog& d) { control<QRadioButton>(d, 10118)->click(); }, {"object tool 0", "view 1"}},
      {"last definition", [](QDialog& d) { control<QComboBox>(d, 10122)->setCurrentIndex(3); },
       {"object tool 3", "view 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.host.calls.clear();
    // A view other than 1, so that the switch back to the level view has something to do.
    w.host.view = 3;
    EXPECT_TRUE(run([&](QDialog& d) {
      c.pick(d);
      control<QPushButton>(d, 1)->click();
    }));
    EXPECT_EQ(w.host.calls, c.calls);
  }
}

TEST_F(Chooser, AStyleWithoutObjectsGivesNoTool) {
  w.style.objects.clear();
  EXPECT_TRUE(run([](QDialog& d) {
    EXPECT_EQ(control<QComboBox>(d, 10122)->count(), 0);
    // With an empty list there is no valid index behind this choice.
    control<QRadioButton>(d, 10118)->click();
    control<QPushButton>(d, 1)->click();
  }));
  // OK still counts as accepted and goes back to the level view, but no tool call may be made.
  EXPECT_EQ(w.host.calls, std::vector<std::string>{"view 1"});
}

TEST_F(Chooser, AnInvalidDefinitionIsListedWithItsIndex) {
  // Kind 3 with subtype 2 is one of the pairs without a name. The entry has to stay in the list,
  // so that list positions and definition indices still agree.
  w.style.objects.objects[2].kind = 3;
  w.style.objects.objects[2].subtype = 2;
  run([](QDialog& d) {
    EXPECT_EQ(control<QComboBox>(d, 10122)->itemText(2), "2: Invalid");
    d.reject();
  });
}

// ---- the object editor ----------------------------------------------------------------------

class ObjectEditor : public ::testing::Test {
 protected:
  // The object is handed to the level and not deleted here, so the returned reference is good only
  // while the level keeps it.
  StyleObjClass& place(int definition) {
    auto* o = new StyleObjClass(w.env);
    o->definitionIndex = definition;
    o->x = 30;
    o->y = 40;
    w.level.appendObject(o);
    return *o;
  }
  // Edits the given object and tells whether OK closed the dialog; drive must close it either way.
  bool run(StyleObjClass& o, const std::function<void(QDialog&)>& drive) {
    bool accepted = false;
    whenShown<QDialog>(drive, [&] { accepted = runEditObjectDialog(nullptr, o, w.env, w.host); });
    return accepted;
  }
  DialogWorld w;
};

TEST_F(ObjectEditor, ShowsTheDefinitionsTexts) {
  const struct {
    // Index 9 is past the style's last definition, 3. The dialog must still open and show the
    // invalid texts.
    int definition;
    const char* mainLine;
    const char* subLine;
    const char* dataLabel;
  } cases[] = {
      {0, "Main Type: Window", "", "Window Ordering"},
      {1, "Main Type: Constant", "Sub Type: Water", "Data Number"},
      {2, "Main Type: Constant", "Sub Type: Hint", "Hint Number"},
      {3, "Main Type: Activate", "Sub Type: Exit", "Data Number"},
      {9, "Main Type: Invalid", "Sub Type: Invalid", "Data Number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.definition);
    StyleObjClass& o = place(c.definition);
    run(o, [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Edit Selected Object");
      EXPECT_EQ(control<QLabel>(d, 10127)->text(), c.mainLine);
      EXPECT_EQ(control<QLabel>(d, 10133)->text(), c.subLine);
      EXPECT_EQ(control<QLabel>(d, 10171)->text(), c.dataLabel);
      d.reject();
    });
  }
}

TEST_F(ObjectEditor, OkWritesTheFlagsAndTheNumberCancelNothing) {
  StyleObjClass& o = place(0);
  // Two of the four flags are set, so the boxes start out mixed and a flag stuck at one value
  // would be noticed.
  o.inBack = 1;
  o.flipUpDown = 1;
  o.dataNumber = 7;
  const int checks[] = {10128, 10132, 10141, 10142};
  for (bool ok : {false, true}) {
    EXPECT_EQ(run(o,
                  [&](QDialog& d) {
                    // The same in both rounds: after the cancelled one the object must still hold
                    // its first flags and the 7.
                    const bool shown[] = {true, false, false, true};
                    for (int i = 0; i < 4; ++i) {
                      auto* box = control<QCheckBox>(d, checks[i]);
                      EXPECT_EQ(box->isChecked(), shown[i]) << checks[i];
                      // Each box is turned over, so after OK all four flags must be the opposite
                      // of what they were.
                      box->click();
                    }
                    auto* number = control<QSpinBox>(d, 10131);
                    EXPECT_EQ(number->value(), 7);
                    EXPECT_EQ(number->maximum(), 100);
                    // The top of the range, which OK has to accept.
                    number->setValue(100);
                    control<QPushButton>(d, ok ? 1 : 2)->click();
                  }),
              ok);
  }
  EXPECT_EQ(o.inBack, 0);
  EXPECT_EQ(o.fake, 1);
  EXPECT_EQ(o.flipLeftRight, 1);
  EXPECT_EQ(o.flipUpDown, 0);
  EXPECT_EQ(o.dataNumber, 100);
  // The position is not part of the dialog and must come through unchanged.
  EXPECT_EQ(o.x, 30);
  EXPECT_EQ(o.y, 40);
  // The cancelled round left no entry.
  EXPECT_EQ(w.host.calls, std::vector<std::string>{"change Edit Object"});
}

TEST_F(ObjectEditor, ANumberAboveTheRangeIsRefusedUntilCorrected) {
  StyleObjClass& o = place(0);
  // Above the dialog's limit of 100, as a level could already hold it.
  o.dataNumber = 130;
  EXPECT_TRUE(run(o, [&](QDialog& d) {
    // Shown as it is, not lowered to 100, so the user sees the real number and OK has something to
    // refuse.
    EXPECT_EQ(number(d, 10131), 130);
    control<QPushButton>(d, 1)->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(w.ui.lastLine2, "between 0 and 100.");
    // The dialog stayed open after the refusal, so the number can be corrected and OK pressed
    // again in the same run.
    setNumber(d, 10131, 12);
    control<QPushButton>(d, 1)->click();
  }));
  EXPECT_EQ(o.dataNumber, 12);
}

}  // namespace
