/*
 * Transforms whatever the parent has already drawn on the back page in the same frame, so the
 * parent must draw before it runs its children. Each run applies the effect for the current size
 * and then changes the size. The end is reported through status, which the owner polls, and the
 * pointer must stay valid as long as the fade can run.
 */
#include "game/screens/fade.h"

#include "game/core/crash.h"
#include "game/core/frameclock.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/media/graphics.h"
#include "game/screens/screenutil.h"

namespace {
constexpr int kBackPage = 2;
constexpr int kOpenStart = 8, kCloseStart = 320;
}  // namespace

FadeProcCl::FadeProcCl(int openingFlag, int* statusOut)
    : BaseProcCl(1), opening(openingFlag ? 1 : 0), size(opening ? kOpenStart : kCloseStart), status(statusOut) {
  if (status) *status = opening ? FADE_OPENING : FADE_CLOSING;
  workPage = G.gfx ? G.gfx->createPage(320, 240, -2) : -1;
  crashCheck("Out of Graphic Pages", workPage, -1, 1);
}

FadeProcCl::~FadeProcCl() {
  killRange(PROC_ANY, PROC_ANY);
  if (workPage >= 0 && G.gfx) G.gfx->freePage(workPage);
}

int FadeProcCl::baseStep(int size, bool faster) {
  if (size < 160) return faster ? 8 : 4;
  return faster ? 24 : 16;
}

int FadeProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (GraphicSystem* gfx = G.gfx) {
    if (size <= 2) {
      gfx->fill(kBackPage, nullptr, 0);
    } else if (workPage >= 0) {
      const Rect rect{0, 0, size, (size * 5) >> 3};
      gfx->blit(workPage, &rect, kBackPage, nullptr, 0);
      // Darkening starts below width 128 and grows as the rectangle shrinks: 1 at width 124, 30 at
      // width 8.
      if (size < 128) gfx->darkenRect(workPage, (128 - size) >> 2, &rect);
      gfx->blit(kBackPage, nullptr, workPage, &rect, 0);
    }
  }
  // With the slower steps and a divisor of 1, opening takes 38 frames from 8 to 160 and 11 more to
  // pass 320.
  const int step = baseStep(size, G.sys && G.sys->fasterFade) * frameDivisor();
  if (opening) {
    size += step;
    if (size > 320) {
      if (status) *status = FADE_SHOWN;
      return PROC_REMOVE;
    }
    return 0;
  }
  size -= step;
  if (size <= 1) {
    if (status) *status = FADE_CLOSED;
    if (G.gfx) G.gfx->fill(kBackPage, nullptr, 0);
    return PROC_REMOVE;
  }
  return 0;
}
