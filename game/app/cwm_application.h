// The game's application object: the main loop (Qt's event loop with the
// step runner) and the window services of the display-free game code.
#pragma once

#include <memory>

#include <QApplication>

#include "game/app/gameapp.h"
#include "game/app/ui.h"

class Cwm_MainWnd;
class StepRunner;

class Cwm_Application : public QApplication, public GameUi {
 public:
  Cwm_Application(int& argc, char** argv);
  ~Cwm_Application() override;

  // Creates the main window and the game, runs the main loop, shuts down.
  // Returns the exit code.
  int run();

  // GameUi
  void messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                  bool owned) override;
  void postQuit(int code) override;
  void closeWindow() override;
  void setWaitCursor(bool on) override;

 private:
  uint64_t now() const;

  GameApp game_;
  std::unique_ptr<StepRunner> runner_;
  std::unique_ptr<Cwm_MainWnd> wnd_;
  bool inMainLoop_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  bool waitCursor_ = false;
};
