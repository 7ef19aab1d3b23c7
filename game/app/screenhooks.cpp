// The screen processes the game step starts. The intro and title screens are
// added by later work; until then the step starts no screen.
#include "game/app/gameapp.h"

BaseProcCl* newIntroScreen() { return nullptr; }
BaseProcCl* newTitleScreen() { return nullptr; }
