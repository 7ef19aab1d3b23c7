/*
 * Gives the screens their blackout, colour, set test and text helpers; the drawing ones do nothing
 * without a display.
 */
#include "game/screens/screenutil.h"

#include "game/core/world.h"
#include "game/data/level.h"
#include "game/data/spritetext.h"
#include "game/media/graphics.h"
#include "game/process/pageflip.h"

void blackOutScreen() {
  if (!G.gfx) return;
  G.gfx->fill(2, nullptr, 0);
  presentFrame();
  G.gfx->fill(2, nullptr, 0);
}

uint16_t whitePixel() { return G.gfx ? G.gfx->rgb(255, 255, 255) : 0xFFFF; }

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool levelIsInSet() { return G.level && G.level->setTitle.rfind("NOTASET ", 0) != 0; }

void drawLevelText(int page, const std::string& text, Rect rect) {
  if (G.gfx && G.level) drawText(*G.gfx, page, text, rect, &G.level->standardSprites, 0, -1);
}
