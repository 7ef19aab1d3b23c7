/*
 * Lets the user edit a level's skill counts, music number, introduction and hints, and the grid
 * spacing. Each dialog has two layers: the base constructor builds the widgets, and the derived
 * class copies the current values in, keeps references to the originals and writes back in
 * accept(), so a cancelled dialog leaves them untouched. The level dialogs call levelChanged once
 * the new values are stored; the grid dialog calls endTools instead. Both text dialogs share
 * LevelTextBinding, whose store() can refuse a text and so keep its dialog open.
 */
#include "editor/dialogs/cwm_leveldlgs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/text.h"
#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/dialogs/commandhost.h"
#include "editor/document/editorenv.h"
#include "editor/document/leveldoc.h"
#include "editor/view/musictest.h"

// ---- skill counts -------------------------------------------------------------------

namespace {
// The order is that of LevelDocClass::skillCounts: label i stands beside counts_[i], which is
// loaded from and stored to skillCounts[i]. Reordering the labels alone would put counts under the
// wrong skill.
const char* const kSkillLabels[8] = {"Climbers", "Floaters", "Bombers", "Blockers",
                                     "Builders", "Bashers",  "Miners",  "Diggers"};
}  // namespace

Cwm_ToolsLevelBaseDlg::Cwm_ToolsLevelBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TOOLSLEVEL");
  setWindowTitle("Edit Tools For This Level");
  auto* grid = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    counts_[i] = numberField(this, 10077 + i, 10085 + i, 0, 99);
    // Two blocks of four rows, each block a label column and a field column. For i = 5 (Bashers)
    // the row is 1 and the column 2, so the label goes to column 2 and the field to column 3.
    int row = i % 4, column = i / 4 * 2;
    grid->addWidget(staticText(this, kSkillLabels[i]), row, column);
    grid->addWidget(counts_[i], row, column + 1);
  }
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
}

Cwm_ToolsLevelDlg::Cwm_ToolsLevelDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent)
    : Cwm_ToolsLevelBaseDlg(parent), level_(level), host_(host) {
  for (int i = 0; i < 8; ++i) counts_[i]->setValue(level.skillCounts[i]);
}

void Cwm_ToolsLevelDlg::accept() {
  for (int i = 0; i < 8; ++i) {
    // interpretText settles text that is still being typed, so value() returns a finished number
    // within the field's range.
    counts_[i]->interpretText();
    level_.skillCounts[i] = counts_[i]->value();
  }
  host_.levelChanged("Edit Tools");
  QDialog::accept();
}

bool runLevelToolsDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host) {
  return acceptedDialog<Cwm_ToolsLevelDlg>(level, host, parent);
}

// ---- background music -----------------------------------------------------------------

Cwm_MusicLevelBaseDlg::Cwm_MusicLevelBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("MUSICSEL");
  setWindowTitle("Select Background Music");
  number_ = numberField(this, 10143, 10144, 0, 40);
  test_ = withId(new QPushButton("Test", this), 10074);
  stop_ = withId(new QPushButton("Stop", this), 10076);
  // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
  // start or stop the music instead of confirming the dialog.
  for (QPushButton* b : {test_, stop_}) b->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(staticText(this, "Music Number (0-40)"));
  row->addWidget(number_);
  row->addWidget(test_);
  row->addWidget(stop_);
  auto* all = new QVBoxLayout(this);
  all->addLayout(row);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
}

Cwm_MusicLevelDlg::Cwm_MusicLevelDlg(LevelDocClass& level, MusicPlayer& player, EditorCommandHost& host,
                                     QWidget* parent)
    : Cwm_MusicLevelBaseDlg(parent), level_(level), player_(player), host_(host) {
  // Only the number is loaded here; nothing plays until Test is clicked.
  number_->setValue(level.music);
  connect(test_, &QPushButton::clicked, this, &Cwm_MusicLevelDlg::testMusic);
  connect(stop_, &QPushButton::clicked, this, [this] { player_.stop(); });
}

