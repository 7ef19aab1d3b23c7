// Start-up, shutdown and the main loop's game step, without a window: the Qt
// application drives them, and tests and tools run them headless.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class BaseProcCl;
class FramePresenter;
struct DriverHooks;

struct GameStartOptions {
  // The folder the game was started in; empty for the process's current directory.
  std::string currentDirectory;
  // The program file that must lie in the program folder.
  std::string programFileName = "zabrun2";
  // Receives the presented frames.
  FramePresenter* presenter = nullptr;
  // Fills the window's game menu; nothing to do without a window.
  std::function<void()> loadGameMenu;
  // Seed of the game's random numbers; the system tick count when unset.
  std::optional<uint32_t> seed;
};

// The screen processes the game step starts when no screen is left. Each makes
// a new process, or returns null while that screen does not exist yet.
BaseProcCl* newIntroScreen();  // level intro screen (type 6)
BaseProcCl* newTitleScreen();  // title screen (type 5)

// The processes the game driver creates: level view, panel, overlays, the
// fades and the won and lost screens.
DriverHooks gameDriverHooks();
// Installs them as the driver's hooks, and the window menu as the root's
// Escape process. The start-up sequence does this first; tests and tools that
// run the program's screens call it themselves.
void installGameProcesses();

struct GameScreens {
  std::function<BaseProcCl*()> intro = newIntroScreen;
  std::function<BaseProcCl*()> title = newTitleScreen;
};

// Test hook (game/app/screenhooks.cpp): with ZABRUN2_START_LEVEL=FILE[:N] in
// the environment (FILE a name in Levels or Sets, N from 1, 1 when left out),
// requests that level and starts the game driver for it in place of the intro
// screen, so play begins at the first frame. Nothing happens without it.
void applyStartLevelHook(GameScreens& screens);

// Sets the graphics system's and then the root process's active flag; either
// is skipped when its object does not exist.
void activateGame(int flag);

// Loads level `levelNumber` of the set or level file into the set, level,
// level style and play state. 0 when one of them is missing or loading fails.
int startLevel(const std::string& fileName, int levelNumber);

// Destroys the global objects in shutdown order and clears their pointers.
// Objects that do not exist are skipped.
void destroyGameObjects();

class GameApp {
 public:
  // The creation sequence. Every failure goes through crashCheck and stops the
  // sequence; a missing program file shows its own box. False when creation
  // failed or stopped; a quit request with code 1 has then been posted.
  bool create(const GameStartOptions& options);
  // Shutdown: the global objects in their fixed order. Safe to repeat.
  void destroy();

  // Activation and focus of the main window: gameWindowActive and activateGame.
  void setWindowActive(int flag);
  int gameWindowActive = 0;

  // Runs one game step when the window is active, the root exists and the
  // game is not busy. True when a step ran.
  bool stepIfDue();
  // The step runner's timer fired at `now`. Ends the frame wait when its
  // deadline has passed and runs a step; a timer that fired early only asks to
  // be re-armed. False while the game is busy (a nested event loop of a box or
  // dialog opened by a step or an input handler): the runner then stays idle
  // and the outer call re-arms it.
  bool timerFired(uint64_t now);
  // Milliseconds until the runner should fire next; -1 to stay idle (window
  // inactive or no root), so the event loop blocks instead of polling. A step
  // that showed no frame (the window menu holds the picture still) is followed
  // by the next one a frame period later, not at once.
  int64_t nextStepDelay(uint64_t now) const;

  // Window input for the root process. The mouse position (logical pixels) is
  // stored first, whether or not the root exists; events that arrive while the
  // game is busy do not enter the process tree again.
  void mouseEvent(int code, int x, int y);
  // The window asks for the cursor shape: true when a process set one.
  bool cursorEvent();
  // +code key down, -code key up.
  void keyEvent(int code);

  // A step or an input dispatch is running.
  bool busy() const { return busy_ > 0; }

  GameScreens screens;

 private:
  void gameStep();
  int busy_ = 0;
  // When the last step showed no frame: the time the next one is due.
  uint64_t stillFrameDue_ = 0;
};
