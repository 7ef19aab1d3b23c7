/*
 * Builds and runs the screens shown after a level. The shared constructor composes the picture,
 * writes all texts onto the work page once and adds an opening fade that reports through phase.
 * From then on each run copies the finished page to the back page, draws the won screen's moving
 * sprites over it and runs the children last, because a fade reworks what is already on the back
 * page. When phase reads FADE_CLOSED, run places the follow-up level request, unless the player
 * chose to leave, and removes the screen.
 */
#include "game/screens/endscreens.h"

#include <cstdio>
#include <new>

#include "common/rng.h"
#include "game/core/frameclock.h"
#include "game/core/world.h"
#include "game/creatures/playing.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/media/graphics.h"
#include "game/screens/fade.h"
#include "game/screens/nextlevel.h"
#include "game/screens/screenutil.h"

namespace {

// The sizes of these tables are repeated as the random moduli in chooseRhyme (5, 5, 2, 3 and 5),
// so adding or removing a rhyme means changing both places.
const RhymeSt kJustEnough[5] = {
    {"That's the way to do it, although", "I happen to know a better way to go."},
    {"That seemed all to easy for you.", "You knew exactly what to do."},
    {"Don't worry, there may", "be a harder level to play."},
    {"On a quest you did embark,", "and precisely hit the victory mark."},
    {"The pibbets are happy they found", "a master who knows their way around."},
};
const RhymeSt kMoreThanEnough[5] = {
    {"Absolutely Fabulous. Utterly", "Marvelous. Positively Wonderful."},
    {"I didn't think you could win.", "My jaw dropped as they walked in."},
    {"I knew you'd be able to do it.", "Keep on going, no time to quit."},
    {"Wow! What a fantastic try.", "It couldn't be better, that's no lie."},
    {"That's what I like to see.", "An attempt that's extraordinary."},
};
const RhymeSt kNoneSaved[2] = {
    {"Not a single pibbet made it out.", "Try again, no need to pout."},
    {"Every pibbet gave it's life for you.", "Next time you'll learn what to do."},
};
const RhymeSt kNearlyWon[3] = {
    {"A few more would've gained a victory.", "Try again, go for the glory."},
    {"Not exactly horrible,", "more or less deplorable."},
    {"Your not trying hard enough.", "Come on, strut your stuff!"},
};
const RhymeSt kFarOff[5] = {
    {"Not a very memorable try.", "You stink, and that's no lie."},
    {"That was definitely not profound.", "Death and dying all around."},
    {"Oh No, that wasn't cool.", "You should go to pibbets school."},
    {"The jury said in a court of law", "that was the worst attempt they saw."},
    {"Oh no, the pibbets died.", "This means you lost, do not cry."},
};

// Patterns with a single placeholder simply ignore b. Results longer than 63 characters are cut
// off.
std::string format(const char* pattern, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

}  // namespace

RhymeSt chooseRhyme(bool won, int saved, int needed, bool timeRanOut) {
  const int r5 = gameRandom() % 5;
  if (won) {
    if (timeRanOut) return {"You barely squeaked by on that one.", "Time ran out, but you still won."};
    return saved == needed ? kJustEnough[r5] : kMoreThanEnough[r5];
  }
  if (timeRanOut) return {"Time ran out, you were too slow.", "Next time find a quicker way to go."};
  // Tested before the distance to the goal, so needing 3 and saving 0 gives a none-saved rhyme
  // although only 3 were missing.
  if (saved == 0) return kNoneSaved[gameRandom() % 2];
  // Needing 20, 16 saved leaves 4 and counts as nearly won, while 15 saved leaves 5 and falls
  // through to the far-off rhymes.
  if (needed - saved <= 4) return kNearlyWon[gameRandom() % 3];
  return kFarOff[r5];
}

ResultScreenProcCl::ResultScreenProcCl(bool won, int image) : PictureScreenProcCl(1) {
  if (!levelStyleValid()) return;
  composePicture(image);
  // Must follow composePicture: both use sheet, and loading the animation releases the picture,
  // which by now is drawn on the page.
  if (won)
    loadAnimation(8, 11);
  else
    sheet.release();  // the picture is on the page; the lost screen has no animation

  const LevelCl& level = *G.level;
  const LevelStatsCl& s = level.stats;
  // Without a playing process the result counts as nothing saved and time not run out.
  const int saved = G.playing ? G.playing->saved : 0;
  const bool timeRanOut = G.playing && G.playing->minutes == 0 && G.playing->seconds == 0;
  const RhymeSt rhyme = chooseRhyme(won, saved, s.toSave, timeRanOut);

  drawLevelText(page, s.name, {5, 155, 640, 173});
  if (levelIsInSet()) {
    drawLevelText(page, "Set: " + (G.set ? G.set->fileName : std::string()), {5, 179, 640, 197});
    drawLevelText(page, format("Level: %d", level.levelNumber), {5, 203, 640, 221});
  }
  drawLevelText(page, format("You Saved %d out of %d", saved, s.pibbetCount), {15, 240, 640, 258});
  drawLevelText(page, format("You Needed %d", s.toSave), {15, 264, 640, 282});
  drawLevelText(page, rhyme.line1, {5, 310, 640, 328});
  drawLevelText(page, rhyme.line2, {5, 334, 640, 352});
  drawLevelText(page, "Left Click to Go On or Right Click to Exit", {5, 458, 640, 476});

  // The fade keeps a pointer to phase and sets it to FADE_OPENING at once. The base destructor
  // kills the children while phase still exists.
  addChild(new (std::nothrow) FadeProcCl(1, &phase));
}

GoodEndProcCl::GoodEndProcCl() : ResultScreenProcCl(true, 3) {}

int GoodEndProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (phase == FADE_CLOSED) {
    // In a set of 10 levels, finishing level 9 requests level 10, but finishing level 10 requests
    // nothing.
    if (!exitRequested && G.set && G.set->isValid() && G.level && G.nextLevel &&
        G.set->levelCount() > G.level->levelNumber)
      G.nextLevel->request(G.set->fileName, G.level->levelNumber + 1);
    return PROC_REMOVE;
  }
  showPage();
  if (sheet.loaded) animate();
  return runChildren();
}

