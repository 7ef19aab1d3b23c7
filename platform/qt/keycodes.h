// Qt keys as the Windows virtual-key codes the game's processes expect.
#pragma once

#include <Qt>

// The virtual-key code of a Qt key, or 0 for a key the game does not know.
// Keypad digits give 96..105, apart from the main-row digits 48..57.
// A main-row digit key that types something else (a shifted symbol, the
// letters and signs of AZERTY and similar layouts) still gives its digit, as
// virtual-key codes go by the key: it is known by its X keyboard key code
// (10..19, on X11 and Wayland alike), passed as the native scan code.
int virtualKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);
