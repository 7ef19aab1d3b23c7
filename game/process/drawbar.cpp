/*
 * Owns the two panel pages: the constructor creates them and draws the picture on both, and the
 * destructor frees them. Each run has paintPanel update the panel page from the clean one, then
 * copies it to the screen area.
 */
#include "game/process/drawbar.h"

#include "game/core/crash.h"
#include "game/core/world.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/data/sprites.h"
#include "game/media/graphics.h"

namespace {

// The panel picture on a fresh page.
void drawPicture(int page) {
  if (G.level && page >= 0) G.level->standardSprites.drawSprite(page, SPRITE_PANEL, {0, 0}, 0);
}

}  // namespace

DrawBarProcCl::DrawBarProcCl() : BaseProcCl(1) {
  if (G.gfx) backgroundPage = G.gfx->createPage(panel::kWidth, panel::kHeight, -2);
  // After the first fatal the program ends; one box is enough.
  if (crashCheck("Out of Pages (1)", backgroundPage, -1, 1)) return;
  if (G.gfx) panelPage = G.gfx->createPage(panel::kWidth, panel::kHeight, -2);
  if (crashCheck("Out of Pages (2)", panelPage, -1, 1)) return;
  drawPicture(backgroundPage);
  drawPicture(panelPage);
  // The new page holds only the bare picture, so every text and number still has to be painted.
  if (G.update) G.update->markDirty(DIRTY_ALL);
}

DrawBarProcCl::~DrawBarProcCl() {
  if (!G.gfx) return;
  // Tested separately, since the second page may have failed after the first was created.
  if (backgroundPage >= 0) G.gfx->freePage(backgroundPage);
  if (panelPage >= 0) G.gfx->freePage(panelPage);
}

int DrawBarProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (const int r = runChildren()) return r;
  if (!G.gfx || backgroundPage < 0 || panelPage < 0) return 0;
  if (G.update) paintPanel(*G.update, backgroundPage, panelPage);
  const Rect onScreen{0, panel::kScreenTop, panel::kWidth, panel::kScreenTop + panel::kHeight};
  // Copied whole on each run, even when no part was dirty.
  G.gfx->blit(2, &onScreen, panelPage, nullptr, 0);
  G.gfx->backRewritten(onScreen);
  return 0;
}
