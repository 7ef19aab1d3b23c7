// The view-stats dialog "View Level Statistics": everything known about the
// level that is loaded, read-only.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

class QListWidget;
class QPushButton;

// The lines of the list for the loaded level, set and level style.
std::vector<std::string> viewStatsLines();

// The dialog's controls ("VIEWSTATS"); object names are the control ids.
class Cwm_ViewStatsLevelBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_ViewStatsLevelBaseDlg(QWidget* parent);

 protected:
  QListWidget* list_;
  QPushButton* done_;
};

class Cwm_ViewStatsLevelDlg : public Cwm_ViewStatsLevelBaseDlg {
  Q_OBJECT

 public:
  explicit Cwm_ViewStatsLevelDlg(QWidget* parent);
};

// Whether the dialog has something to show: a loaded level of a valid set
// with a valid level style.
bool viewStatsAvailable();
// Runs the dialog over the main window and closes the window menu
// afterwards. 2 when there is nothing to show; otherwise the dialog's result.
int viewStats(QWidget* mainWindow);
