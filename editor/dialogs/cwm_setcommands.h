// The Set menu: new, open, save and save as of the set list, adding the
// current level, and compiling a style template (Generate Style). The set
// manager and set creation have their own dialogs (cwm_editsetdlg.h,
// cwm_waitcreatedlg.h).
#pragma once

#include <string>

class QWidget;
struct EditorEnv;

// New: after the confirmation the set list is emptied.
void setNewCommand(EditorEnv& env);
// Open: a set list file chosen in the Sets folder; false on Cancel or failure.
bool setOpenCommand(QWidget* parent, EditorEnv& env);
bool openSetList(EditorEnv& env, const std::string& path);
// Save: under the list's file, or as Save As when it has none.
bool setSaveCommand(QWidget* parent, EditorEnv& env);
// Save As: a file name chosen in the Sets folder.
bool setSaveAsCommand(QWidget* parent, EditorEnv& env);
bool saveSetListAs(EditorEnv& env, const std::string& path);
// Add Current Level: the level's file at the end of the list; it must have one.
bool addCurrentLevelCommand(EditorEnv& env);
// Generate Style: a template chosen in the Styles folder, compiled into the
// style file of the same name; a failure shows the compiler's two lines.
bool generateStyleCommand(QWidget* parent, EditorEnv& env);
bool generateStyle(QWidget* parent, EditorEnv& env, const std::string& templatePath);
