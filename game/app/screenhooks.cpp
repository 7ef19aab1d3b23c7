// The screen processes the game step starts, the processes the game driver
// creates, and the start-level test hook.
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

#include "game/app/gameapp.h"
#include "game/app/globals.h"
#include "game/app/nextlevel.h"
#include "game/process/advall.h"
#include "game/process/drawprocs.h"
#include "game/screens/endscreens.h"
#include "game/screens/fade.h"
#include "game/screens/intro.h"
#include "game/screens/menu.h"
#include "game/screens/title.h"

namespace {
// Escape that reaches the root unconsumed opens the window menu.
const bool menuInstalled = (BaseProcCl::setMenuFactory(newMenuProcess), true);
}  // namespace

BaseProcCl* newIntroScreen() { return new (std::nothrow) IntroProcCl(1); }
BaseProcCl* newTitleScreen() { return new (std::nothrow) TitleProcCl(1); }

BaseProcCl* newLevelView() { return new (std::nothrow) DrawLevProcCl; }
BaseProcCl* newSkillPanel() { return new (std::nothrow) DrawBarProcCl; }
BaseProcCl* newCursorOverlay() { return new (std::nothrow) DrawCursorProcCl; }
BaseProcCl* newOpeningFade(int* phase) { return new (std::nothrow) FadeProcCl(1, phase); }
BaseProcCl* newClosingFade(int* phase) { return new (std::nothrow) FadeProcCl(0, phase); }
BaseProcCl* newWonScreen() { return new (std::nothrow) GoodEndProcCl(); }
BaseProcCl* newLostScreen() { return new (std::nothrow) BadEndProcCl(); }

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
