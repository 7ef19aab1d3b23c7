// The game's application object and its host: the main loop (Qt's event loop
// with the step runner) and the window services of the display-free game
// code (boxes, dialogs, the menu bar, cursors).
#pragma once

#include <memory>

#include <QApplication>

#include "game/app/gameapp.h"
#include "game/core/ui.h"

class Cwm_MainWnd;
class StepRunner;

// The main window, the game and the step runner, for the application or a
// test that drives the whole program in its own QApplication.
class Cwm_GameHost : public GameUi {
 public:
  explicit Cwm_GameHost(GameStartOptions options = {});
  ~Cwm_GameHost() override;
  Cwm_GameHost(const Cwm_GameHost&) = delete;
  Cwm_GameHost& operator=(const Cwm_GameHost&) = delete;

  // Creates the main window and the game, runs the main loop, shuts down.
  // Returns the exit code.
  int run();
  // Show the window at 640 x 480 (times the largest whole factor) instead of
  // full screen.
  void setWindowed(bool on) { windowed_ = on; }

  // GameUi
  void messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                  bool owned) override;
  void postQuit(int code) override;
  void closeWindow() override;
  void setWaitCursor(bool on) override;
  bool chooseLevelDialog() override;
  bool showMenuBar(bool on) override;
  void setArrowCursor() override;
  int optionsDialog() override;
  int viewStatsDialog() override;
  std::string replayFileDialog(bool save, const std::string& folder, const std::string& name) override;

  // Null before run() and after it returned.
  Cwm_MainWnd* mainWindow() const { return wnd_.get(); }
  GameApp& game() { return game_; }

 private:
  uint64_t now() const;
  // Runs a modal box or dialog with the game frozen (inactive) while it is up.
  template <typename Run>
  auto frozen(Run run);

  GameStartOptions options_;
  GameApp game_;
  std::unique_ptr<StepRunner> runner_;
  std::unique_ptr<Cwm_MainWnd> wnd_;
  bool windowed_ = false;
  bool inMainLoop_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  bool waitCursor_ = false;
};

class Cwm_Application : public QApplication {
 public:
  Cwm_Application(int& argc, char** argv);
  ~Cwm_Application() override;

  // Runs the game; returns the exit code.
  int run();

 private:
  std::unique_ptr<Cwm_GameHost> host_;
};
