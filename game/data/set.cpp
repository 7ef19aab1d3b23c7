#include "game/data/set.h"

// Minimal form until the level loader lands: nothing opens.
void SetCl::reset() {
  fileName = highScoreName = title = "Untitled";
  valid = 0;
  levelCount = 0;
}
bool SetCl::openSet(const std::string&) { reset(); return false; }
bool SetCl::loadLevel(int, LevelCl&, StyleCl&, PlayingCl&) { return false; }
