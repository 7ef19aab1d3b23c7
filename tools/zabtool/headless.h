// The game's global objects that its loaders need (settings with the folders,
// pages, a quiet window service), made without a display or an audio device
// for the lifetime of one command: G.sound stays null. The previous globals
// come back on destruction.
#pragma once

#include <memory>
#include <string>

#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "format/replayfile.h"
#include "game/app/systemvars.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/media/graphics.h"

namespace zabtool {

class HeadlessGame {
 public:
  // stylesFolder: where StyleCl looks for style files (ends in "/" or not).
  explicit HeadlessGame(const std::string& stylesFolder);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  SystemVars& sys() { return *sys_; }
  GraphicSystem& gfx() { return *gfx_; }

 private:
  GameWorld saved_;
  HeadlessUi ui_;
  std::unique_ptr<SystemVars> sys_;
  std::unique_ptr<GraphicSystem> gfx_;
};

// The folder part of a path with "/" at the end ("./" when it has none).
std::string folderOf(const std::string& path);

// The editor's document objects for one command: the folders of a program
// folder, a graphics layer, the editor style and a new level.
class EditorSession {
 public:
  EditorSession(const std::string& programFolder, EditorUi& ui);
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  GraphicsLayer gfx;
  EditorEnv env;
  EditorStyleClass style;
  LevelDocClass level;
};

// Saves the session's level to out as the editor's Save does; false after
// printing "Cannot save level" and the reason on standard error.
bool saveSessionLevel(EditorSession& session, const std::string& out);

// The set or level file a replay was recorded on, looked for beside the
// replay, in the Sets or Levels folder beside the replay's folder, and in
// those of the current folder; "" when it is in none of them.
std::string findReplayLevel(const ReplayFile& replay, const std::string& replayPath);

}  // namespace zabtool
