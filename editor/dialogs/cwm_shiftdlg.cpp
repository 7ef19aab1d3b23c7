/*
 * Lets the user centre a level's content or move the level by typed amounts. The base class lays
 * out the controls, and the derived class ties them to one level and its host. The level stays
 * untouched until accept(), which edits it, has the host lay out the view again and then reports
 * the change.
 */
#include "editor/dialogs/cwm_shiftdlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/dialogs/commandhost.h"
#include "editor/document/leveldoc.h"
#include "editor/document/levelops.h"

Cwm_ShiftBaseDlg::Cwm_ShiftBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SHIFTLEVEL");
  setWindowTitle("Modify Level Position");
  autoCenter_ = withId(new QRadioButton("Auto Center", this), 10106);
  manual_ = withId(new QRadioButton("Manual Shift", this), 10107);
  dx_ = numberField(this, 10108, 10110, 0, 0);
  dy_ = numberField(this, 10109, 10111, 0, 0);
  auto* grid = new QGridLayout;
  grid->addWidget(autoCenter_, 0, 0, 1, 2);
  grid->addWidget(manual_, 1, 0, 1, 2);
  grid->addWidget(dx_, 2, 0);
  grid->addWidget(staticText(this, "(+)=Right  (-)=Left"), 2, 1);
  grid->addWidget(dy_, 3, 0);
  grid->addWidget(staticText(this, "(+)=Down  (-)=Up"), 3, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
}

Cwm_ShiftDlg::Cwm_ShiftDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent)
    : Cwm_ShiftBaseDlg(parent), level_(level), host_(host) {
  autoCenter_->setChecked(true);
  // A shift can reach one full level size either way, so a level 640 wide takes -640 to 640.
  dx_->setRange(-level.width, level.width);
  dy_->setRange(-level.height, level.height);
  dx_->setValue(0);
  dy_->setValue(0);
  // Giving the focus to either number (its text field included) selects
  // the manual shift.
  for (QSpinBox* s : {dx_, dy_}) {
    s->installEventFilter(this);
    if (QLineEdit* edit = s->findChild<QLineEdit*>()) edit->installEventFilter(this);
  }
  // The focus starts on a radio button, because focus reaching a number field would switch the
  // choice to manual.
  autoCenter_->setFocus();
}

// The event is only observed here; passing it on leaves the field to handle its own focus.
bool Cwm_ShiftDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) manual_->setChecked(true);
  return Cwm_ShiftBaseDlg::eventFilter(watched, event);
}

void Cwm_ShiftDlg::accept() {
  // Commits text still being edited, so that value() agrees with what the field shows.
  dx_->interpretText();
  dy_->interpretText();
  // Centring an empty level changes nothing.
  if (manual_->isChecked() || contentBounds(level_)) {
    if (manual_->isChecked())
      shiftLevel(level_, dx_->value(), dy_->value());
    else
      centerContent(level_);
    host_.layoutView();
    host_.levelChanged("Shift Level");
  }
  QDialog::accept();
}

bool runShiftDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host) {
  return acceptedDialog<Cwm_ShiftDlg>(level, host, parent);
}
