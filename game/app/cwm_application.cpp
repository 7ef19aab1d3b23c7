#include "game/app/cwm_application.h"

#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>

#include "game/app/cwm_mainwnd.h"
#include "game/app/cwm_optionsdlg.h"
#include "game/core/frameclock.h"
#include "game/core/world.h"
#include "game/media/graphics.h"
#include "game/screens/cwm_chooseleveldlg.h"
#include "game/screens/cwm_viewstatsdlg.h"
#include "game/screens/nextlevel.h"
#include "platform/core/clock.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/signalquit.h"
#include "platform/qt/steprunner.h"

Cwm_Application::Cwm_Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("zabrun2");
  setDesktopFileName("zabrun2");
  setWindowIcon(Cwm_MainWnd::gameIcon());
  setQuitOnLastWindowClosed(false);
  setNonInteractiveMessageBoxes(environmentFlag("ZABRUN2_NONINTERACTIVE"));
  GameStartOptions o;
  // The program file is the running executable, whatever its name.
  o.programFileName = QFileInfo(applicationFilePath()).fileName().toStdString();
  host_ = std::make_unique<Cwm_GameHost>(o);
}

Cwm_Application::~Cwm_Application() { host_.reset(); }

int Cwm_Application::run() { return host_->run(); }

Cwm_GameHost::Cwm_GameHost(GameStartOptions options) : options_(std::move(options)) {}

Cwm_GameHost::~Cwm_GameHost() {
  wnd_.reset();
  if (G.ui == this) G.ui = nullptr;
}

uint64_t Cwm_GameHost::now() const { return G.clock ? G.clock->now() : monotonicMs(); }

template <typename Run>
auto Cwm_GameHost::frozen(Run run) {
  const int was = game_.gameWindowActive;
  game_.setWindowActive(0);
  auto result = run();
  // The window takes the keyboard back, so its accelerators work at once.
  if (wnd_ && wnd_->isVisible()) wnd_->activateWindow();
  game_.setWindowActive(was);
  return result;
}

int Cwm_GameHost::run() {
  G.ui = this;
  quitPosted_ = false;
  quitCode_ = 0;
  runner_ = std::make_unique<StepRunner>([this] { return game_.timerFired(now()); },
                                         [this] { return game_.nextStepDelay(now()); });
  wnd_ = std::make_unique<Cwm_MainWnd>(game_, [this] { runner_->wake(); });
  wnd_->createGame(options_);
  if (!quitPosted_) {
    if (windowed_)
      wnd_->showWindowedMode();
    else
      wnd_->showFullScreenMode();
    // Without a window manager nothing else gives the new window the keyboard.
    wnd_->activateWindow();
    runner_->wake();
    // Ending by signal is ending as through the Exit command.
    quitOnTerminationSignals([this] {
      closeWindow();
      postQuit(0);
    });
    inMainLoop_ = true;
    QCoreApplication::exec();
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

void Cwm_GameHost::messageBox(const std::string& text, const std::string& caption, MsgIcon icon, bool) {
  QMessageBox::Icon i = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::Stop: i = QMessageBox::Critical; break;
    case MsgIcon::Information: i = QMessageBox::Information; break;
    case MsgIcon::Warning: i = QMessageBox::Warning; break;
    case MsgIcon::None: break;
  }
  // Every box belongs to the game window, so none can fall behind it.
  frozen([&] {
    return showMessageBox(wnd_.get(), QString::fromStdString(text), QString::fromStdString(caption), i);
  });
}

void Cwm_GameHost::postQuit(int code) {
  // A fatal exit code is never replaced by a later normal quit.
  if (!quitPosted_ || quitCode_ == 0) quitCode_ = code;
  quitPosted_ = true;
  // Ends nested event loops (boxes, dialogs) as well as the main loop. Before
  // the main loop runs, the request is only kept: an exit then would make
  // every later box return unseen.
  if (inMainLoop_) QCoreApplication::exit(quitCode_);
}

void Cwm_GameHost::closeWindow() {
  if (wnd_) wnd_->close();
}

void Cwm_GameHost::setWaitCursor(bool on) {
  if (on == waitCursor_) return;
  waitCursor_ = on;
  if (on)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

bool Cwm_GameHost::chooseLevelDialog() {
  const int result = frozen([this] { return chooseLevel(wnd_.get()); });
  return result == 1 && G.nextLevel && G.nextLevel->requested == 1;
}

int Cwm_GameHost::optionsDialog() {
  return frozen([this] { return options(wnd_.get()); });
}

int Cwm_GameHost::viewStatsDialog() {
  return frozen([this] { return viewStats(wnd_.get()); });
}

std::string Cwm_GameHost::replayFileDialog(bool save, const std::string& folder, const std::string& name) {
  return frozen([&] {
    QFileDialog d(wnd_.get(), save ? "Save Replay" : "Load Replay", QFile::decodeName(folder.c_str()),
                  "Replays (*.zrp);;All files (*)");
    d.setObjectName("replayFile");
    // The same dialog everywhere, above a full-screen window too.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setDefaultSuffix("zrp");
    if (save) d.selectFile(QFile::decodeName(name.c_str()));
    // Room for the file list's columns at the dialog scale.
    d.resize(d.sizeHint().expandedTo(dialogUnits(280, 170)));
    if (execAbove(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::string();
    return QFile::encodeName(d.selectedFiles().front()).toStdString();
  });
}

bool Cwm_GameHost::showMenuBar(bool on) {
  if (!wnd_) return false;
  if (!on) {
    wnd_->detachMenu();
    return true;
  }
  return wnd_->attachMenu();
}

void Cwm_GameHost::setArrowCursor() {
  if (wnd_) wnd_->setCursor(Qt::ArrowCursor);
}
