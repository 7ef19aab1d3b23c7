// What the editor's display-free document side needs from the application:
// the settings and message lines it reads and writes, and the window services
// it calls (the message dialog, the fatal check, the wait cursor). The Qt
// program supplies a window-backed EditorUi; tools and tests use a quiet one.
#pragma once

#include <functional>
#include <string>

class GraphicsLayer;
class EditorStyleClass;
class LevelDocClass;
class SetListClass;
class StyleObjClass;

// The editor's settings and shared texts (kept in "zabedit2.cfg" where they
// are settings, editor/app/settings.h).
struct EditorVars {
  int gridOn = 0;          // snap the mouse to the grid in the level view
  int inBack = 0;          // paint behind the terrain; new objects are drawn in back
  int hilightObjects = 0;  // draw every object's bounding box
  int sketchesOn = 1;      // show the sketch layer
  int autoMetal = 1;       // stamping a metal graphic makes a metal box
  int showHints = 1;       // hint objects are drawn and hit
  int fullScreen = 0;      // 1 a full-screen window, 0 a desktop window
  int displayWidth = 800, displayHeight = 600, displayBits = 16;
  int is555 = 0;  // the display's 16-bit layout is 5-5-5 (else 5-6-5)
  int gridOffsetX = 0, gridOffsetY = 0;
  int gridWidth = 4, gridHeight = 4;  // 2..16
  std::string messageLine1 = "Nothing";
  std::string messageLine2 = "Nothing";
  std::string scratchText = "Nothing";
  // Folders, each ending in "/".
  std::string programFolder;
  std::string stylesFolder;
  std::string levelsFolder;
  std::string setsFolder;

  // Sets the program folder and the three data folders below it.
  void setProgramFolder(const std::string& folder);
};

enum class MessageAnswer { Ok, Cancel };

class EditorUi {
 public:
  virtual ~EditorUi() = default;
  // The two-line message dialog with messageLine1 and messageLine2.
  virtual MessageAnswer showMessage(const EditorVars& vars) = 0;
  // An unrecoverable condition: crash log, box, end of the program.
  virtual void fatal(const std::string& message) = 0;
  virtual void setWaitCursor(bool on) {}
  // The level view's busy and no-paint flags while pages are rebuilt.
  virtual void setLevelViewBusy(bool busy, bool noPaint) {}
  // The style changed: refresh the toolbar's enabled buttons.
  virtual void styleChanged() {}
  // A placed object asks for its editor dialog.
  virtual void editObject(StyleObjClass& object) {}
};

// Shows the wait cursor (and, when asked, marks the level view busy) for the
// life of a file operation; both are cleared however it ends.
class UiBusy {
 public:
  UiBusy(EditorUi* ui, bool levelView = false, bool noPaint = false) : ui_(ui), levelView_(levelView) {
    if (!ui_) return;
    ui_->setWaitCursor(true);
    if (levelView_) ui_->setLevelViewBusy(true, noPaint);
  }
  ~UiBusy() {
    if (!ui_) return;
    if (levelView_) ui_->setLevelViewBusy(false, false);
    ui_->setWaitCursor(false);
  }
  UiBusy(const UiBusy&) = delete;
  UiBusy& operator=(const UiBusy&) = delete;

 private:
  EditorUi* ui_;
  bool levelView_;
};

// Records messages instead of showing them; remembers fatal conditions.
class QuietEditorUi : public EditorUi {
 public:
  MessageAnswer showMessage(const EditorVars& vars) override;
  void fatal(const std::string& message) override;

  int messageCount = 0;
  std::string lastLine1, lastLine2;
  int fatalCount = 0;
  std::string lastFatal;
  MessageAnswer answer = MessageAnswer::Ok;
};

// Prints every message as its two lines on standard error (command-line tools).
class PrintingEditorUi : public QuietEditorUi {
 public:
  MessageAnswer showMessage(const EditorVars& vars) override;
  void fatal(const std::string& message) override;
};

// The editor's process-wide objects as the document side reaches them.
struct EditorEnv {
  EditorVars vars;
  EditorUi* ui = nullptr;  // never null once set up
  GraphicsLayer* gfx = nullptr;
  EditorStyleClass* style = nullptr;
  LevelDocClass* level = nullptr;
  SetListClass* setList = nullptr;
  // Whether a level file loads as the game loads it, with the reason when it
  // does not. Programs that link the game install its loader; without one
  // the level's own sections are checked.
  std::function<bool(const std::string& path, std::string& reason)> levelCheck;

  // Shows the message dialog with the two lines.
  MessageAnswer message(const std::string& line1, const std::string& line2);
  void fatal(const std::string& text);
};
