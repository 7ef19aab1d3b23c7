#include "game/app/cwm_application.h"

#include <QCursor>

#include "game/app/cwm_mainwnd.h"
#include "game/app/globals.h"
#include "game/media/graphics.h"
#include "platform/core/clock.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/steprunner.h"

Cwm_Application::Cwm_Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("zabrun2");
  setQuitOnLastWindowClosed(false);
  setNonInteractiveMessageBoxes(environmentFlag("ZABRUN2_NONINTERACTIVE"));
}

Cwm_Application::~Cwm_Application() {
  wnd_.reset();
  if (G.ui == this) G.ui = nullptr;
}

uint64_t Cwm_Application::now() const { return G.gfx ? G.gfx->now() : monotonicMs(); }

int Cwm_Application::run() {
  G.ui = this;
  runner_ = std::make_unique<StepRunner>([this] { return game_.timerFired(now()); },
                                         [this] { return game_.nextStepDelay(now()); });
  wnd_ = std::make_unique<Cwm_MainWnd>(game_, [this] { runner_->wake(); });
  wnd_->createGame();
  if (!quitPosted_) {
    wnd_->showFullScreenMode();
    runner_->wake();
    inMainLoop_ = true;
    exec();
    inMainLoop_ = false;
  }
  runner_->stop();
  setWaitCursor(false);
  // The window's destroy handler shuts the game down.
  wnd_.reset();
  runner_.reset();
  G.ui = nullptr;
  return quitCode_;
}

void Cwm_Application::messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                                 bool) {
  QMessageBox::Icon i = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::Stop: i = QMessageBox::Critical; break;
    case MsgIcon::Information: i = QMessageBox::Information; break;
    case MsgIcon::Warning: i = QMessageBox::Warning; break;
    case MsgIcon::None: break;
  }
  // Every box belongs to the game window, so none can fall behind it.
  showMessageBox(wnd_.get(), QString::fromStdString(text), QString::fromStdString(caption), i);
}

void Cwm_Application::postQuit(int code) {
  // A fatal exit code is never replaced by a later normal quit.
  if (!quitPosted_ || quitCode_ == 0) quitCode_ = code;
  quitPosted_ = true;
  // Ends nested event loops (boxes, dialogs) as well as the main loop. Before
  // the main loop runs, the request is only kept: an exit then would make
  // every later box return unseen.
  if (inMainLoop_) QCoreApplication::exit(quitCode_);
}

void Cwm_Application::closeWindow() {
  if (wnd_) wnd_->close();
}

void Cwm_Application::setWaitCursor(bool on) {
  if (on == waitCursor_) return;
  waitCursor_ = on;
  if (on)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}
