// Window services that display-free game code needs: message boxes, quitting,
// the wait cursor. The Qt application provides them; headless tools and tests
// use the quiet default.
#pragma once

#include <string>

enum class MsgIcon { None, Stop, Information, Warning };

class GameUi {
 public:
  virtual ~GameUi() = default;
  // owned: the box belongs to the game window (false: a box with no owner).
  virtual void messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                          bool owned) = 0;
  virtual void postQuit(int code) = 0;
  virtual void closeWindow() = 0;
  virtual void setWaitCursor(bool on) = 0;

  // Screens and the menu process. Each has a quiet default so that headless
  // runs need nothing.
  // Runs the modal choose-level dialog; true when it placed a level request.
  virtual bool chooseLevelDialog() { return false; }
  // Attaches (true) or detaches (false) the game menu to the main window.
  // False when the menu could not be attached.
  virtual bool showMenuBar(bool on) { (void)on; return true; }
  // The window asked for the cursor shape: show the standard arrow.
  virtual void setArrowCursor() {}

  // The window commands' dialogs (Options, View Stats), run modally; the
  // dialog result: 1 OK, 2 Cancel or not shown.
  virtual int optionsDialog() { return 2; }
  virtual int viewStatsDialog() { return 2; }
  // Asks for a replay file to save to (save) or to load, starting in folder
  // with the name offered; the chosen path, or "" when the player cancels.
  virtual std::string replayFileDialog(bool save, const std::string& folder, const std::string& name) {
    (void)save, (void)folder, (void)name;
    return {};
  }
};

// Prints boxes as "caption: text" on standard error and remembers the quit code.
class HeadlessUi : public GameUi {
 public:
  void messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                  bool owned) override;
  void postQuit(int code) override {
    quitRequested = true;
    quitCode = code;
  }
  void closeWindow() override { closeRequested = true; }
  void setWaitCursor(bool) override {}

  bool quitRequested = false;
  int quitCode = 0;
  bool closeRequested = false;
  bool quiet = false;
};

// The window services in use: the program's (G.ui), or a quiet HeadlessUi.
GameUi& gameUi();
