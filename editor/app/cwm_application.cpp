/*
 * Holds the editor core and the main window and carries a run from start to exit code. run() hooks
 * termination signals, calls start() and enters the event loop only if that succeeded; a requested
 * quit passes through postQuit(), where the first code wins. The remaining host methods are
 * services that the editor code calls through core_.env.ui. The application object creates the
 * host after Qt is set up and destroys it before Qt goes.
 */
#include "editor/app/cwm_application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "common/paths.h"
#include "editor/app/cwm_icons.h"
#include "editor/app/fatal.h"
#include "editor/dialogs/cwm_messagedlg.h"
#include "editor/view/cwm_view1wnd.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/signalquit.h"

Cwm_EditorHost::Cwm_EditorHost() { core_.env.ui = this; }

Cwm_EditorHost::~Cwm_EditorHost() {
  // The window's destructor still works on core_, so the window goes first.
  destroyWindow();
  while (waitCursors_ > 0) setWaitCursor(false);
}

void Cwm_EditorHost::destroyWindow() { wnd_.reset(); }

bool Cwm_EditorHost::start(const Cwm_MainWnd::StartSt& start) {
  quitPosted_ = false;
  quitCode_ = 0;
  wnd_ = std::make_unique<Cwm_MainWnd>(core_, *this);
  // A quit can be posted while create() still returns true, so both are checked.
  return wnd_->create(start) && !quitPosted_;
}

int Cwm_EditorHost::run(const Cwm_MainWnd::StartSt& s) {
  // Ending by signal is ending as through closing the window; a signal that
  // comes during the start is handled once the event loop runs.
  quitOnTerminationSignals([this] {
    // Posting the quit before closing makes closeEvent() skip its question about unsaved changes.
    postQuit(0);
    if (wnd_) wnd_->close();
  });
  if (start(s)) {
    inLoop_ = true;
    const int code = QCoreApplication::exec();
    inLoop_ = false;
    // The loop's own code counts only when something other than postQuit() ended it.
    if (!quitPosted_) quitCode_ = code;
  }
  destroyWindow();
  return quitCode_;
}

void Cwm_EditorHost::postQuit(int code) {
  // After fatal() has posted 1, the 0 posted by closeEvent() changes nothing.
  if (quitPosted_) return;
  quitPosted_ = true;
  quitCode_ = code;
  // Ends nested dialog loops as well; before the loop runs, start() stops.
  if (inLoop_) QCoreApplication::exit(code);
}

MessageAnswer Cwm_EditorHost::showMessage(const EditorVars& vars) {
  if (messageHook) return messageHook(vars);
  return showMessageDialog(wnd_ ? static_cast<QWidget*>(wnd_.get()) : nullptr, vars);
}

void Cwm_EditorHost::fatal(const std::string& message) {
  if (quitPosted_) return;
  const std::string& folder = core_.env.vars.programFolder;
  writeEditorCrashLog(folder.empty() ? std::string() : folder, message);
  showMessageBox(nullptr, QString::fromStdString(message), "Crash Message", QMessageBox::NoIcon);
  postQuit(1);
}

void Cwm_EditorHost::setWaitCursor(bool on) {
  if (on) {
    ++waitCursors_;
    // Qt stacks override cursors, so each one set needs its own restore; waitCursors_ counts those
    // still open.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (waitCursors_ > 0) {
    --waitCursors_;
    QGuiApplication::restoreOverrideCursor();
  }
}

void Cwm_EditorHost::setLevelViewBusy(bool busy, bool noPaint) {
  if (!core_.viewWindow) return;
  core_.viewWindow->busy = busy ? 1 : 0;
  core_.viewWindow->noPaint = noPaint ? 1 : 0;
}

void Cwm_EditorHost::styleChanged() {
  if (wnd_) wnd_->pushToolbarEnabling();
}

void Cwm_EditorHost::editObject(StyleObjClass& object) {
  if (wnd_) wnd_->editObject(object);
}

Cwm_Application::Cwm_Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("zabedit2");
  setDesktopFileName("zabedit2");
  setWindowIcon(editorIcon());
  // Closing the window ends the loop through postQuit() in closeEvent(), which carries the exit
  // code.
  setQuitOnLastWindowClosed(false);
  setNonInteractiveMessageBoxes(environmentFlag("ZABEDIT2_NONINTERACTIVE"));
  host_ = std::make_unique<Cwm_EditorHost>();
  // The name as the bytes it was given, whatever their encoding.
  if (argc > 1 && argv[1]) commandLineFile_ = argv[1];
}

Cwm_Application::~Cwm_Application() { host_.reset(); }

int Cwm_Application::run() {
  Cwm_MainWnd::StartSt s;
  s.currentDirectory = currentDirectory();
  // The program file is the running executable, whatever its name.
  s.programFileName = QFileInfo(applicationFilePath()).fileName().toStdString();
  s.commandLineFile = commandLineFile_;
  return host_->run(s);
}
