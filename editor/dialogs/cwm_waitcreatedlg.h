// "Creating Set": set creation run one level per turn of the event loop, with
// a progress bar and Cancel between levels. The dialog ends by itself when
// the set file is complete.
#pragma once

#include <QDialog>

#include <memory>

class QProgressBar;
class QPushButton;
class SetCreation;
struct EditorEnv;

class Cwm_WaitCreateBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_WaitCreateBaseDlg(QWidget* parent);

 protected:
  QProgressBar* progress_;
  QPushButton* cancel_;
};

class Cwm_WaitCreateDlg : public Cwm_WaitCreateBaseDlg {
  Q_OBJECT

 public:
  Cwm_WaitCreateDlg(EditorEnv& env, QWidget* parent);
  ~Cwm_WaitCreateDlg() override;

  void reject() override;
  // The run's state (for tests and the caller).
  const SetCreation& creation() const { return *creation_; }

 signals:
  // A level has been copied: `copied` of `total`.
  void levelCopied(int copied, int total);

 private:
  void start();
  void step();
  void postStep();
  std::unique_ptr<SetCreation> creation_;
  bool stepPending_ = false;
};

// The Create command: a message when the set list is empty, else the dialog.
// True when the set file was written.
bool createSetCommand(QWidget* parent, EditorEnv& env);
