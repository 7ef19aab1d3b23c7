// Qt keys as the key codes the processes of both programs expect (13 Enter,
// 27 Escape, 37..40 the arrows, 48..57 the digits, 65..90 the letters, ...).
#pragma once

#include <Qt>

// The key code of a Qt key, or 0 for a key without one.
// Keypad digits give 96..105, apart from the main-row digits 48..57.
// A digit or letter key that types something without a code (a shifted
// symbol, AZERTY's signs on the digit row, a Cyrillic letter) still gives the
// code of the key at its place on a US keyboard, as the codes go by the key: the place is its X keyboard key code (X11 and Wayland
// alike), passed as the native scan code.
int keyCodeFor(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);
