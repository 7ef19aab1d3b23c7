// The game's system variables: the program's folders, the player's settings,
// the mouse position and the values drawing code leaves for others to read.
// The program reads and writes the settings file (game/app/systemvars.h);
// every layer reads the values through the world (G.sys).
#pragma once

#include <string>

#include "common/rect.h"

struct GameVars {
  virtual ~GameVars() = default;

  int mouseX = 0, mouseY = 0;
  int cursorLevelX = 0, cursorLevelY = 0;
  std::string programFolder;  // always ends in "/"
  std::string levelsFolder;
  std::string stylesFolder;
  std::string setsFolder;
  std::string scratchText;
  std::string userName = "Anonymous";
  int frameDivisor = 2;
  int bufferMode = 2;
  int scrollSpeed = 2;
  int waitVSync = 1;
  int fasterFade = 0;
  int musicOn = 1;
  int soundOn = 1;
  int fadeEffects = 1;
  // Comforts of play, each off by default: a click that gives a skill
  // keeps the pause; Space steps one tick while paused; the mouse wheel
  // chooses the skill; a click on the overview map moves the view there.
  int skillKeepsPause = 0;
  int stepKey = 0;
  int wheelChoosesSkill = 0;
  int mapClickMovesView = 0;
  // The last level started: its set or level file and number (0: none).
  std::string lastFile;
  int lastLevel = 0;
  Rect scratchSrc, scratchDst;
  Point scratchPoint1, scratchPoint2;

  static constexpr size_t kMaxUserName = 45;
};
