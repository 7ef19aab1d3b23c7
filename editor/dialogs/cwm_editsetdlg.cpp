/*
 * Edits the level set in place through a list, buttons and a map preview. The base class builds
 * the controls, and the derived class connects them to the set list, the current level and the
 * host. Moving, deleting and adding change the set list at once and end in refill, which rebuilds
 * the lines and updates the preview; the set name waits for accept. The preview owns one page of
 * the graphics layer, given back when another map is read, the preview empties or the dialog ends.
 */
#include "editor/dialogs/cwm_editsetdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/bytes.h"
#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/dialogs/cwm_filedialogs.h"
#include "editor/dialogs/commandhost.h"
#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/imageread.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "format/leveldir.h"

namespace {
constexpr QSize kPreviewSize(192, 60);
}  // namespace

Cwm_EditSetBaseDlg::Cwm_EditSetBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("EDITSET");
  setWindowTitle("Manage Current Set");
  list_ = withId(new QListWidget(this), 10044);
  list_->setMinimumSize(260, 180);
  moveUp_ = withId(new QPushButton("Move Up", this), 10038);
  moveDown_ = withId(new QPushButton("Move Down", this), 10039);
  delete_ = withId(new QPushButton("Delete", this), 10040);
  load_ = withId(new QPushButton("Load", this), 10151);
  add_ = withId(new QPushButton("Add...", this), 10150);
  done_ = withId(new QPushButton("Done", this), 1);
  done_->setDefault(true);
  // Otherwise Enter would press whichever of these has the focus instead of Done.
  for (QPushButton* b : {moveUp_, moveDown_, delete_, load_, add_}) b->setAutoDefault(false);
  setName_ = withId(new QLineEdit(this), 10172);
  preview_ = new Cwm_PagePreview(this, 10152, kPreviewSize);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {moveUp_, moveDown_, delete_, load_, add_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(done_);
  auto* grid = new QGridLayout(this);
  grid->addWidget(list_, 0, 0);
  grid->addLayout(buttons, 0, 1);
  grid->addWidget(staticText(this, "Set Name"), 1, 0);
  grid->addWidget(setName_, 2, 0, 1, 2);
  grid->addWidget(staticText(this, "Map Preview:"), 3, 0);
  grid->addWidget(preview_, 4, 0, 1, 2);
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
}

Cwm_EditSetDlg::Cwm_EditSetDlg(EditorEnv& env, EditorCommandHost& host, QWidget* parent)
    : Cwm_EditSetBaseDlg(parent), env_(env), host_(host) {
  setName_->setMaxLength(kMaxSetName);
  if (env.setList) setName_->setText(fileText(env.setList->setName));
  connect(list_, &QListWidget::currentRowChanged, this, &Cwm_EditSetDlg::updatePreview);
  connect(list_, &QListWidget::itemDoubleClicked, this, &Cwm_EditSetDlg::loadLevel);
  connect(moveUp_, &QPushButton::clicked, this, &Cwm_EditSetDlg::moveUp);
  connect(moveDown_, &QPushButton::clicked, this, &Cwm_EditSetDlg::moveDown);
  connect(delete_, &QPushButton::clicked, this, &Cwm_EditSetDlg::deleteLine);
  connect(add_, &QPushButton::clicked, this, &Cwm_EditSetDlg::addFiles);
  connect(load_, &QPushButton::clicked, this, &Cwm_EditSetDlg::loadLevel);
  refill(0);
}

// Covers a dialog destroyed without passing through done; after done the page is already -1, so it
// isn't freed twice.
Cwm_EditSetDlg::~Cwm_EditSetDlg() { freePreview(); }

// Rebuilds the lines and selects the given row, or none when it is out of range. Rows count from 0
// and nodes from 1, hence the + 1 wherever a row becomes a node.
void Cwm_EditSetDlg::refill(int select) {
  {
    // Clearing and selecting would each set off updatePreview midway; the one call after the block
    // replaces them.
    QSignalBlocker quiet(list_);
    list_->clear();
    if (env_.setList) {
      int n = 1;
      for (SetNodeClass* node = env_.setList->nodeAt(1); node; node = env_.setList->nodeAt(++n))
        list_->addItem(QString::number(n) + ": " + fileText(node->levelName));
    }
    list_->setCurrentRow(select >= 0 && select < list_->count() ? select : -1);
  }
  updatePreview();
}

void Cwm_EditSetDlg::freePreview() {
  if (env_.gfx && previewPage_ >= 0) env_.gfx->freePage(previewPage_);
  previewPage_ = -1;
  previewWidth_ = previewHeight_ = 0;
}

