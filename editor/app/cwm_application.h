// The editor's application object and its host: the main window, the
// process-wide objects and the window services of the display-free editor
// code (the message dialog, the fatal check's box and quit, the wait cursor).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QApplication>

#include "editor/app/cwm_mainwnd.h"
#include "editor/app/editorcore.h"
#include "editor/document/editorenv.h"

class Cwm_EditorHost : public EditorUi {
 public:
  Cwm_EditorHost();
  ~Cwm_EditorHost() override;
  Cwm_EditorHost(const Cwm_EditorHost&) = delete;
  Cwm_EditorHost& operator=(const Cwm_EditorHost&) = delete;

  // Creates the main window and runs its creation sequence; false when that
  // stopped and a quit is pending.
  bool start(const Cwm_MainWnd::StartSt& start);
  // start(), then the event loop until the window closes or a quit is
  // requested; returns the exit code.
  int run(const Cwm_MainWnd::StartSt& start);

  // Ends the event loop (or, before it runs, the start) with the code.
  void postQuit(int code);
  bool quitPosted() const { return quitPosted_; }
  int quitCode() const { return quitCode_; }

  Cwm_MainWnd* mainWindow() const { return wnd_.get(); }
  EditorCore& core() { return core_; }
  // Closes and destroys the main window (the destroy handler runs).
  void destroyWindow();

  // Answers the message dialog in its place (tests).
  std::function<MessageAnswer(const EditorVars&)> messageHook;

  // EditorUi
  MessageAnswer showMessage(const EditorVars& vars) override;
  void fatal(const std::string& message) override;
  void setWaitCursor(bool on) override;
  void setLevelViewBusy(bool busy, bool noPaint) override;
  void styleChanged() override;
  void editObject(StyleObjClass& object) override;

 private:
  EditorCore core_;
  std::unique_ptr<Cwm_MainWnd> wnd_;
  bool inLoop_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  int waitCursors_ = 0;
};

class Cwm_Application : public QApplication {
 public:
  Cwm_Application(int& argc, char** argv);
  ~Cwm_Application() override;
  // Runs the editor; returns the exit code.
  int run();

 private:
  std::unique_ptr<Cwm_EditorHost> host_;
  std::string commandLineFile_;
};
