// The choose-level dialog "Choose a Set and Level": a tree of the set files
// with their levels (or of the single level files), completed or not, the
// statistics and high scores of the selected level and its map. It opens on
// the pending level request, or else on the next level to play after the
// last one played. OK places the level request.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>
#include <QPixmap>

#include "game/data/level.h"
#include "game/data/levelstats.h"
#include "game/data/levelstatsfile.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class SetCl;

// Tree images and item data.
enum : int {
  TREE_IMAGE_SET = 0,
  TREE_IMAGE_COMPLETED = 1,
  TREE_IMAGE_NOT_COMPLETED = 2,
  TREE_DATA_SET = 10000,         // + index: a set's root item
  TREE_DATA_LEVEL_FILE = 20000,  // + index: a level file's root item
};

// The lines of the statistics list: "No Level Selected" without a choice.
std::vector<std::string> chooseLevelStatsLines(const LevelStatsCl* stats, const std::array<int, 8>& tools);

// The regular files of a folder whose names end in the extension (".set"),
// in any letter case, sorted by name; hidden files (".name") are left out.
std::vector<std::string> scanFolder(const std::string& folder, const std::string& extension);

// The three tree images, cut from the TREEBITS strip, at the dialog scale.
std::array<QPixmap, 3> treeImages();

// Which of the levels (completed flags, in order) the dialog selects after
// last (0-based) was played: the first one not completed after it, going
// round to the start; last itself when every level is completed. -1 when
// last is outside the list.
int nextUncompleted(const std::vector<bool>& completed, int last);

// Shows a page of the graphic system unscaled at its top left corner, cut to
// its own size.
class Cwm_MapPreview : public QWidget {
  Q_OBJECT

 public:
  explicit Cwm_MapPreview(QWidget* parent);
  void setPage(int page) {
    page_ = page;
    update();
  }
  int page() const { return page_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int page_ = -1;
};

// The dialog's controls ("CHOOSELEVEL"); object names are the control ids.
class Cwm_ChooseLevelBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_ChooseLevelBaseDlg(QWidget* parent);

 protected:
  QTreeWidget* tree_;
  QListWidget* list_;
  QRadioButton* setsRadio_;
  QRadioButton* levelsRadio_;
  Cwm_MapPreview* preview_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_ChooseLevelDlg : public Cwm_ChooseLevelBaseDlg {
  Q_OBJECT

 public:
  explicit Cwm_ChooseLevelDlg(QWidget* parent);
  ~Cwm_ChooseLevelDlg() override;

  int fileCount() const { return fileCount_; }
  int selectedSet() const { return selectedSet_; }
  int selectedLevel() const { return selectedLevel_; }
  int levelsMode() const { return levelsMode_; }
  const MapRecordSt& map() const { return map_; }
  const SetCl* set(int index) const;

  void accept() override;

 private:
  void setMode(int levelsMode);
  void rebuild();
  void scanFiles();
  void fillTree();
  void fillList();
  void selectionChanged();
  void clearChoice();
  void freeSets();
  QTreeWidgetItem* insertRoot(const std::string& text, int image, int data);

  int fileCount_ = 0;
  std::unique_ptr<SetCl[]> sets_;
  // The high scores of each set, read with its statistics.
  std::vector<HighScoreFile> records_;
  std::vector<QTreeWidgetItem*> items_;
  std::array<QPixmap, 3> images_;
  int selectedSet_ = -1;
  int selectedLevel_ = -1;
  LevelStatsCl stats_;
  MapRecordSt map_;
  std::array<int, 8> tools_{};
  int levelsMode_ = 0;
  bool filling_ = false;
};

// Runs the dialog over the main window. 2 without system variables or
// graphic system; otherwise the dialog's result (1 OK, 2 Cancel).
int chooseLevel(QWidget* mainWindow);
