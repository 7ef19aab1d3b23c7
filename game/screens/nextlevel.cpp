/*
 * Checks and stores a level request, setting requested only when number and file ending both pass.
 */
#include "game/screens/nextlevel.h"

#include "common/paths.h"

int NextLevelCl::request(const std::string& name, int number) {
  if (number < 1) return 0;
  levelNumber = number;
  if (!endsWithNoCase(name, ".lev") && !endsWithNoCase(name, ".set")) return 0;
  fileName = name;
  requested = 1;
  return 1;
}
