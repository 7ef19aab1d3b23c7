#include "game/screens/screenutil.h"

#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/data/level.h"
#include "game/media/graphics.h"

int screenFrameDivisor() { return G.sys && G.sys->frameDivisor == 1 ? 1 : 2; }

void blackOutScreen() {
  if (!G.gfx) return;
  G.gfx->fill(2, nullptr, 0);
  G.gfx->present(G.sys ? G.sys->waitVSync != 0 : true);
  G.gfx->fill(2, nullptr, 0);
}

uint16_t whitePixel() { return G.gfx ? G.gfx->rgb(255, 255, 255) : 0xFFFF; }

bool levelIsInSet() { return G.level && G.level->setTitle.rfind("NOTASET ", 0) != 0; }

void drawLevelText(int page, const std::string& text, Rect rect) {
  if (G.gfx && G.level) G.gfx->drawText(page, text, rect, &G.level->standardSprites, 0, -1);
}
