#include "editor/dialogs/cwm_setcommands.h"

#include "editor/compilers/stylecompiler.h"
#include "editor/dialogs/cwm_filedialogs.h"
#include "editor/document/editorenv.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messagebox.h"

namespace {

constexpr const char* kListFilter = "Set List Files v.2 (*.lst)";

// Shows the title in line 1 over the reason a failing operation left in line 2.
void report(EditorEnv& env, const char* title) {
  env.vars.messageLine1 = title;
  if (env.ui) env.ui->showMessage(env.vars);
}

// Loads or saves the set list at path; a failure shows the title over the
// list's own reason.
bool listFile(EditorEnv& env, const std::string& path, bool (SetListClass::*op)(const std::string&, int, int),
              const char* title) {
  if (!env.setList) return false;
  // Cleared first, so that a failure which gives no reason doesn't show the text of an earlier
  // message.
  env.vars.messageLine2.clear();
  if ((env.setList->*op)(path, nameOffsetOf(path), extensionOffsetOf(path))) return true;
  report(env, title);
  return false;
}

}  // namespace

void setNewCommand(EditorEnv& env) {
  // The list is tested first, so without one the question isn't asked.
  if (env.setList && env.message("Are you sure you want to", "start a new set?") == MessageAnswer::Ok)
    env.setList->resetList();
}

bool openSetList(EditorEnv& env, const std::string& path) {
  return listFile(env, path, &SetListClass::loadList, "Cannot load Set!");
}

bool setOpenCommand(QWidget* parent, EditorEnv& env) {
  if (!env.setList) return false;
  const SetListClass& list = *env.setList;
  std::vector<std::string> files = chooseFilesToOpen(
      parent, {"Load Set List File", kListFilter, "lst", env.vars.setsFolder, list.hasFile ? list.filePath : ""});
  // Cancelling gives an empty selection, which returns false without a message.
  return !files.empty() && openSetList(env, files.front());
}

bool saveSetListAs(EditorEnv& env, const std::string& path) {
  return listFile(env, path, &SetListClass::saveList, "Cannot save set");
}

bool setSaveAsCommand(QWidget* parent, EditorEnv& env) {
  if (!env.setList) return false;
  const SetListClass& list = *env.setList;
  std::string path = chooseFileToSave(parent, {"Save Set List to a File", kListFilter, "lst", env.vars.setsFolder,
                                               list.hasFile ? list.filePath : "Untitled.lst"});
  return !path.empty() && saveSetListAs(env, path);
}

bool setSaveCommand(QWidget* parent, EditorEnv& env) {
  if (!env.setList) return false;
  SetListClass& list = *env.setList;
  env.vars.messageLine2.clear();
  if (!list.hasFile) return setSaveAsCommand(parent, env);
  // The list already knows its path and offsets, so they are used as they are instead of being
  // worked out again as in listFile().
  if (list.saveList(list.filePath, list.nameOffset, list.extOffset)) return true;
  report(env, "Cannot Save Set");
  return false;
}

bool addCurrentLevelCommand(EditorEnv& env) {
  if (!env.setList || !env.level) return false;
  // The set list is given a file path, which a level that was never saved can't supply.
  if (!env.level->hasFile) {
    env.message("Cannot add current level.", "You must save it first.");
    return false;
  }
  return env.setList->addLevelFile(env.level->path);
}

bool generateStyle(QWidget* parent, EditorEnv& env, const std::string& templatePath) {
  MessageLines msg;
  bool compiled;
  {
    // The inner block ends the wait cursor before a failure message can open.
    WaitCursor wait;
    compiled = compileTemplate(templatePath, msg, env.vars.stylesFolder);
  }
  if (compiled) return true;
  env.vars.messageLine1 = msg.line1;
  env.vars.messageLine2 = msg.line2;
  // The compiler chooses the form of its failure: a critical message box, or the editor's own
  // message dialog, which needs env.ui. The result is false either way.
  if (msg.box)
    showMessageBox(parent, QString::fromStdString(msg.line2), QString::fromStdString(msg.line1),
                   QMessageBox::Critical);
  else if (env.ui)
    env.ui->showMessage(env.vars);
  return false;
}

bool generateStyleCommand(QWidget* parent, EditorEnv& env) {
  std::vector<std::string> files = chooseFilesToOpen(
      parent, {"Generate Style File (*.stt -> *.sty)", "Style Template Files v.2 (*.stt)", "stt",
               env.vars.stylesFolder, {}});
  return !files.empty() && generateStyle(parent, env, files.front());
}
