// The screen processes the game step starts, the processes the game driver
// creates, the window menu, and the start-level test hook.
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

#include "game/app/gameapp.h"
#include "game/app/progress.h"
#include "game/core/world.h"
#include "game/process/advall.h"
#include "game/process/drawprocs.h"
#include "game/screens/endscreens.h"
#include "game/screens/fade.h"
#include "game/screens/intro.h"
#include "game/screens/menu.h"
#include "game/screens/nextlevel.h"
#include "game/screens/title.h"

// A failed allocation gives null instead of an exception, which addChild accepts and reports.
BaseProcCl* newIntroScreen() { return new (std::nothrow) IntroProcCl(1); }
BaseProcCl* newTitleScreen() { return new (std::nothrow) TitleProcCl(1); }

// Collects the functions that create the driver's processes, so the driver needs no knowledge of
// the classes behind them. Each call makes a new object, which belongs to the process it is added
// to.
DriverHooks gameDriverHooks() {
  DriverHooks h;
  h.levelView = [] { return static_cast<BaseProcCl*>(new (std::nothrow) DrawLevProcCl); };
  h.skillPanel = [] { return static_cast<BaseProcCl*>(new (std::nothrow) DrawBarProcCl); };
  h.cursor = [] { return static_cast<BaseProcCl*>(new (std::nothrow) DrawCursorProcCl); };
  // The first argument separates the two fades, 1 for opening and 0 for closing; the phase pointer
  // is handed on unchanged.
  h.openingFade = [](int* phase) { return static_cast<BaseProcCl*>(new (std::nothrow) FadeProcCl(1, phase)); };
  h.closingFade = [](int* phase) { return static_cast<BaseProcCl*>(new (std::nothrow) FadeProcCl(0, phase)); };
  h.wonScreen = [] { return static_cast<BaseProcCl*>(new (std::nothrow) GoodEndProcCl()); };
  h.lostScreen = [] { return static_cast<BaseProcCl*>(new (std::nothrow) BadEndProcCl()); };
  h.levelEnded = recordLevelEnd;
  return h;
}

void installGameProcesses() {
  // The whole hook table is replaced, so a hook set earlier is lost.
  driverHooks() = gameDriverHooks();
  // Escape that reaches the root unconsumed opens the window menu.
  BaseProcCl::setMenuFactory(newMenuProcess);
}

// Takes a file name with an optional level number after the last colon: "CAVE.LEV:5" asks for
// level 5 and "CAVE.LEV" for level 1. A value with anything but a number after the colon, such as
// "CAVE.LEV:" or "CAVE.LEV:5x", is ignored as a whole.
void applyStartLevelHook(GameScreens& screens) {
  const char* value = std::getenv("ZABRUN2_START_LEVEL");
  if (!value || !*value || !G.nextLevel) return;
  std::string file = value;
  int number = 1;
  if (const size_t colon = file.rfind(':'); colon != std::string::npos) {
    const char* first = file.data() + colon + 1;
    const char* last = file.data() + file.size();
    auto [end, ec] = std::from_chars(first, last, number);
    // Parsing must use up all the characters; from_chars alone would accept "5x" as 5.
    if (ec != std::errc() || end != last) return;
    file.resize(colon);
  }
  if (!G.nextLevel->request(file, number)) return;
  // The intro is replaced only once the request is accepted, so a refused level leaves the normal
  // start.
  screens.intro = [] { return static_cast<BaseProcCl*>(new (std::nothrow) AdvAllProcCl); };
}
