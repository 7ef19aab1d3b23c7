// A set file (or a single level file opened as a set of one level).
#pragma once

#include <string>

class LevelCl;
class StyleCl;
class PlayingCl;

class SetCl {
 public:
  SetCl() = default;
  ~SetCl() { reset(); }
  SetCl(const SetCl&) = delete;
  SetCl& operator=(const SetCl&) = delete;

  void reset();
  bool openSet(const std::string& fileName);
  bool loadLevel(int number, LevelCl& level, StyleCl& levelStyle, PlayingCl& play);
  bool isValid() const { return valid != 0; }

  std::string fileName = "Untitled";
  std::string highScoreName = "Untitled";
  std::string title = "Untitled";
  int valid = 0;
  int isSet = 1;
  int levelCount = 0;
};
