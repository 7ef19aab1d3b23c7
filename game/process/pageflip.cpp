/*
 * Presents the back page and starts the frame wait only if that succeeded; without settings it
 * uses the vertical blank.
 */
#include "game/process/pageflip.h"

#include "game/core/frameclock.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/media/graphics.h"

bool presentFrame() {
  if (!G.gfx || !G.gfx->present(G.sys ? G.sys->waitVSync != 0 : true)) return false;
  if (G.clock) G.clock->framePresented();
  return true;
}

int PageFlipProcCl::run(BaseProcCl*) {
  if (active) presentFrame();
  return 0;
}
