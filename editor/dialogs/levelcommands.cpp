/*
 * Carries out level commands that need no dialog class of their own. Each one checks its
 * precondition before it touches the level or the view, and the two that edit the level tell the
 * host afterwards.
 */
#include "editor/dialogs/levelcommands.h"

#include "editor/dialogs/commandhost.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/leveldoc.h"
#include "editor/document/levelops.h"

void pickerCommand(EditorEnv& env, EditorCommandHost& host, int kind) {
  const char* missing = kind == SpriteSetClass::Graphics  ? "does not support graphics."
                        : kind == SpriteSetClass::Erasers ? "does not support erasers."
                                                          : "does not support sketches.";
  const SpriteSetClass* set = env.style ? env.style->setByKind(kind) : nullptr;
  if (!set || !set->hasSprites()) {
    env.message("The currenly loaded set", missing);
    return;
  }
  // Sprite set kinds double as view numbers, so choosing the picker already shown returns to view
  // 1: kind 3 in view 3 gives 1, in view 2 gives 3.
  host.switchView(host.currentViewKind() == kind ? 1 : kind);
}

void clearSketchesCommand(EditorEnv& env, EditorCommandHost& host) {
  // The question is asked only when a level exists.
  if (!env.level || env.message("Are you sure you want to", "clear all sketches?") != MessageAnswer::Ok) return;
  clearSketches(*env.level);
  host.levelChanged("Clear Sketches");
}

bool cropCommand(LevelDocClass& level, EditorCommandHost& host) {
  if (!contentBounds(level)) return false;
  cropLevel(level);
  host.layoutView();
  host.levelChanged("Crop Level");
  return true;
}
