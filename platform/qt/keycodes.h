// Qt keys as the Windows virtual-key codes the game's processes expect.
#pragma once

#include <Qt>

// The virtual-key code of a Qt key, or 0 for a key the game does not know.
// Keypad digits give 96..105, apart from the main-row digits 48..57.
int virtualKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);
