/*
 * Keeps the play state of one level at a time. The view page is taken once and kept for the
 * object's whole life, while resetForLevel sets the other members anew from the level just loaded.
 * It empties the release points, so addReleasePoint has to come after it.
 */
#include "game/process/playing.h"

#include "common/page.h"
#include "game/app/crash.h"
#include "game/app/globals.h"
#include "game/data/level.h"
#include "game/media/graphics.h"

PlayingCl::PlayingCl() {
  if (G.gfx) viewPage = G.gfx->createPage(320, 200, -2);
  crashCheck("Out of Pages for Buffer", viewPage, -1, 1);
}

PlayingCl::~PlayingCl() {
  if (G.gfx && viewPage >= 0) G.gfx->freePage(viewPage);
}

void PlayingCl::resetForLevel(LevelCl& level) {
  drawLayer = 0;
  view = {level.stats.viewX, level.stats.viewY, level.stats.viewX + 320, level.stats.viewY + 200};
  speed = 1;
  hintsOn = 0;
  hintIndex = 0;
  releasePoints.clear();
  releaseCursor = -1;
  modeButton = -1;
  selectedSkill = 0;
  if (G.counter) G.counter->reset();
  releaseRate = level.stats.releaseRate;
  minutes = level.stats.minutes;
  seconds = level.stats.seconds;
  skillCounts = level.skillCounts;
  released = saved = out = 0;
  leftOnly = rightOnly = 0;
  releaseTimer = -1;
  endDelay = 0;
  pibbets.killRange(1, 1);
  hovered = locked = nullptr;
  nextId = 0;
  explosions = 0;
  // Without a graphic system the colours fall back to the plain rgb565 conversion.
  mapPibbetColour = G.gfx ? G.gfx->rgb(0, 255, 0) : rgb565(0, 255, 0);
  mapTerrainColour = G.gfx ? G.gfx->rgb(255, 255, 255) : rgb565(255, 255, 255);
  // The replay recorder and the level music join here once they exist.
}

void PlayingCl::clear() {
  pibbets.killRange(1, 1);
  hovered = locked = nullptr;
  releasePoints.clear();
  releaseCursor = -1;
}

void PlayingCl::addReleasePoint(int number, int x, int y, int facingRight, int gravityDown) {
  if (number == 0) return;
  ReleasePointSt point{number, x, y, facingRight ? 1 : 0, gravityDown ? 1 : 0};
  auto at = releasePoints.begin();
  // The search stops at the first smaller number, so the list is not fully sorted: adding 1, 2 and
  // 3 in turn gives 1, 3, 2.
  for (auto it = releasePoints.begin(); it != releasePoints.end(); ++it)
    if (it->number < number) {
      at = it + 1;
      break;
    }
  releasePoints.insert(at, point);
}
