// Qt keys as the Windows virtual-key codes the game's processes expect.
#pragma once

#include <Qt>

// The virtual-key code of a Qt key, or 0 for a key the game does not know.
// Keypad digits give 96..105, apart from the main-row digits 48..57.
// A digit or letter key that types something the game does not know (a
// shifted symbol, AZERTY's signs on the digit row, a Cyrillic letter) still
// gives the code of the key at its place on a US keyboard, as virtual-key
// codes go by the key: the place is its X keyboard key code (X11 and Wayland
// alike), passed as the native scan code.
int virtualKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);
