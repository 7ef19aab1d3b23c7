// The level in play: statistics, skills, terrain, map, sprite sets and objects.
#pragma once

#include <string>

class LevelCl {
 public:
  LevelCl() = default;
  ~LevelCl() { clear(); }
  LevelCl(const LevelCl&) = delete;
  LevelCl& operator=(const LevelCl&) = delete;

  void clear() {}

  std::string setTitle = "Untitled";
  int levelNumber = 0;
  int spritesLoaded = 0;
};
