// "Modify Level Position": centre the level's content, or shift the whole
// level by a number of pixels.
#pragma once

#include <QDialog>

class EditorCommandHost;
class LevelDocClass;
class QPushButton;
class QRadioButton;
class QSpinBox;

class Cwm_ShiftBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_ShiftBaseDlg(QWidget* parent);

 protected:
  QRadioButton* autoCenter_;
  QRadioButton* manual_;
  QSpinBox* dx_;
  QSpinBox* dy_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_ShiftDlg : public Cwm_ShiftBaseDlg {
  Q_OBJECT

 public:
  Cwm_ShiftDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent);
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  LevelDocClass& level_;
  EditorCommandHost& host_;
};

// The Shift command; true after OK.
bool runShiftDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host);
