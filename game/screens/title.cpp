/*
 * Runs the title picture, its falling pibbets and its music. Each run draws the background
 * straight onto the back page, then the pibbets, and last the children, so the fade covers all of
 * it. Input counts only in the shown phase and goes through start, which adds the closing fade
 * once a level request is waiting; run removes the screen when that fade is done.
 */
#include "game/screens/title.h"

#include <new>

#include "common/rng.h"
#include "game/core/crash.h"
#include "game/core/frameclock.h"
#include "game/core/gamevars.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/music.h"
#include "game/screens/fade.h"
#include "game/screens/nextlevel.h"
#include "game/screens/screenutil.h"

namespace {
constexpr int kBackPage = 2;
constexpr int kBottom = 500;
}  // namespace

TitleProcCl::TitleProcCl(int activeFlag) : BaseProcCl(activeFlag) {
  StyleCl* style = G.defaultStyle;
  // One broken style is reported once.
  bool ok = style && style->loadSpriteSet(background, STY_IMAGES, 1) && style->loadSpriteSet(fallers, STY_IMAGES, 6);
  crashCheck("Invalid Default Style File", ok ? 1 : 0, 0, 1);
  if (ok) crashCheck("Invalid Image in Default Style", fallers.detectSprites(6) ? 1 : 0, 0, 1);
  const uint16_t white = whitePixel();
  fallers.setColorKey(white, white);

  for (AnimPibbetSt& a : anims) startPibbet(a, true);

  phase = 0;
  addChild(new (std::nothrow) FadeProcCl(1, &phase));
  if (style && G.sys) startStylePiece(*style, *G.sys);
}

TitleProcCl::~TitleProcCl() {
  if (G.defaultStyle) stopStylePiece(*G.defaultStyle);
  killRange(PROC_ANY, PROC_ANY);
  blackOutScreen();
  background.release();
  fallers.release();
}

void TitleProcCl::startPibbet(AnimPibbetSt& a, bool scattered) {
  a.ticks = 0;
  a.x = gameRandom() % 600;
  // Scattered pibbets begin between rows -100 and 399, so the first picture is already populated;
  // later ones enter from above the top edge.
  a.y = scattered ? gameRandom() % 500 - 100 : -120;
  a.dx = 0;
  int base;
  if (gameRandom() & 1) {
    a.firstFrame = 0;
    a.lastFrame = 2;
    base = 2;
  } else {
    a.firstFrame = 3;
    a.lastFrame = 5;
    base = 6;
  }
  // Sprites 0 to 2 fall at 2 to 5 and sprites 3 to 5 at 6 to 9, times frameDivisor.
  a.dy = (gameRandom() % 4 + base) * frameDivisor();
  a.marker = 1;
  a.active = 1;
  a.frame = a.firstFrame;
}

void TitleProcCl::advancePibbet(AnimPibbetSt& a) {
  if (!a.active) {
    startPibbet(a, false);
    return;
  }
  a.x += a.dx;
  a.y += a.dy;
  if (a.y >= kBottom) {
    a.active = 0;
    // Restarting in the same call means a pibbet leaving the bottom is drawn at its new place
    // without a missing frame.
    startPibbet(a, false);
    return;
  }
  // A divisor of 1 changes the sprite every 8 calls, a divisor of 2 every 4. The divisor must stay
  // between 1 and 8, or the period becomes 0 and the remainder below is undefined.
  const int period = 8 / frameDivisor();
  if (a.ticks % period == 0 && ++a.frame > a.lastFrame) a.frame = a.firstFrame;
  ++a.ticks;
}

int TitleProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (phase == FADE_CLOSED) return PROC_REMOVE;
  background.drawSheet(kBackPage, Point{0, 0}, nullptr, 0);
  for (AnimPibbetSt& a : anims) {
    advancePibbet(a);
    if (a.active) fallers.drawSprite(kBackPage, a.frame, {a.x, a.y}, SPR_TRANSPARENT);
  }
  return runChildren();
}

int TitleProcCl::start() {
  // The dialog opens only when no request is waiting. If it returns without placing one, the title
  // stays open and can be clicked again.
  if (!G.nextLevel || !G.nextLevel->requested) gameUi().chooseLevelDialog();
  if (G.nextLevel && G.nextLevel->requested) {
    addChild(new (std::nothrow) FadeProcCl(0, &phase));
    return PROC_STOP;
  }
  return 0;
}

int TitleProcCl::mouse(int event) {
  if (!active) return 0;
  if (const int r = dispatchMouse(event); r & PROC_STOP) return r;
  if ((event == MOUSE_LEFT_DOWN || event == MOUSE_RIGHT_DOWN) && phase == FADE_SHOWN) return start();
  return 0;
}

int TitleProcCl::key(int code) {
  if (!active) return 0;
  if (const int r = dispatchKey(code); r & PROC_STOP) return r;
  if ((code == KEY_ENTER || code == KEY_SPACE) && phase == FADE_SHOWN) return start();
  return 0;
}
