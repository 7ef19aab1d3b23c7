/*
 * Edits a level's texts, counts, size, time limit and background colour in one dialog. The derived
 * class copies the level into the controls when it is built, and accept() checks them and copies
 * them back. The background is the exception: chooseColour() writes it to the level at once, so
 * reject() has to put the saved colour back. The host hears of the change only from accept(),
 * after the level holds all the new values.
 */
#include "editor/dialogs/cwm_statsleveldlg.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/dialogs/cwm_colourswatch.h"
#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/dialogs/commandhost.h"
#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "platform/qt/dialogs.h"

namespace {

// QLineEdit also cuts text set by the program to this length, so a longer stored name would be
// shown, and stored on OK, shortened.
constexpr int kMaxNameLength = 50;

// The program's custom colours, set on first use; the user's changes last
// for the run (Qt keeps them for the process).
void prepareCustomColours() {
  // Filling the slots a second time would overwrite colours the user has defined since the first
  // call.
  static bool done = false;
  if (done) return;
  done = true;
  const QColor first[] = {QColor(0, 0, 0),   QColor(47, 35, 19), QColor(43, 7, 43),
                          QColor(19, 43, 7), QColor(51, 7, 7),   QColor(7, 7, 55)};
  // The six listed colours take slots 0 to 5, and the slots after them become white.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, i < 6 ? first[i] : QColor(255, 255, 255));
}

// Red sits in the lowest byte: 0x13232F gives red 47, green 35 and blue 19. The top byte is
// ignored.
QColor fromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The inverse of fromBgr(); alpha is dropped and the top byte is left zero.
uint32_t toBgr(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

}  // namespace

// Integer division does the rounding, with halves going up: 324 becomes 329 / 10 * 10 = 320, while
// 325 becomes 330. This holds for values from zero up. The dialog's size limits are themselves
// multiples of ten, so rounding cannot leave them.
int roundToTens(int value) { return (value + 5) / 10 * 10; }

Cwm_StatsLevelBaseDlg::Cwm_StatsLevelBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("STATSBOX");
  setWindowTitle("Edit Level Stats");

  name_ = withId(new QLineEdit(this), 10056);
  name_->setMaxLength(kMaxNameLength);
  creator_ = withId(new QLineEdit(this), 10057);
  creator_->setMaxLength(kMaxNameLength);
  pibbets_ = numberField(this, 10058, 10067, 1, 200);
  toSave_ = numberField(this, 10061, 10068, 1, 200);
  rate_ = numberField(this, 10063, 10069, 1, 99);
  width_ = numberField(this, 10097, 10099, 320, 1500);
  height_ = numberField(this, 10098, 10100, 200, 1500);
  minutes_ = numberField(this, 10113, 10065, 0, 9);
  seconds_ = numberField(this, 10114, 10066, 0, 59);
  colourButton_ = withId(new QPushButton("B. Color", this), 10140);
  // Push buttons in a QDialog are auto-default unless told otherwise, which could let Enter press
  // this one.
  colourButton_->setAutoDefault(false);
  swatch_ = new Cwm_ColourSwatch(this, 10139);

  auto* grid = new QGridLayout;
  grid->addWidget(staticText(this, "Level Name:"), 0, 0);
  grid->addWidget(name_, 0, 1, 1, 4);
  grid->addWidget(staticText(this, "Creator's Name:"), 1, 0);
  grid->addWidget(creator_, 1, 1, 1, 4);
  grid->addWidget(staticText(this, "Num Pibbets"), 2, 0);
  grid->addWidget(pibbets_, 2, 1);
  grid->addWidget(staticText(this, "To Save"), 3, 0);
  grid->addWidget(toSave_, 3, 1);
  grid->addWidget(staticText(this, "Release Rate"), 4, 0);
  grid->addWidget(rate_, 4, 1);
  grid->addWidget(staticText(this, "Width"), 2, 2);
  grid->addWidget(width_, 2, 3);
  grid->addWidget(staticText(this, "(320-1500)"), 2, 4);
  grid->addWidget(staticText(this, "Height"), 3, 2);
  grid->addWidget(height_, 3, 3);
  grid->addWidget(staticText(this, "(200-1500)"), 3, 4);
  grid->addWidget(staticText(this, "(rounded to 10's)"), 4, 3, 1, 2);