// Moves two independent sprites, one thrown up from below the screen and one walking across the
// top. A tick count of -1 means the sprite starts anew on the next call. Each is drawn first and
// then advanced by frameDivisor steps.
void GoodEndProcCl::animate() {
  const int fd = frameDivisor();
  if (thrownTicks == -1) {
    thrownPos[0] = (gameRandom() % 550) * 16;
    // Positions are in 1/16 pixel, so 8000 is row 500, just below the 480-row page. The upward
    // speed of 51 to 100 loses 1 per step: at 100 the sprite rises 5050 units and turns near row
    // 184, at 51 it turns near row 417.
    thrownPos[1] = 8000;
    thrownVel[1] = gameRandom() % 50 - 100;
    thrownVel[0] = gameRandom() % 11 - 5;
    thrownTicks = 0;
    thrownFrame = 0;
    // Sprite 0 is the usual one; about one throw in 15 shows sprite 9 or 10 instead. Sprites 1 to
    // 8 belong to the walker.
    if (gameRandom() % 15 == 0) thrownFrame = gameRandom() % 2 + 9;
  }
  if (thrownTicks >= 0) sheet.drawSprite(2, thrownFrame, {thrownPos[0] >> 4, thrownPos[1] >> 4}, SPR_TRANSPARENT);
  for (int i = 0; i < fd && thrownTicks >= 0; ++i) {
    thrownPos[0] += thrownVel[0];
    thrownPos[1] += thrownVel[1];
    thrownVel[1] += 1;
    ++thrownTicks;
    // 9600 is row 600, well out of sight; ending the throw also ends the loop, so no leftover
    // steps run.
    if (thrownPos[1] > 9600) thrownTicks = -1;
  }

  if (walkerTicks == -1) {
    walkerPos[0] = -100;
    walkerPos[1] = 10;
    walkerVel[0] = 5;
    walkerVel[1] = 0;
    walkerTicks = 0;
  }
  // Each walking sprite lasts 8 ticks: ticks 0 to 7 show sprite 1, 56 to 63 show sprite 8, and
  // tick 64 is back at sprite 1. The walker's position is in whole pixels.
  sheet.drawSprite(2, (walkerTicks / 8) % 8 + 1, {walkerPos[0], walkerPos[1]}, SPR_TRANSPARENT);
  for (int i = 0; i < fd; ++i) {
    walkerPos[0] += walkerVel[0];
    walkerPos[1] += walkerVel[1];
    ++walkerTicks;
  }
  if (walkerPos[0] > 700) walkerTicks = -1;
}

BadEndProcCl::BadEndProcCl() : ResultScreenProcCl(false, 4) {}

int BadEndProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (phase == FADE_CLOSED) {
    if (!exitRequested && G.set && G.level && G.nextLevel)
      G.nextLevel->request(G.set->fileName, G.level->levelNumber);
    return PROC_REMOVE;
  }
  showPage();
  return runChildren();
}
