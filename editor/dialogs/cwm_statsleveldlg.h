// "Edit Level Stats": the level's name and creator, pibbet counts, release
// rate, size, time limit and background colour.
#pragma once

#include <QDialog>

#include <cstdint>

class EditorCommandHost;
class LevelDocClass;
class QColorDialog;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Cwm_ColourSwatch;

// The dialog's controls (STATSBOX); object names are the control ids.
class Cwm_StatsLevelBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_StatsLevelBaseDlg(QWidget* parent);

 protected:
  QLineEdit* name_;
  QLineEdit* creator_;
  QSpinBox* pibbets_;
  QSpinBox* toSave_;
  QSpinBox* rate_;
  QSpinBox* width_;
  QSpinBox* height_;
  QSpinBox* minutes_;
  QSpinBox* seconds_;
  QPushButton* colourButton_;
  Cwm_ColourSwatch* swatch_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_StatsLevelDlg : public Cwm_StatsLevelBaseDlg {
  Q_OBJECT

 public:
  Cwm_StatsLevelDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent);

  // The colour dialog "B. Color" opens (while it is open), for tests.
  QColorDialog* colourDialog() const { return colourDialog_; }

  void accept() override;
  void reject() override;

 private:
  void chooseColour();
  LevelDocClass& level_;
  EditorCommandHost& host_;
  uint32_t originalBackground_;
  QColorDialog* colourDialog_ = nullptr;
};

// Width and height as the stats dialog stores them: to the nearest ten.
int roundToTens(int value);

// The Stats command: runs the dialog on the level; true after OK.
bool runLevelStatsDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host);
