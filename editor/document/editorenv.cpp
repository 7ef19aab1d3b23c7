/*
 * Passes messages and fatal conditions from the document code to whichever UI is attached, and
 * provides UIs that record or print them.
 */
#include "editor/document/editorenv.h"

#include <cstdio>

#include "common/paths.h"

void EditorVars::setProgramFolder(const std::string& folder) {
  programFolder = withSlash(folder);
  stylesFolder = programFolder + "Styles/";
  levelsFolder = programFolder + "Levels/";
  setsFolder = programFolder + "Sets/";
}

MessageAnswer QuietEditorUi::showMessage(const EditorVars& vars) {
  ++messageCount;
  lastLine1 = vars.messageLine1;
  lastLine2 = vars.messageLine2;
  return answer;
}

void QuietEditorUi::fatal(const std::string& message) {
  ++fatalCount;
  lastFatal = message;
}

// The lines stay in vars for the UI to read. Without a UI the answer is Cancel, so a command that
// asks for confirmation does not go ahead.
MessageAnswer EditorEnv::message(const std::string& line1, const std::string& line2) {
  vars.messageLine1 = line1;
  vars.messageLine2 = line2;
  return ui ? ui->showMessage(vars) : MessageAnswer::Cancel;
}

// This returns if the UI's handler does, as the recording one does, so callers cannot count on the
// program ending here.
void EditorEnv::fatal(const std::string& text) {
  if (ui) ui->fatal(text);
}

MessageAnswer PrintingEditorUi::showMessage(const EditorVars& vars) {
  QuietEditorUi::showMessage(vars);
  std::fprintf(stderr, "%s\n%s\n", vars.messageLine1.c_str(), vars.messageLine2.c_str());
  return answer;
}

void PrintingEditorUi::fatal(const std::string& message) {
  QuietEditorUi::fatal(message);
  std::fprintf(stderr, "%s\n", message.c_str());
}
