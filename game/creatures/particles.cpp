/*
 * Steps and draws particles in an array the caller owns; moveParticles shrinks the caller's count
 * as particles die.
 */
#include "game/creatures/particles.h"

#include "game/core/world.h"
#include "game/creatures/playing.h"
#include "game/media/graphics.h"

void moveParticles(PixelAnimSt* items, int& count, int g) {
  int i = 0;
  while (i < count) {
    PixelAnimSt& p = items[i];
    if (--p.life < 0) {
      // The last one takes this place and is handled here in turn.
      p = items[--count];
      continue;
    }
    // The position moves by the old speed before gravity is added: with dy = 0 and g = 2, y
    // changes by 0, then 2, then 4.
    p.x += p.dx;
    p.y += p.dy;
    p.dy += g;
    ++i;
  }
}

void drawParticles(const PixelAnimSt* items, int count) {
  if (!G.gfx || !G.playing || count <= 0) return;
  const int viewPage = G.playing->viewPage;
  if (viewPage < 0 || G.gfx->lockedPage() != viewPage) return;
  Page* page = G.gfx->page(viewPage);
  if (!page) return;
  const int w = page->width < 320 ? page->width : 320;
  const int h = page->height < 200 ? page->height : 200;
  const int left = G.playing->view.left, top = G.playing->view.top;
  for (int i = 0; i < count; ++i) {
    // The shift turns 1/32 pixels into whole ones, rounding down: 100 gives 3, and -1 gives -1
    // rather than 0.
    const int x = (items[i].x >> 5) - left;
    const int y = (items[i].y >> 5) - top;
    if (x >= 0 && y >= 0 && x < w && y < h) page->set(x, y, items[i].colour);
  }
}
