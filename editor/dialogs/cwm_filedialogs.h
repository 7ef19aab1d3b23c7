// The editor's file dialogs: Qt's own (not the desktop's), so that they look
// the same everywhere and tests can drive them. Name filters match without
// regard to case.
#pragma once

#include <string>
#include <vector>

class QWidget;

struct FileDialogRequest {
  const char* title;
  const char* filter;     // "Level Files v.2 (*.lev)"
  const char* extension;  // default suffix, without the dot
  std::string folder;     // where it starts
  std::string suggested;  // a file name or path to preselect (may be empty)
};

// Existing files to open (one, or several with many); empty on Cancel.
std::vector<std::string> chooseFilesToOpen(QWidget* parent, const FileDialogRequest& request, bool many = false);
// A file to save to, asking before an existing one is replaced; empty on Cancel.
std::string chooseFileToSave(QWidget* parent, const FileDialogRequest& request);

// Where a path's file name starts (after the last separator) and its
// extension (the last four characters).
int nameOffsetOf(const std::string& path);
int extensionOffsetOf(const std::string& path);
