/*
 * Shows the level's data before play. Everything static is composed once on the work page; each
 * run copies that page to the back page, adds the idle sprites and lets the fade child work on the
 * result. After the closing fade, run either hands over to the game driver or just removes the
 * screen.
 */
#include "game/screens/intro.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "common/rng.h"
#include "game/core/frameclock.h"
#include "game/core/world.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/media/graphics.h"
#include "game/process/advall.h"
#include "game/screens/fade.h"
#include "game/screens/screenutil.h"

namespace {

std::string format(const char* pattern, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

}  // namespace

IntroProcCl::IntroProcCl(int activeFlag) : PictureScreenProcCl(activeFlag) {
  if (levelStyleValid()) compose();
}

// Large maps are cropped to their top left 200 x 100 pixels; maps of at most 100 x 50 are doubled.
// A map of 80 x 40 fills columns 4 to 164 and rows 26 to 106, while one of 300 x 80 shows its
// first 200 columns unscaled.
void IntroProcCl::mapPlacement(int w, int h, Rect& source, Rect& dest) {
  source = Rect{0, 0, std::min(w, 200), std::min(h, 100)};
  dest = source;
  if (source.width() <= 100 && source.height() <= 50) {
    dest.right *= 2;
    dest.bottom *= 2;
  }
  dest = Rect{dest.left + 4, dest.top + 26, dest.right + 4, dest.bottom + 26};
}

void IntroProcCl::compose() {
  composePicture(2);
  GraphicSystem& gfx = *G.gfx;
  LevelCl& level = *G.level;

  Rect source, dest;
  mapPlacement(level.map.mapWidth, level.map.mapHeight, source, dest);
  const Rect frame{dest.left - 1, dest.top - 1, dest.right + 1, dest.bottom + 1};
  // Filled one pixel larger on each side before the map is copied over it, which leaves a thin
  // border.
  gfx.fill(page, &frame, gfx.rgb(128, 64, 0));
  gfx.blit(page, &dest, level.map.mapPage, &source, 0);

  loadAnimation(7, 9);

  const LevelStatsCl& s = level.stats;
  drawLevelText(page, s.name, {4, 4, 640, 22});
  if (levelIsInSet()) {
    drawLevelText(page, "Set: " + (G.set ? G.set->fileName : std::string()), {215, 26, 640, 44});
    drawLevelText(page, format("Level: %d", level.levelNumber), {215, 48, 640, 66});
  }
  drawLevelText(page, "By: " + s.author, {215, 70, 640, 88});
  drawLevelText(page, format("Save %d out of %d", s.toSave, s.pibbetCount), {19, 140, 484, 158});
  drawLevelText(page, format("Time Limit: %02d:%02d", s.minutes, s.seconds), {19, 165, 484, 183});
  drawLevelText(page, format("Release Rate: %d", s.releaseRate), {19, 190, 484, 208});
  drawLevelText(page, s.intro, {4, 260, 634, 454});
  drawLevelText(page, "Left Click to Play or Right Click to Exit", {4, 458, 640, 476});

  addChild(new (std::nothrow) FadeProcCl(1, &phase));
}

void IntroProcCl::animate() {
  const int fd = frameDivisor();
  sheet.drawSprite(2, blinkTicks / 8, {516, 110}, SPR_TRANSPARENT);
  blinkTicks += fd;
  // Sprites 0 to 2 show for 8 ticks each, so the cycle restarts at tick 24.
  if (blinkTicks / 8 > 2) blinkTicks = 0;
  if (extraFrame == 0) {
    idleTicks += fd;
    // Once more than 240 ticks have passed, one of sprites 3 to 8 is picked and stays until the
    // screen ends.
    if (idleTicks > 240) extraFrame = gameRandom() % 6 + 3;
  } else {
    sheet.drawSprite(2, extraFrame, {410, 90}, SPR_TRANSPARENT);
  }
}

int IntroProcCl::run(BaseProcCl* parent) {
  if (!active) return 0;
  if (phase == FADE_CLOSED) {
    if (!exitRequested) {
      // The driver goes to the root, not under this screen, because this process is removed right
      // away and its children die with it.
      BaseProcCl* root = G.root ? G.root : parent;
      if (root) root->addChild(new (std::nothrow) AdvAllProcCl());
    }
    return PROC_REMOVE;
  }
  showPage();
  if (sheet.loaded) animate();
  return runChildren();
}
