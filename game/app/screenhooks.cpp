// The screen processes the game step starts, and the processes the game
// driver creates.
#include <new>

#include "game/app/gameapp.h"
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

BaseProcCl* newIntroScreen() { return new IntroProcCl(1); }
BaseProcCl* newTitleScreen() { return new TitleProcCl(1); }

BaseProcCl* newLevelView() { return new (std::nothrow) DrawLevProcCl; }
BaseProcCl* newSkillPanel() { return new (std::nothrow) DrawBarProcCl; }
BaseProcCl* newCursorOverlay() { return new (std::nothrow) DrawCursorProcCl; }
BaseProcCl* newOpeningFade(int* phase) { return new FadeProcCl(1, phase); }
BaseProcCl* newClosingFade(int* phase) { return new FadeProcCl(0, phase); }
BaseProcCl* newWonScreen() { return new GoodEndProcCl(); }
BaseProcCl* newLostScreen() { return new BadEndProcCl(); }
