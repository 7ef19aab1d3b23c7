/*
 * Draws the overlays straight onto the back page, so it must run after the level view and panel
 * have been copied there. It reads the play state, and writes only the scratch text.
 */
#include "game/process/drawcursor.h"

#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/data/level.h"
#include "game/data/sprites.h"
#include "game/data/spritetext.h"
#include "game/media/graphics.h"

namespace {

constexpr int kBackPage = 2;

// The hint shown while hints are on (hintIndex counts from 1); nothing for an
// index without an entry.
void drawHint(GraphicSystem& gfx, const LevelCl& level, int hintIndex) {
  const LevelStatsCl& stats = level.stats;
  // The index is checked against both the level's count and the array size before it selects a
  // span.
  if (hintIndex < 1 || hintIndex > stats.hintCount || hintIndex > LevelStatsCl::kMaxHints) return;
  // The hints share one text; the span picks the part to draw.
  const auto [first, last] = stats.hintSpans[static_cast<size_t>(hintIndex - 1)];
  drawText(gfx, kBackPage, stats.hints, overlay::kHintText, &level.standardSprites, first, last);
}

}  // namespace

int DrawCursorProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (const int r = runChildren()) return r;
  GraphicSystem* gfx = G.gfx;
  const PlayingCl* play = G.playing;
  const LevelCl* level = G.level;
  GameVars* sys = G.sys;
  if (!gfx || !play || !level || !sys) return 0;
  const SpriteSetCl& sprites = level->standardSprites;

  const int tick = G.counter ? G.counter->tick : 0;
  // Ticks 0 to 44 of each 60 show the word and 45 to 59 hide it. The tick stands still in pause,
  // and so does the blinking.
  if (G.replay && G.replay->playing && tick % overlay::kReplayCycle < overlay::kReplayShown) {
    sys->scratchText = "Replay";
    drawText(*gfx, kBackPage, sys->scratchText, overlay::kReplayText, &sprites);
  }
  if (play->hintsOn) drawHint(*gfx, *level, play->hintIndex);

  const Point mouse{sys->mouseX, sys->mouseY};
  sprites.drawSprite(kBackPage, play->hovered ? SPRITE_POINTER_HOVER : SPRITE_POINTER, mouse, SPR_TRANSPARENT);
  if (play->leftOnly)
    sprites.drawSprite(kBackPage, SPRITE_DIRECTION, {mouse.x - 1, mouse.y}, SPR_TRANSPARENT | SPR_MIRROR_LR);
  if (play->rightOnly) sprites.drawSprite(kBackPage, SPRITE_DIRECTION, {mouse.x + 2, mouse.y}, SPR_TRANSPARENT);
  return 0;
}
