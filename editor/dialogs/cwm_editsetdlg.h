// "Manage Current Set": the set list's levels in order, with a map preview of
// the selected one; lines move up and down, are deleted, added from files or
// loaded as the current level; the set's name is edited here too.
#pragma once

#include <QDialog>

#include <string>

class Cwm_PagePreview;
class EditorCommandHost;
class QLineEdit;
class QListWidget;
class QPushButton;
struct EditorEnv;

class Cwm_EditSetBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_EditSetBaseDlg(QWidget* parent);

 protected:
  QListWidget* list_;
  QPushButton* moveUp_;
  QPushButton* moveDown_;
  QPushButton* delete_;
  QPushButton* load_;
  QPushButton* add_;
  QPushButton* done_;
  QLineEdit* setName_;
  Cwm_PagePreview* preview_;
};

class Cwm_EditSetDlg : public Cwm_EditSetBaseDlg {
  Q_OBJECT

 public:
  static constexpr int kMaxSetName = 40;
  // Largest map picture the preview decodes.
  static constexpr int kMaxMapSide = 300;

  Cwm_EditSetDlg(EditorEnv& env, EditorCommandHost& host, QWidget* parent);
  ~Cwm_EditSetDlg() override;

  void accept() override;
  void done(int result) override;

  // The preview's state: its page of the graphics layer (-1 none), size and file.
  int previewPage() const { return previewPage_; }
  int previewWidth() const { return previewWidth_; }
  int previewHeight() const { return previewHeight_; }
  const std::string& previewFile() const { return previewFile_; }

 private:
  void refill(int select);
  void updatePreview();
  void freePreview();
  void moveUp();
  void moveDown();
  void deleteLine();
  void addFiles();
  void loadLevel();

  EditorEnv& env_;
  EditorCommandHost& host_;
  int previewPage_ = -1;
  int previewWidth_ = 0;
  int previewHeight_ = 0;
  std::string previewFile_ = "Untitled";
};

// The Manager command.
void runSetManagerDialog(QWidget* parent, EditorEnv& env, EditorCommandHost& host);
