// The screen processes the game step starts, and the processes the game
// driver creates. The screens, the drawing processes and the transitions are
// added by later work; until then each factory answers null and its caller
// goes on without it (see advall.h for what the driver does then).
#include <new>

#include "game/app/gameapp.h"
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
