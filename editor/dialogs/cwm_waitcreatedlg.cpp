/*
 * Creates a set file behind a progress dialog without blocking the event loop. start() begins the
 * run, and each step() does one piece of work and queues the next through postStep() while the
 * state is Copying. Any other state closes the dialog, and createSetCommand() reads the final
 * state to learn whether the set was written.
 */
#include "editor/dialogs/cwm_waitcreatedlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/compilers/setcreation.h"
#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/document/editorenv.h"
#include "editor/document/setlist.h"

Cwm_WaitCreateBaseDlg::Cwm_WaitCreateBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("WAITCREATE");
  setWindowTitle("Creating Set");
  progress_ = withId(new QProgressBar(this), 10154);
  progress_->setMinimumWidth(240);
  cancel_ = withId(new QPushButton("Cancel", this), 2);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(cancel_);
  row->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addWidget(staticText(this, "Please wait while the levels are copied", 100));
  all->addWidget(progress_);
  all->addLayout(row);
  // reject() is virtual, so a click reaches the derived override, which cancels the run.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

Cwm_WaitCreateDlg::Cwm_WaitCreateDlg(EditorEnv& env, QWidget* parent)
    : Cwm_WaitCreateBaseDlg(parent), creation_(std::make_unique<SetCreation>(env, *env.setList)) {
  creation_->setProgress([this](int copied, int total) {
    progress_->setValue(copied);
    // A report of zero copied levels moves the bar but sends no signal.
    if (copied > 0) emit levelCopied(copied, total);
  });
  // The run begins once the dialog's own event loop turns.
  QMetaObject::invokeMethod(this, &Cwm_WaitCreateDlg::start, Qt::QueuedConnection);
}

// Defined here, where SetCreation is a complete type, as the unique_ptr needs to delete it.
Cwm_WaitCreateDlg::~Cwm_WaitCreateDlg() = default;

// If the run cannot begin, the base reject() closes the dialog directly, since there is nothing to
// cancel.
void Cwm_WaitCreateDlg::start() {
  if (!creation_->begin()) {
    QDialog::reject();
    return;
  }
  progress_->setRange(0, creation_->levelCount());
  progress_->setValue(0);
  postStep();
}

void Cwm_WaitCreateDlg::postStep() {
  // At most one step waits in the queue.
  if (stepPending_) return;
  stepPending_ = true;
  QMetaObject::invokeMethod(this, &Cwm_WaitCreateDlg::step, Qt::QueuedConnection);
}

void Cwm_WaitCreateDlg::step() {
  // Cleared first, or postStep() below would refuse to queue the next step.
  stepPending_ = false;
  // A step queued before Cancel can still arrive afterwards; it must do nothing.
  if (!creation_->busy()) return;
  creation_->step();
  switch (creation_->state()) {
    case SetCreation::State::Copying: postStep(); break;
    case SetCreation::State::Complete: accept(); break;
    default: QDialog::reject(); break;
  }
}

void Cwm_WaitCreateDlg::reject() {
  creation_->cancel();
  QDialog::reject();
}

bool createSetCommand(QWidget* parent, EditorEnv& env) {
  // The dialog's constructor dereferences the set list, so it must exist by then.
  if (!env.setList) return false;
  if (env.setList->count() == 0) {
    env.message("Cannot save set.", "No levels in current set.");
    return false;
  }
  Cwm_WaitCreateDlg dialog(env, parent);
  runModal(dialog);
  return dialog.creation().state() == SetCreation::State::Complete;
}
