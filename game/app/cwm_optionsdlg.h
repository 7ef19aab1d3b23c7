// The Options dialog "Change Options": sound, music, fading effects, frame
// rate, vertical-blank wait, buffer mode, scroll and fade speed, user name,
// and the comforts of play.
#pragma once

#include <QDialog>

#include "game/app/commands.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The six buffer modes of the list, for modes 2..7.
extern const char* const kBufferModeLabels[6];

// The dialog's controls ("OPTIONS"); object names are the control ids.
class Cwm_OptionsBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_OptionsBaseDlg(QWidget* parent);

 protected:
  QCheckBox* soundOn_;
  QCheckBox* musicOn_;
  QCheckBox* fadeEffects_;
  QRadioButton* fps60_;
  QRadioButton* fps30_;
  QButtonGroup* frameGroup_;
  QCheckBox* waitVSync_;
  QComboBox* bufferMode_;
  QCheckBox* slowerScroll_;
  QCheckBox* fasterFade_;
  QLineEdit* userName_;
  QCheckBox* skillKeepsPause_;
  QCheckBox* stepKey_;
  QCheckBox* wheelChoosesSkill_;
  QCheckBox* mapClickMovesView_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_OptionsDlg : public Cwm_OptionsBaseDlg {
  Q_OBJECT

 public:
  Cwm_OptionsDlg(const OptionsValues& values, QWidget* parent);
  // The values the controls show now.
  OptionsValues values() const;
};

// Runs the dialog over the main window and applies its values on OK. 2
// without system variables or graphic system; otherwise the dialog's result.
int options(QWidget* mainWindow);
