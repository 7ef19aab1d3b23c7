// Helpers of modal dialogs: dialog-unit sizes, the wait cursor and
// running a dialog above its (possibly full-screen) parent window.
#pragma once

#include <QSize>

class QDialog;
class QWidget;

// The scale of dialogs, message boxes and menus: a whole factor (at least 1)
// by which their text and dialog units grow, so that they keep their size
// beside a picture shown doubled or more. Setting it scales the
// application's font from the one it had before the first call.
void setDialogScale(int scale);
int dialogScale();

// Dialog units of the 8-point dialog font in pixels, at the dialog scale.
inline int dialogUnitsX(int x) { return x * 3 / 2 * dialogScale(); }
inline int dialogUnitsY(int y) { return y * 13 / 8 * dialogScale(); }
inline QSize dialogUnits(int w, int h) { return {dialogUnitsX(w), dialogUnitsY(h)}; }
// Raises a dialog's minimum size, set in dialog units, to what its layout
// needs, so a larger dialog scale never cuts its labels (a window is first
// shown at most two thirds of the screen, and a minimum set by hand keeps
// the layout from enforcing its own).
void keepLayoutMinimum(QWidget& dialog);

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
