#include "game/process/playing.h"

#include "game/app/crash.h"
#include "game/app/globals.h"
#include "game/media/graphics.h"

PlayingCl::PlayingCl() {
  if (G.gfx) viewPage = G.gfx->createPage(320, 200, -2);
  crashCheck("Out of Pages for Buffer", viewPage, -1, 1);
}

PlayingCl::~PlayingCl() {
  if (G.gfx && viewPage >= 0) G.gfx->freePage(viewPage);
}
