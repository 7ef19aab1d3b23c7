/*
 * Carries the page, the input handling and the fades shared by the picture screens. A derived
 * class composes its page and adds an opening fade; input is then ignored until phase becomes
 * FADE_SHOWN. Closing adds a second fade, and the derived run acts on exitRequested once phase
 * reads FADE_CLOSED.
 */
#include "game/screens/picturescreen.h"

#include <new>

#include "game/core/crash.h"
#include "game/core/world.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/screens/fade.h"
#include "game/screens/screenutil.h"

PictureScreenProcCl::PictureScreenProcCl(int activeFlag) : BaseProcCl(activeFlag) {}

PictureScreenProcCl::~PictureScreenProcCl() {
  // Children go first, since a fade holds a pointer to phase.
  killRange(PROC_ANY, PROC_ANY);
  sheet.release();
  if (page >= 0 && G.gfx) G.gfx->freePage(page);
  page = -1;
  blackOutScreen();
}

bool PictureScreenProcCl::levelStyleValid() { return G.levelStyle && G.levelStyle->valid && G.level; }

void PictureScreenProcCl::composePicture(int number) {
  bool loaded = G.levelStyle && G.levelStyle->loadSpriteSet(sheet, STY_IMAGES, number);
  if (!loaded) loaded = G.defaultStyle && G.defaultStyle->loadSpriteSet(sheet, STY_IMAGES, number);
  crashCheck("Invalid Image in Default Style", loaded ? 1 : 0, 0, 1);
  page = G.gfx ? G.gfx->createPage(640, 480, -2) : -1;
  crashCheck("Out of Graphic Pages", page, -1, 1);
  if (loaded && page >= 0) sheet.drawSheet(page, Rect{0, 0, 640, 480}, nullptr, 0);
}

void PictureScreenProcCl::loadAnimation(int number, int sprites) {
  // The sheet still holds the composed picture, so this may run only after that has been drawn on
  // the page.
  sheet.release();
  if (G.defaultStyle && G.defaultStyle->loadSpriteSet(sheet, STY_IMAGES, number)) {
    crashCheck("Invalid Image in Default Style", sheet.detectSprites(sprites) ? 1 : 0, 0, 1);
    const uint16_t white = whitePixel();
    sheet.setColorKey(white, white);
  } else {
    sheet.release();
  }
}

void PictureScreenProcCl::showPage() {
  if (page >= 0 && G.gfx) G.gfx->blit(2, nullptr, page, nullptr, 0);
}

void PictureScreenProcCl::close(bool leave) {
  if (leave) exitRequested = 1;
  // The fade's constructor sets phase to FADE_CLOSING immediately, so further clicks or keys
  // cannot add another closing fade.
  addChild(new (std::nothrow) FadeProcCl(0, &phase));
}

int PictureScreenProcCl::mouse(int event) {
  if (!active) return 0;
  if (const int r = dispatchMouse(event); r & PROC_STOP) return r;
  if (phase != FADE_SHOWN) return 0;
  if (event == MOUSE_LEFT_DOWN) close(false);
  if (event == MOUSE_RIGHT_DOWN) close(true);
  return 0;
}

int PictureScreenProcCl::key(int code) {
  if (!active) return 0;
  if (const int r = dispatchKey(code); r & PROC_STOP) return r;
  if (phase != FADE_SHOWN) return 0;
  if (code == KEY_ENTER || code == KEY_SPACE) close(false);
  if (code == KEY_BACKSPACE) close(true);
  return 0;
}
