/*
 * Composes the visible part of the level at single size on the view page, from back to front, then
 * copies it doubled to the back page. Objects are walked twice, once for each layer, around the
 * terrain copy. The page helpers try a fast form first and fall back to the general graphics call
 * when it does not apply.
 */
#include "game/process/drawlev.h"

#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"
#include "game/data/baseobj.h"
#include "game/data/level.h"
#include "game/data/sprites.h"
#include "game/media/graphics.h"
#include "game/process/viewcompose.h"

namespace {

// Draw modes of the pibbet list: 0 the pibbets, 3 their particles.
enum : int { DRAW_PIBBETS = 0, DRAW_PARTICLES = 3 };

// Object layers of PlayingCl::drawLayer.
enum : int { LAYER_FRONT = 0, LAYER_BACK = 1 };

void drawObjects(LevelCl& level, PlayingCl& play, int layer) {
  // draw() takes no layer argument, so the layer is left in the play state before the walk.
  play.drawLayer = layer;
  for (ObjNode* n = level.firstObject(); n; n = level.nextObject(n)) n->object->draw();
}

void drawMarker(const LevelCl& level, const PlayingCl& play, const PibbetProcCl& p, int tick) {
  // Tick 14 gives 14 / 4 = 3, the fourth frame; tick 16 starts again at the first.
  const int frame = SPRITE_MARKER + (tick / MARKER_TICKS) % MARKER_FRAMES;
  // The marker is turned upside down for a pibbet whose gravity is not down.
  const int flags = p.gravityDown ? SPR_TRANSPARENT : SPR_TRANSPARENT | SPR_MIRROR_UD;
  level.standardSprites.drawSprite(play.viewPage, frame, {p.x - play.view.left, p.y - play.view.top}, flags);
}

// The general page operations, or their fast forms where they apply.
void fillView(GraphicSystem& gfx, int page, uint16_t colour) {
  Page* p = gfx.page(page);
  if (p && gfx.isActive())
    viewcompose::fill(*p, colour);
  else
    gfx.fill(page, nullptr, colour);
}

void copyTerrain(GraphicSystem& gfx, int view, const Rect& to, int terrain, const Rect& from) {
  Page* d = gfx.page(view);
  const Page* s = gfx.page(terrain);
  // The tests stop at the first failure, so the fast copy never gets a null page. If it answers
  // false, the blit does the work.
  if (!d || !s || !gfx.isActive() || !viewcompose::copyKeyed(*d, to, *s, from))
    gfx.blit(view, &to, terrain, &from, BLIT_TRANSPARENT);
}

void copyDoubled(GraphicSystem& gfx, int back, const Rect& to, int view, const Rect& from) {
  Page* d = gfx.page(back);
  const Page* s = gfx.page(view);
  if (!d || !s || !gfx.isActive() || !viewcompose::copyDoubled(*d, to, *s, from))
    gfx.blit(back, &to, view, &from, 0);
}

}  // namespace

int DrawLevProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (const int r = runChildren()) return r;
  GraphicSystem* gfx = G.gfx;
  PlayingCl* play = G.playing;
  LevelCl* level = G.level;
  if (!gfx || !play || !level) return 0;

  const Rect viewRect{0, 0, kViewWidth, kViewHeight};
  const Rect screenRect{0, 0, kViewWidth * kViewScale, kViewHeight * kViewScale};
  if (G.sys) {
    G.sys->scratchSrc = viewRect;
    G.sys->scratchDst = screenRect;
  }
  Rect& v = play->view;
  // Only left and top are taken as given; the terrain copy below needs a rectangle of exactly the
  // view's size.
  v.right = v.left + kViewWidth;
  v.bottom = v.top + kViewHeight;

  // Covers the whole page, so nothing of the last frame remains.
  fillView(*gfx, play->viewPage, static_cast<uint16_t>(level->stats.background));
  drawObjects(*level, *play, LAYER_BACK);
  // The terrain is copied with transparency, so back objects show through its gaps.
  copyTerrain(*gfx, play->viewPage, viewRect, level->terrainPage, v);
  drawObjects(*level, *play, LAYER_FRONT);

  const int tick = G.counter ? G.counter->tick : 0;
  // A pibbet both hovered and locked gets one marker, not two.
  if (play->hovered && play->hovered != play->locked) drawMarker(*level, *play, *play->hovered, tick);
  if (play->locked) drawMarker(*level, *play, *play->locked, tick);

  play->pibbets.draw(DRAW_PIBBETS, nullptr);
  // Particles are drawn under a page lock, which must be released before the page is copied.
  if (play->explosions > 0 && gfx->lock(play->viewPage)) {
    play->pibbets.draw(DRAW_PARTICLES, nullptr);
    gfx->unlock();
  }

  copyDoubled(*gfx, 2, screenRect, play->viewPage, viewRect);
  gfx->backRewritten(screenRect);
  return 0;
}
