// What the editor's dialogs and level commands ask of the main window, its
// views, its tools and its undo history. The program implements it over its
// own objects; the defaults do nothing, so a test overrides only what it
// watches.
#pragma once

class EditorCommandHost {
 public:
  virtual ~EditorCommandHost() = default;

  // The level document has just changed in place: one step of undo;
  // `what` names the change ("Level Stats", "Crop Level").
  virtual void levelChanged(const char* what) {}
  // The document holds another level now (opened from the set manager).
  virtual void levelReplaced() {}
  // Before the document is replaced: false when the level has unsaved
  // changes and the user keeps them.
  virtual bool mayReplaceLevel() { return true; }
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

