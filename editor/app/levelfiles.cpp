/*
 * Runs the file commands on the core's level, style and set list once a path is known. Each
 * command clears the second message line, lets the document object do the loading or saving, and
 * on failure puts a headline in the first line and shows both. Replacing a level ends in
 * levelReplaced(), which resets tools, history and view; saving ends in markSaved() and a new
 * title.
 */
#include "editor/app/levelfiles.h"

#include "common/paths.h"
#include "common/text.h"
#include "editor/app/editorcore.h"
#include "editor/document/editorstyle.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "editor/document/undo.h"
#include "editor/view/views.h"

std::string editorTitle(const EditorCore& core) {
  std::string t = "The Level Editor - ";
  if (!core.level) return t;
  // The level name is held in code page 1252 and must be converted, while the path is used as it
  // is.
  t += cp1252ToUtf8(core.level->name);
  if (core.level->hasFile) t += " [" + baseName(core.level->path) + "]";
  return t;
}

int fileNameOffset(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "Levels/a.lev" has its last slash at 6 and gives 7; a bare file name gives 0.
  return slash == std::string::npos ? 0 : static_cast<int>(slash + 1);
}

int extensionOffset(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  // A dot before the file name belongs to a folder: "my.levels/one" has its dot at 2 but its name
  // at 10, so the result is the length, 13.
  if (dot == std::string::npos || static_cast<int>(dot) < fileNameOffset(path)) return static_cast<int>(path.size());
  return static_cast<int>(dot + 1);
}

namespace {

bool loadStyleAt(EditorCore& core, const std::string& path) {
  return core.style->loadStyle(path, static_cast<int>(core.env.vars.stylesFolder.size()), extensionOffset(path));
}

}  // namespace

bool newLevelWithStyle(EditorCore& core, const std::string& stylePath) {
  if (!core.level || !core.style) return false;
  // Tools may hold objects of the level that resetToNew() is about to discard.
  core.endTool(true);
  core.level->resetToNew();
  core.env.vars.messageLine2.clear();
  const bool loaded = loadStyleAt(core, stylePath);
  if (!loaded) {
    core.env.vars.messageLine1 = "Cannot load style file";
    // Empties the style so that nothing of a failed load remains in use.
    core.style->clear();
    if (core.env.ui) core.env.ui->showMessage(core.env.vars);
  }
  // Needed after a failed style load as well, since the level has been replaced either way.
  core.commandHost().levelReplaced();
  return loaded;
}

bool openLevelFile(EditorCore& core, const std::string& path) {
  if (!core.level) return false;
  // Cleared first because openLevel() reports its reason in this line and the test below reads it;
  // an old text could be mistaken for the new reason.
  core.env.vars.messageLine2.clear();
  // Tools may point at objects of the level being replaced.
  core.endTool(true);
  const bool good = core.level->openLevel(path, fileNameOffset(path), extensionOffset(path));
  if (!good) {
    core.switchView(VIEW_LEVEL);
    core.env.vars.messageLine1 = "Error in loading level";
    if (core.env.ui) core.env.ui->showMessage(core.env.vars);
    // A file that could not be opened left the level as it was.
    if (core.env.vars.messageLine2 == "Unable to open file") {
      // Leaves without levelReplaced(), so the unchanged level keeps its undo history. After any
      // other failure the level's content can no longer be relied on, and the code goes on to
      // reset the history.
      core.shell()->updateTitle();
      return false;
    }
  }
  core.commandHost().levelReplaced();
  return good;
}

SaveResult saveLevelFile(EditorCore& core) {
  if (!core.level) return SaveResult::Failed;
  core.env.vars.messageLine2.clear();
  // Nothing has been written at this point; the caller can ask for a name and go on with
  // saveLevelFileAs().
  if (!core.level->hasFile) return SaveResult::NeedsName;
  if (!core.level->saveCurrent()) {
    core.env.vars.messageLine1 = "Cannot Save Level";
    if (core.env.ui) core.env.ui->showMessage(core.env.vars);
    return SaveResult::Failed;
  }
  // Marked only after a successful save, so a failed one leaves the level counted as modified.
  if (core.undo) core.undo->markSaved();
  core.shell()->updateTitle();
  return SaveResult::Saved;
}

bool saveLevelFileAs(EditorCore& core, const std::string& path) {
  if (!core.level) return false;
  core.env.vars.messageLine2.clear();
  if (!core.level->saveLevel(path, fileNameOffset(path), extensionOffset(path))) {
    core.env.vars.messageLine1 = "Cannot save level";
    if (core.env.ui) core.env.ui->showMessage(core.env.vars);
    return false;
  }
  if (core.undo) core.undo->markSaved();
  // The title shows the file name, which may differ after saving under another path.
  core.shell()->updateTitle();
  return true;
}

std::string suggestedLevelPath(const EditorCore& core) {
  if (!core.level) return core.env.vars.levelsFolder;
  // A level with a file suggests that same file; otherwise the level's own suggestion is placed in
  // the levels folder.
  if (core.level->hasFile) return core.level->path;
  return core.env.vars.levelsFolder + core.level->suggestedFileName();
}

bool loadNamedStyle(EditorCore& core) {
  if (!core.style) return false;
  // A copy, so that the argument stays intact if loadStyle() writes to the style's path while it
  // runs.
  const std::string path = core.style->path;
  return core.style->loadStyle(path, core.style->folderLength, core.style->extensionStart);
}

void openCommandLineFile(EditorCore& core, const std::string& path) {
  // The length test also keeps the subtraction below from wrapping around. A bare ".lev" is
  // ignored, while "a.lev" is accepted.
  if (path.size() <= 4 || !core.level || !core.style || !core.setList) return;
  const std::string tail = path.substr(path.size() - 4);
  if (equalsNoCase(tail, ".lev")) {
    if (!core.level->openLevel(path, fileNameOffset(path), extensionOffset(path))) {
      core.env.vars.messageLine1 = "Error in loading level";
      if (core.env.ui) core.env.ui->showMessage(core.env.vars);
      // A failed load may have filled part of the level, so the start continues with a new one.
      core.level->resetToNew();
    }
  } else if (equalsNoCase(tail, ".lst")) {
    // A list that fails to load is replaced by the reset list without a message.
    if (!core.setList->loadList(path, fileNameOffset(path), extensionOffset(path))) core.setList->resetList();
  } else if (equalsNoCase(tail, ".sty")) {
    if (!loadStyleAt(core, path)) {
      core.env.vars.messageLine1 = "Cannot load style file";
      if (core.env.ui) core.env.ui->showMessage(core.env.vars);
      // Falls back to the default style. All three fields must be set before loadNamedStyle(),
      // which reads the path and both offsets from the style object.
      core.style->path = core.env.vars.stylesFolder + "Default.sty";
      core.style->folderLength = static_cast<int>(core.env.vars.stylesFolder.size());
      // The extension "sty" has three letters, so this is the offset after the dot, the same value
      // extensionOffset() would give.
      core.style->extensionStart = static_cast<int>(core.style->path.size()) - 3;
      loadNamedStyle(core);
    }
  }
  // What was loaded from the command line becomes the starting point and cannot be undone.
  core.resetHistory();
}
