/*
 * Runs Qt's file dialog for a request and returns the chosen paths as strings. Opening and saving
 * share one function and differ in the modes they pass; on Cancel both return an empty result. Two
 * helpers find the name and the extension within a path.
 */
#include "editor/dialogs/cwm_filedialogs.h"

#include <QFileDialog>

#include "platform/qt/dialogs.h"

namespace {

std::vector<std::string> run(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode accept,
                             QFileDialog::FileMode mode) {
  QFileDialog dialog(parent, QString::fromUtf8(request.title), QString::fromStdString(request.folder),
                     QString::fromUtf8(request.filter));
  dialog.setObjectName("FileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(accept);
  dialog.setFileMode(mode);
  // Qt adds this to a name typed without an extension: a becomes a.lev.
  dialog.setDefaultSuffix(QString::fromUtf8(request.extension));
  if (!request.suggested.empty()) dialog.selectFile(QString::fromStdString(request.suggested));
  std::vector<std::string> files;
  if (execAbove(dialog) != QDialog::Accepted) return files;
  for (const QString& f : dialog.selectedFiles()) files.push_back(f.toStdString());
  return files;
}

}  // namespace

std::vector<std::string> chooseFilesToOpen(QWidget* parent, const FileDialogRequest& request, bool many) {
  return run(parent, request, QFileDialog::AcceptOpen, many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

std::string chooseFileToSave(QWidget* parent, const FileDialogRequest& request) {
  std::vector<std::string> f = run(parent, request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
  return f.empty() ? std::string() : f.front();
}

// /sets/a.lev has its last slash at 5 and gives 6; a bare name gives 0.
int nameOffsetOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : static_cast<int>(slash + 1);
}

// The path needs at least four characters: a.lev has 5 and gives 1, the dot's index.
int extensionOffsetOf(const std::string& path) { return static_cast<int>(path.size()) - 4; }
