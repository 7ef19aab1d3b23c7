/*
 * Holds the game still by answering run, mouse and key with PROC_STOP while the menu bar is shown.
 * Children are asked first, and a stopping answer from them is passed on unchanged. The
 * constructor shows the bar and the destructor hides it.
 */
#include "game/screens/menu.h"

#include <new>

#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/media/graphics.h"
#include "game/screens/screenutil.h"

MenuProcCl::MenuProcCl(int activeFlag) : BaseProcCl(activeFlag) {
  if (G.gfx) {
    // The shown picture stays on the back page while everything stands still.
    G.gfx->blit(2, nullptr, 0, nullptr, 0);
    G.gfx->showCurrentFrame();
  }
  // If the bar cannot be shown, the process is marked dead at once.
  if (!gameUi().showMenuBar(true)) alive = 0;
}

MenuProcCl::~MenuProcCl() {
  killRange(PROC_ANY, PROC_ANY);
  gameUi().showMenuBar(false);
}

int MenuProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  const int r = runChildren();
  return r ? r : PROC_STOP;
}

int MenuProcCl::mouse(int event) {
  if (!active) return 0;
  if (const int r = dispatchMouse(event); r & PROC_STOP) return r;
  if (event == MOUSE_LEFT_DOWN) return PROC_REMOVE | PROC_STOP;
  if (event == MOUSE_SET_CURSOR) gameUi().setArrowCursor();
  return PROC_STOP;
}

int MenuProcCl::key(int code) {
  if (!active) return 0;
  if (const int r = dispatchKey(code); r & PROC_STOP) return r;
  return code == KEY_ESCAPE ? PROC_REMOVE | PROC_STOP : PROC_STOP;
}

BaseProcCl* newMenuProcess() { return new (std::nothrow) MenuProcCl(1); }
