// The editor's process-wide objects and the bookkeeping of the current view
// and the current and suspended tool. Plain C++: the Qt windows implement
// ViewWindow and EditorShell; tests use fakes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/app/settings.h"
#include "editor/dialogs/commandhost.h"
#include "editor/document/editorenv.h"
#include "editor/view/viewwindow.h"

class BaseToolClass;
class BaseViewClass;
class EditorStyleClass;
class GraphicsLayer;
class EditorCore;
class LevelDocClass;
class MusicPlayer;
class MusicTestOutput;
class SetListClass;
class UndoHistoryClass;

enum ViewKind : int { VIEW_NONE = 0, VIEW_LEVEL = 1, VIEW_GRAPHICS = 2, VIEW_SKETCHES = 3, VIEW_ERASERS = 4 };

enum ToolKind : int {
  TOOL_NONE = 0,
  TOOL_PAN = 1,
  TOOL_GRAPHIC = 2,
  TOOL_ERASER = 3,
  TOOL_SKETCH = 4,
  TOOL_OBJECT = 5,
  TOOL_DELETE = 6,
  TOOL_MOVE = 7,
  TOOL_BOX = 8,
  TOOL_PASTE = 9,
  TOOL_VIEW = 10,
  TOOL_ACTIVATE = 11,
};

// Mouse events handed to views and tools.
enum MouseEventCode : int { EVT_LEFT_DOWN = 1, EVT_MOVE = 2, EVT_LEFT_UP = 3, EVT_RIGHT_DOWN = 4, EVT_RIGHT_UP = 5 };

// What the dialogs and level commands ask of the program, done on the
// core's views, tools and undo history.
class CoreCommandHost : public EditorCommandHost {
 public:
  explicit CoreCommandHost(EditorCore& core) : core_(core) {}
  // Tools drop the objects they point at (an operation may have removed
  // some), then the change becomes one undo step.
  void levelChanged(const char* what) override;
  void levelReplaced() override;
  bool mayReplaceLevel() override;
  void layoutView() override;
  void updateTitle() override;
  void endTools() override;
  void selectObjectTool(int definition) override;
  void selectBoxTool(int boxType) override;
  bool selectPasteTool(int page) override;
  void switchView(int kind) override;
  int currentViewKind() const override;

 private:
  EditorCore& core_;
};

class EditorCore {
 public:
  EditorCore();
  ~EditorCore();
  EditorCore(const EditorCore&) = delete;
  EditorCore& operator=(const EditorCore&) = delete;

  // Creates the graphics layer, the set list, the editor style, the music
  // test player and the level document in this order, each through the
  // fatal check; false at the first failure. env.ui must be set. The level
  // document opens version-1 levels too.
  bool createObjects();
  // Destroys the level document, the music player, the style, the set list,
  // the tools, the graphics layer and the view, in this order (the settings
  // live on).
  void destroyObjects();

  // The current view; null before the first switch.
  BaseViewClass* view() const { return view_.get(); }
  int viewKind() const;
  // Replaces the view: 1 level, 2 graphics, 3 sketch brushes, 4 erasers,
  // anything else an empty view. The new view lays itself out and its name
  // goes to the status bar.
  void switchView(int kind);

  BaseToolClass* currentTool() const { return tool_.get(); }
  BaseToolClass* suspendedTool() const { return suspended_.get(); }
  // A pan tool (kind 1) stands in front of a current tool, which is
  // suspended; any other kind ends every tool first. a, b, c are the tool's
  // arguments (unused ones -1); a kind outside 1..11 leaves no tool.
  void selectTool(int kind, int a = -1, int b = -1, int c = -1);
  // Ends the current tool: a suspended one comes back unless dropAll.
  void endTool(bool dropAll);
  int currentToolKind() const;
  // The document's objects were rebuilt or removed by others: tools drop
  // the objects they point at.
  void forgetObjects();

  // The colour of areas a view does not cover (the system's button shadow).
  uint16_t slackColour() const;
  void setSlackColour(int r, int g, int b);

  // Commits the changes since the last commit to the undo history and
  // refreshes the title when that changes whether the level is modified.
  void commitChanges();
  // The history was reset (new level, opened level): nothing to undo.
  void resetHistory();
  bool levelModified() const;

  EditorEnv env;
  EditorBars bars;
  std::unique_ptr<GraphicsLayer> gfx;
  std::unique_ptr<SetListClass> setList;
  std::unique_ptr<EditorStyleClass> style;
  std::unique_ptr<LevelDocClass> level;
  std::unique_ptr<UndoHistoryClass> undo;
  // What the music test plays through; made by createObjects() with
  // makeMusicOutput, or the synthesiser when that is empty.
  std::unique_ptr<MusicTestOutput> musicOutput;
  std::unique_ptr<MusicPlayer> music;
  std::function<std::unique_ptr<MusicTestOutput>()> makeMusicOutput;

  // The host the dialogs and level commands report to.
  EditorCommandHost& commandHost() { return commandHost_; }

  ViewWindow* viewWindow = nullptr;
  EditorShell* shell() { return shell_ ? shell_ : &quietShell_; }
  void setShell(EditorShell* s) { shell_ = s; }

 private:
  std::unique_ptr<BaseToolClass> makeTool(int kind, int a, int b, int c);

  std::unique_ptr<BaseViewClass> view_;
  std::unique_ptr<BaseToolClass> tool_;
  std::unique_ptr<BaseToolClass> suspended_;
  EditorShell* shell_ = nullptr;
  EditorShell quietShell_;
  CoreCommandHost commandHost_{*this};
  int slackR_ = 128, slackG_ = 128, slackB_ = 128;
};
