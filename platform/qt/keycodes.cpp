/*
 * Turns a key into a code first by its Qt meaning and, if that gives 0, by its place on the
 * keyboard; 0 is the "no code" answer of both steps.
 */
#include "platform/qt/keycodes.h"

#include <string_view>

namespace {

int keyCodeOf(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return (modifiers & Qt::KeypadModifier) ? 96 + (key - Qt::Key_0) : 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  // Qt numbers these keys in sequence, so F5 gives 112 + 4 = 116. F10 is left out and ends at 0 in
  // the switch.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && key != Qt::Key_F10) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

// The key at X keyboard key code `scanCode` on a US keyboard, for the digit
// row (10..19: 1..9, 0) and the three letter rows.
int keyByPosition(quint32 scanCode) {
  struct Row {
    quint32 first;
    std::string_view keys;
  };
  static constexpr Row kRows[] = {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
  // Testing the lower bound first keeps the unsigned subtraction from wrapping. Scan code 26 is 2
  // past 24, so it gives 'E', whose character value 69 is the key code.
  for (const Row& r : kRows)
    if (scanCode >= r.first && scanCode - r.first < r.keys.size()) return r.keys[scanCode - r.first];
  return 0;
}

}  // namespace

int keyCodeFor(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
  if (int code = keyCodeOf(key, modifiers)) return code;
  // A keypad key without a code stays at 0.
  return (modifiers & Qt::KeypadModifier) ? 0 : keyByPosition(nativeScanCode);
}
