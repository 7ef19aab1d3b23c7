// What the editor's dialogs and level commands ask of the main window, its
// views and its tools. The program implements it over its own objects; the
// defaults do nothing, so a test overrides only what it watches.
#pragma once

class EditorShell {
 public:
  virtual ~EditorShell() = default;

  // The level document is about to change in place (an undo step can be
  // recorded here); `what` names the change ("Level Stats", "Crop Level").
  virtual void levelWillChange(const char* what) {}
  // The document holds another level now (opened from the set manager).
  virtual void levelReplaced() {}
  // The current view's layout() after the level's size changed.
  virtual void layoutView() {}
  // The window title and the command states follow the document.
  virtual void updateTitle() {}
  // Every tool ends (endTool(true)).
  virtual void endTools() {}
  // The placing tool of a style object definition, the drag-box tool of a
  // box type (20, 21, 22), the paste tool stamping a page that it then owns
  // (false: the page was not taken).
  virtual void selectObjectTool(int definition) {}
  virtual void selectBoxTool(int boxType) {}
  virtual bool selectPasteTool(int page) { return false; }
  // switchView(kind): 1 the level view, 2 the graphics picker, 3 the sketch
  // picker, 4 the eraser picker.
  virtual void switchView(int kind) {}
  virtual int currentViewKind() const { return 1; }
};

// The grid of the level view: spacing and offset, in level pixels.
struct GridSpacing {
  int width = 8;
  int height = 8;
  int offsetX = 0;
  int offsetY = 0;
};
