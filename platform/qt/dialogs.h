// Helpers of modal dialogs: dialog-unit sizes, the wait cursor and
// running a dialog above its (possibly full-screen) parent window.
#pragma once

#include <QSize>

class QDialog;

// Dialog units of the 8-point dialog font in pixels.
constexpr int dialogUnitsX(int x) { return x * 3 / 2; }
constexpr int dialogUnitsY(int y) { return y * 13 / 8; }
inline QSize dialogUnits(int w, int h) { return {dialogUnitsX(w), dialogUnitsY(h)}; }

// Shows the wait cursor for its lifetime.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Runs the dialog modally, above its parent window also when that stays on
// top or fills the screen; the owner is active again afterwards. Returns
// the dialog's result.
int execAbove(QDialog& dialog);