  auto* time = new QHBoxLayout;
  time->addWidget(staticText(this, "Min."));
  time->addWidget(minutes_);
  time->addWidget(staticText(this, ":"));
  time->addWidget(seconds_);
  time->addWidget(staticText(this, "Sec."));
  time->addStretch();
  time->addWidget(colourButton_);
  time->addWidget(swatch_);

  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(time);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
}

// The background is saved in the initialiser list, before the user can open the colour dialog.
// QSpinBox clamps what it is given, so a level value outside a field's range appears as the
// nearest limit and is stored that way on OK.
Cwm_StatsLevelDlg::Cwm_StatsLevelDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent)
    : Cwm_StatsLevelBaseDlg(parent), level_(level), host_(host), originalBackground_(level.background) {
  name_->setText(fileText(level.name));
  creator_->setText(fileText(level.author));
  pibbets_->setValue(level.pibbetCount);
  toSave_->setValue(level.toSave);
  rate_->setValue(level.releaseRate);
  width_->setValue(level.width);
  height_->setValue(level.height);
  minutes_->setValue(level.minutes);
  seconds_->setValue(level.seconds);
  GraphicsLayer* gfx = level.env().gfx;
  swatch_->setLevelColour(level.background, gfx && gfx->is555());
  connect(colourButton_, &QPushButton::clicked, this, &Cwm_StatsLevelDlg::chooseColour);
}

// Runs the colour dialog on top of this one. An accepted colour goes straight into the level, so
// opening the dialog again starts from the latest choice; a cancelled one leaves level and swatch
// as they were.
void Cwm_StatsLevelDlg::chooseColour() {
  prepareCustomColours();
  QColorDialog dialog(fromBgr(level_.background), this);
  dialog.setObjectName("ColourDialog");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  colourDialog_ = &dialog;
  int result = runModal(dialog);
  // The dialog is a local object, so the pointer must not outlive this call.
  colourDialog_ = nullptr;
  if (result != QDialog::Accepted) return;
  level_.background = toBgr(dialog.selectedColor());
  GraphicsLayer* gfx = level_.env().gfx;
  swatch_->setLevelColour(level_.background, gfx && gfx->is555());
}

// Both checks come before the first write, so a refused value leaves the dialog open and the
// level's fields unchanged.
void Cwm_StatsLevelDlg::accept() {
  for (QSpinBox* s : {pibbets_, toSave_, rate_, width_, height_, minutes_, seconds_}) s->interpretText();
  // Names the allowed range, then selects the field's content so that typing replaces it.
  auto refuse = [this](QSpinBox* field, int low, int high) {
    level_.env().message("Please enter an integer",
                         "between " + std::to_string(low) + " and " + std::to_string(high) + ".");
    field->setFocus();
    field->selectAll();
  };
  const int pibbets = pibbets_->value();
  // The upper limit follows the other field: with 50 pibbets, 60 to save is refused with "between
  // 1 and 50."
  if (toSave_->value() > pibbets) return refuse(toSave_, 1, pibbets);
  // The shortest time limit is five seconds: 0:04 is refused, while 1:00 passes because the
  // minutes are not zero.
  if (minutes_->value() == 0 && seconds_->value() < 5) return refuse(seconds_, 5, 59);

  level_.name = toFileText(name_->text());
  level_.author = toFileText(creator_->text());
  level_.pibbetCount = pibbets;
  level_.toSave = toSave_->value();
  level_.releaseRate = rate_->value();
  level_.minutes = minutes_->value();
  level_.seconds = seconds_->value();
  const int w = roundToTens(width_->value()), h = roundToTens(height_->value());
  // The rounded sizes are compared, so typing 643 for a level 640 wide causes no resize.
  if (w != level_.width || h != level_.height) {
    level_.resize(w, h);
    host_.layoutView();
  }
  // One change with the colour chosen while the dialog was open.
  host_.levelChanged("Level Stats");
  host_.updateTitle();
  QDialog::accept();
}

// QDialog also comes here for Escape and for closing the window, so those undo the colour as well.
void Cwm_StatsLevelDlg::reject() {
  level_.background = originalBackground_;
  QDialog::reject();
}

bool runLevelStatsDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host) {
  return acceptedDialog<Cwm_StatsLevelDlg>(level, host, parent);
}
