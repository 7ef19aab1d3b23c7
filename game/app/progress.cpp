/*
 * Carries results between the set's high-score file and the statistics of the level in play.
 * levelStarted copies the stored records in before play, and recordLevelEnd adds the finished
 * attempt and copies them in again; both work on G and do nothing without a valid set and level.
 */
#include "game/app/progress.h"

#include <algorithm>

#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/data/level.h"
#include "game/data/set.h"

LevelResult currentLevelResult(bool won) {
  LevelResult r;
  r.won = won;
  if (G.level) r.level = G.level->levelNumber;
  if (G.playing) {
    r.saved = G.playing->saved;
    r.minutesLeft = G.playing->minutes;
    r.secondsLeft = G.playing->seconds;
    // With 10 of a skill given and 7 left, 3 were used; a count that grew gives 0.
    if (G.level)
      for (size_t i = 0; i < r.skillsUsed.size(); ++i)
        r.skillsUsed[i] = std::max(0, G.level->skillCounts[i] - G.playing->skillCounts[i]);
  }
  if (G.sys) r.player = G.sys->userName;
  return r;
}

void levelStarted() {
  if (!G.set || !G.level || !G.set->isValid()) return;
  applyHighScores(readHighScores(*G.set), G.level->levelNumber, G.level->stats);
  if (G.sys) {
    G.sys->lastFile = G.set->fileName;
    G.sys->lastLevel = G.level->levelNumber;
  }
}

void recordLevelEnd(bool won) {
  if (!G.set || !G.level || !G.set->isValid() || G.level->levelNumber < 1) return;
  // Once playing is 0, an attempt begun from a file is recorded like any other.
  if (G.replay && G.replay->fromFile && G.replay->playing) return;
  HighScoreFile kept;
  recordResult(*G.set, currentLevelResult(won), &kept);
  foldResult(kept, currentLevelResult(won));
  applyHighScores(kept, G.level->levelNumber, G.level->stats);
}
