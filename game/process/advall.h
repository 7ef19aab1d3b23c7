// The game driver of the level in play (process type 9): runs its drawing
// children, advances the simulation, scrolls at the screen edges, repeats the
// rate buttons, finds the pibbet under the cursor and turns clicks and keys
// into game actions. When the closing transition is done it replaces itself
// by the won or lost screen.
#pragma once

#include <functional>

#include "game/core/baseproc.h"
#include "game/creatures/playing.h"

// Values of AdvAllProcCl::phase.
enum : int { PHASE_OPENING = 1, PHASE_PLAYING = 2, PHASE_CLOSING = 3, PHASE_CLOSED = 4 };

// Screen areas of the driver's rules, in screen pixels of the 640 x 480 display.
constexpr int kPanelButtonCount = 13;
// The status word of panel button b (0..12).
const char* panelButtonName(int button);

// The processes the driver creates. A factory left empty leaves its process
// out (headless runs and tests):
// - no opening fade: the driver starts in phase 2 (playing) at once;
// - no closing fade: starting the closing transition sets phase 4 at once, so
//   the driver ends at its next run;
// - no won or lost screen: the driver ends and adds nothing.
// A factory that answers null failed to allocate: addChild reports the fatal
// "Out of RAM for Processes!" and the driver carries on without the process.
// The program installs its own (game/app/gameapp.h, installGameProcesses).
struct DriverHooks {
  std::function<BaseProcCl*()> levelView;     // DrawLevProcCl (10)
  std::function<BaseProcCl*()> skillPanel;    // DrawBarProcCl (33)
  std::function<BaseProcCl*()> cursor;        // DrawCursorProcCl (34)
  std::function<BaseProcCl*(int* phase)> openingFade;  // FadeProcCl (35)
  std::function<BaseProcCl*(int* phase)> closingFade;  // FadeProcCl (36)
  std::function<BaseProcCl*()> wonScreen;     // GoodEndProcCl (7)
  std::function<BaseProcCl*()> lostScreen;    // BadEndProcCl (8)
  // The level has ended (its closing transition is done), before the won or
  // lost screen comes: the program records the result.
  std::function<void(bool won)> levelEnded;
};
// The hooks in use (initially all empty).
DriverHooks& driverHooks();

class AdvAllProcCl : public PlayDriver {
 public:
  // Puts the cursor's level position under the mouse and adds the drawing
  // children and the opening transition.
  AdvAllProcCl();
  int type() const override { return PROC_ADVALL; }
  int run(BaseProcCl* parent) override;
  int mouse(int event) override;
  int key(int code) override;

  // Adds a closing transition given the address of phase (again each time it
  // is called).
  void startClosing() override;

  int phase = 0;
  int scrollAccelX = 0, scrollAccelY = 0;
  int rateButton = 0;  // 0 none, 1 Rate Down held, 2 Rate Up held
  int frameCount = 0;
  // How often the closing transition was started in this level, and the
  // tick and pibbets saved when it first was (-1 before).
  int closingStarts = 0;
  int closingTick = -1;
  int closingSaved = -1;

  // The simulation part of one frame: `ticks` times the play state's tick
  // (with a replay file's playback), the objects, the counter and a retry's
  // playback.
  static void simulate(int ticks);

 private:
  void scrollAndRepeat();
  void hover();
  void toggleMode(int mode);
  void leftClick();
  void rightClick();
  void wheel(int notch);
  void moveViewToMap(int x, int y);
};

// Where a click on the overview map points the view: centred on the level
// point under (x, y), kept inside the level. False when (x, y) is not on the
// map picture.
bool viewForMapClick(int x, int y, const Rect& view, int levelWidth, int levelHeight, Rect& out);

// The driver of the level in play, or null.
AdvAllProcCl* findDriver();
