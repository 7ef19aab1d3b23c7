#include "editor/dialogs/levelcommands.h"

#include "editor/dialogs/editorshell.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/leveldoc.h"
#include "editor/document/levelops.h"

void pickerCommand(EditorEnv& env, EditorShell& shell, int kind) {
  const char* missing = kind == SpriteSetClass::Graphics  ? "does not support graphics."
                        : kind == SpriteSetClass::Erasers ? "does not support erasers."
                                                          : "does not support sketches.";
  const SpriteSetClass* set = env.style ? env.style->setByKind(kind) : nullptr;
  if (!set || !set->loaded) {
    env.message("The currenly loaded set", missing);
    return;
  }
  shell.switchView(shell.currentViewKind() == kind ? 1 : kind);
}

void clearSketchesCommand(EditorEnv& env, EditorShell& shell) {
  if (!env.level || env.message("Are you sure you want to", "clear all sketches?") != MessageAnswer::Ok) return;
  shell.levelWillChange("Clear Sketches");
  clearSketches(*env.level);
}

bool cropCommand(LevelDocClass& level, EditorShell& shell) {
  if (!contentBounds(level)) return false;
  shell.levelWillChange("Crop Level");
  cropLevel(level);
  shell.layoutView();
  return true;
}
