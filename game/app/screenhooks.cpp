// The screen processes the game step starts, and the processes the game
// driver creates. The screens, the drawing processes and the transitions are
// added by later work; until then each factory answers null and its caller
// goes on without it (see advall.h for what the driver does then).
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

#include "game/app/gameapp.h"
#include "game/app/globals.h"
#include "game/app/nextlevel.h"
#include "game/process/advall.h"
#include "game/process/drawprocs.h"

BaseProcCl* newIntroScreen() { return nullptr; }
BaseProcCl* newTitleScreen() { return nullptr; }

BaseProcCl* newLevelView() { return new (std::nothrow) DrawLevProcCl; }
BaseProcCl* newSkillPanel() { return new (std::nothrow) DrawBarProcCl; }
BaseProcCl* newCursorOverlay() { return new (std::nothrow) DrawCursorProcCl; }
BaseProcCl* newOpeningFade(int*) { return nullptr; }
BaseProcCl* newClosingFade(int*) { return nullptr; }
BaseProcCl* newWonScreen() { return nullptr; }
BaseProcCl* newLostScreen() { return nullptr; }

void applyStartLevelHook(GameScreens& screens) {
  const char* value = std::getenv("ZABRUN2_START_LEVEL");
  if (!value || !*value || !G.nextLevel) return;
  std::string file = value;
  int number = 1;
  if (const size_t colon = file.rfind(':'); colon != std::string::npos) {
    const char* first = file.data() + colon + 1;
    const char* last = file.data() + file.size();
    auto [end, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || end != last) return;
    file.resize(colon);
  }
  if (!G.nextLevel->request(file, number)) return;
  screens.intro = [] { return static_cast<BaseProcCl*>(new (std::nothrow) AdvAllProcCl); };
}
