// The player's progress: each level's result kept in the high-score file of
// its set or level file, the records shown for the level in play, and the
// last level started.
#pragma once

#include "game/data/levelstatsfile.h"

// The result of the level in play as it stands: saved, time left, skills
// used, the user name of the settings.
LevelResult currentLevelResult(bool won);
// A level was started for the player: its records go into the level's
// statistics, and it becomes the last level played.
void levelStarted();
// The level has ended: its result is recorded and the records shown at once.
// A replay file watched to its end without taking over records nothing.
void recordLevelEnd(bool won);