// Opens the selected node's level file, enters its map entry and decodes that into a page. With no
// selection or no map entry the preview empties silently; a file that can't be opened or a map
// that can't be read also shows a message.
void Cwm_EditSetDlg::updatePreview() {
  const int row = list_->currentRow();
  SetNodeClass* node = env_.setList && row >= 0 ? env_.setList->nodeAt(row + 1) : nullptr;
  auto nothing = [this](const char* line2) {
    freePreview();
    previewFile_ = "Untitled";
    preview_->clearPicture();
    if (line2) env_.message("Big Fat Error! Cannot", line2);
  };
  if (!node) return nothing(nullptr);
  // A line that was just moved keeps its file, so its map isn't decoded again.
  if (node->fileName == previewFile_) return;
  FileInStream in;
  if (!in.open(env_.setList->resolveLevelPath(node->fileName))) return nothing("open selected file!");
  LevelDirectory dir;
  if (!dir.read(in) || dir.entry[LEV_MAP] == 0 || !dir.enter(in, LEV_MAP)) return nothing(nullptr);
  freePreview();
  if (!env_.gfx ||
      !readImageToPage(*env_.gfx, in, previewPage_, previewWidth_, previewHeight_, true, kMaxMapSide))
    return nothing("load map inside of file!");
  previewFile_ = node->fileName;
  preview_->setPicture(*env_.gfx->page(previewPage_), env_.gfx->is555());
}

void Cwm_EditSetDlg::moveUp() {
  const int i = list_->currentRow();
  // Without a selection i is -1, and the top line is 0; neither can move up.
  if (i < 1 || !env_.setList) return;
  env_.setList->moveUp(i + 1);
  refill(i - 1);
}

void Cwm_EditSetDlg::moveDown() {
  const int i = list_->currentRow();
  if (i < 0 || i + 1 >= list_->count() || !env_.setList) return;
  env_.setList->moveDown(i + 1);
  refill(i + 1);
}

void Cwm_EditSetDlg::deleteLine() {
  const int i = list_->currentRow();
  if (i < 0 || !env_.setList) return;
  env_.setList->removeAt(i + 1);
  const int left = env_.setList->count();
  // Selects the line that took the deleted one's place, or the new last line: of 3 lines, deleting
  // row 2 selects row 1. Deleting a sole line gives -1.
  refill(i < left ? i : left - 1);
}

void Cwm_EditSetDlg::addFiles() {
  if (!env_.setList) return;
  std::vector<std::string> files = chooseFilesToOpen(
      this, {"Select Level File", "Level Files v.2 (*.lev)", "lev", env_.vars.levelsFolder, {}}, true);
  if (files.empty()) return;
  env_.vars.messageLine2.clear();
  for (const std::string& f : files) {
    // The first refusal ends the loop, but files added before it stay in the set.
    if (!env_.setList->addLevelFile(f)) {
      env_.vars.messageLine1 = "Cannot Add Filename!";
      if (env_.ui) env_.ui->showMessage(env_.vars);
      break;
    }
  }
  refill(0);
}

void Cwm_EditSetDlg::loadLevel() {
  const int row = list_->currentRow();
  SetNodeClass* node = env_.setList && row >= 0 ? env_.setList->nodeAt(row + 1) : nullptr;
  if (!node || !env_.level) return;
  std::string path = env_.setList->resolveLevelPath(node->fileName);
  if (path == env_.level->path) return;
  if (!host_.mayReplaceLevel()) return;
  env_.vars.messageLine2.clear();
  bool opened = env_.level->openLevel(path, nameOffsetOf(path), extensionOffsetOf(path));
  // Comes before the result is checked, so the host also hears of an open that failed.
  host_.levelReplaced();
  if (!opened) {
    env_.vars.messageLine1 = "Cannot Load Level";
    if (env_.ui) env_.ui->showMessage(env_.vars);
    return;
  }
  host_.updateTitle();
  accept();
}

// Closing by reject skips this and leaves the set name as it was, though moves, deletions and
// additions remain.
void Cwm_EditSetDlg::accept() {
  if (env_.setList) env_.setList->setName = toFileText(setName_->text());
  QDialog::accept();
}

// QDialog's accept and reject both come through here, so either way of closing frees the page.
void Cwm_EditSetDlg::done(int result) {
  freePreview();
  QDialog::done(result);
}

void runSetManagerDialog(QWidget* parent, EditorEnv& env, EditorCommandHost& host) {
  if (!env.setList) return;
  Cwm_EditSetDlg dialog(env, host, parent);
  runModal(dialog);
}