// Stops the previous test before starting the next and reads the number from the field, not from
// the level, so a choice can be heard before OK stores it.
void Cwm_MusicLevelDlg::testMusic() {
  player_.stop();
  number_->interpretText();
  int number = number_->value();
  // Number 0 plays nothing and gives no message, so testing it only silences the previous test.
  // The message appears only when play() reports failure for a nonzero number.
  if (number != 0 && !player_.play(number))
    level_.env().message("Cannot play specified", "background music number");
}

void Cwm_MusicLevelDlg::accept() {
  player_.stop();
  number_->interpretText();
  level_.music = number_->value();
  host_.levelChanged("Select Music");
  QDialog::accept();
}

// QDialog routes Escape and the close box through reject(), so stopping the player here covers
// those ways out too. accept() doesn't pass through here and stops the player itself.
void Cwm_MusicLevelDlg::reject() {
  player_.stop();
  QDialog::reject();
}

bool runLevelMusicDialog(QWidget* parent, LevelDocClass& level, MusicPlayer& player, EditorCommandHost& host) {
  return acceptedDialog<Cwm_MusicLevelDlg>(level, player, host, parent);
}

// ---- grid spacing ------------------------------------------------------------------------

Cwm_GridSizeBaseDlg::Cwm_GridSizeBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("GRIDSIZE");
  setWindowTitle("Change Grid Resolution");
  horizontal_ = numberField(this, 10159, 10160, 2, 16);
  vertical_ = numberField(this, 10161, 10162, 2, 16);
  square_ = withId(new QCheckBox("Square Grid", this), 10163);
  auto* grid = new QGridLayout;
  grid->addWidget(staticText(this, "Horizontal Spacing (2 - 16):"), 0, 0);
  grid->addWidget(horizontal_, 0, 1);
  grid->addWidget(staticText(this, "Vertical Spacing (2 - 16):"), 1, 0);
  grid->addWidget(vertical_, 1, 1);
  grid->addWidget(square_, 2, 0, 1, 2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
}

Cwm_GridSizeDlg::Cwm_GridSizeDlg(GridFields grid, EditorCommandHost& host, QWidget* parent)
    : Cwm_GridSizeBaseDlg(parent), grid_(grid), host_(host) {
  horizontal_->setValue(grid.width);
  vertical_->setValue(grid.height);
  // Equal spacings open with the fields linked: 8 by 8 starts checked, 8 by 4 starts unchecked and
  // the two can be changed separately.
  square_->setChecked(grid.width == grid.height);
  // Each field drives the other through follow(). Its setValue raises the other field's
  // valueChanged, which calls follow() the other way round; by then both values agree, so the
  // exchange ends there. Changing 8 to 12 horizontally sets the vertical field to 12, and the
  // return call does nothing.
  connect(horizontal_, &QSpinBox::valueChanged, this, [this] { follow(horizontal_, vertical_); });
  connect(vertical_, &QSpinBox::valueChanged, this, [this] { follow(vertical_, horizontal_); });
  // Checking the box makes the horizontal value win; unchecking it leaves both numbers as they
  // are.
  connect(square_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) vertical_->setValue(horizontal_->value());
  });
}

void Cwm_GridSizeDlg::follow(QSpinBox* changed, QSpinBox* other) {
  // Only a valid number is reported as a change; the other field may hold
  // unfinished text, which the copy replaces.
  if (square_->isChecked() && (other->value() != changed->value() || !other->hasAcceptableInput()))
    other->setValue(changed->value());
}

// Settles both fields first, since settling one may still change the other through follow(). The
// results are then written through the references in grid_, straight into the caller's variables.
void Cwm_GridSizeDlg::accept() {
  horizontal_->interpretText();
  vertical_->interpretText();
  grid_.width = horizontal_->value();
  // With the box checked the horizontal value is used for both, so the stored grid is square
  // whatever the vertical field holds.
  grid_.height = square_->isChecked() ? horizontal_->value() : vertical_->value();
  grid_.offsetX = grid_.offsetY = 0;
  host_.endTools();
  QDialog::accept();
}

