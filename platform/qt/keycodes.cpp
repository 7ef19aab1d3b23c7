#include "platform/qt/keycodes.h"

namespace {

int keyCodeOf(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return (modifiers & Qt::KeypadModifier) ? 96 + (key - Qt::Key_0) : 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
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

// Key codes 10..19 are the main row's 1..9 and 0.
int digitRowKey(quint32 scanCode) {
  if (scanCode < 10 || scanCode > 19) return 0;
  return scanCode == 19 ? 48 : 49 + static_cast<int>(scanCode - 10);
}

}  // namespace

int virtualKeyFor(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
  if (int code = keyCodeOf(key, modifiers)) return code;
  return (modifiers & Qt::KeypadModifier) ? 0 : digitRowKey(nativeScanCode);
}