bool runGridSizeDialog(QWidget* parent, int& width, int& height, int& offsetX, int& offsetY,
                       EditorCommandHost& host) {
  // GridFields holds references, so copying it into the dialog still leaves it pointing at the
  // caller's four integers, which must outlive the dialog.
  return acceptedDialog<Cwm_GridSizeDlg>(GridFields{width, height, offsetX, offsetY}, host, parent);
}

// ---- introduction and hints ----------------------------------------------------------------

void LevelTextBinding::load(QPlainTextEdit* edit) const { edit->setPlainText(fileText(fromCrLf(text))); }

// Converts the edit's text to the stored form, checks it and only then replaces the level's text.
// On false the level is unchanged and levelChanged has not been called.
bool LevelTextBinding::store(QPlainTextEdit* edit) const {
  std::string stored = toCrLf(toFileText(edit->toPlainText()));
  // The size is measured after the conversion to CR LF, so each line break counts as two
  // characters: three lines of 10 characters take 34. A text of exactly kMaxText still fits.
  if (stored.size() > LevelDocClass::kMaxText) {
    level.env().message("Cannot store the text.", tooLong);
    edit->setFocus();
    return false;
  }
  text = std::move(stored);
  host.levelChanged(change);
  return true;
}

namespace {

// With wrap, long lines fold at the edit's width and no horizontal bar is needed; without it, a
// line stays whole and the bar appears when it is too long to show.
QPlainTextEdit* textEdit(QWidget* parent, int id, bool wrap) {
  auto* e = withId(new QPlainTextEdit(parent), id);
  e->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  e->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  e->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tab moves on to the next control instead of entering a tab character into the text.
  e->setTabChangesFocus(true);
  e->setMinimumSize(360, 160);
  return e;
}

}  // namespace

Cwm_IntroTextBaseDlg::Cwm_IntroTextBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("INTROTEXT");
  setWindowTitle("Level Introduction");
  edit_ = textEdit(this, 10166, false);
  auto* all = new QVBoxLayout(this);
  all->addWidget(staticText(this, "Type in a Level Introduction:"));
  all->addWidget(edit_);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
  // Must follow okCancelRow, which sets ok_. Enter belongs to the text here, so OK gives up its
  // role as the default button.
  ok_->setDefault(false);
  ok_->setAutoDefault(false);
}

// The binding refers to level.intro itself, not to a copy, so the level must outlive the dialog.
// The last two strings are the name passed to levelChanged and the second line of the refusal
// message.
Cwm_IntroTextDlg::Cwm_IntroTextDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent)
    : Cwm_IntroTextBaseDlg(parent),
      text_{level, level.intro, host, "Level Intro", "The introduction is too long."} {
  text_.load(edit_);
}

// A refused text leaves the dialog open with everything typed still in the edit, so it can be
// shortened and confirmed again.
void Cwm_IntroTextDlg::accept() {
  if (text_.store(edit_)) QDialog::accept();
}

Cwm_HintTextBaseDlg::Cwm_HintTextBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("HINTTEXT");
  setWindowTitle("Edit Level Hints");
  edit_ = textEdit(this, 10167, true);
  auto* all = new QVBoxLayout(this);
  all->addWidget(staticText(this, "Type in text for every hint here."));
  all->addWidget(staticText(this, "Insert ONE blank line between hints."));
  all->addWidget(edit_);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
  ok_->setDefault(false);
  ok_->setAutoDefault(false);
}

// Works as the introduction dialog does, with the binding on level.hints.
Cwm_HintTextDlg::Cwm_HintTextDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent)
    : Cwm_HintTextBaseDlg(parent), text_{level, level.hints, host, "Level Hints", "The hints are too long."} {
  text_.load(edit_);
}

void Cwm_HintTextDlg::accept() {
  if (text_.store(edit_)) QDialog::accept();
}

bool runIntroTextDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host) {
  return acceptedDialog<Cwm_IntroTextDlg>(level, host, parent);
}

bool runHintTextDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host) {
  return acceptedDialog<Cwm_HintTextDlg>(level, host, parent);
}
