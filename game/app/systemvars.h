// The game's system variables: folders, settings (persisted in "zabrun2.cfg"),
// the mouse position and scratch values shared by drawing code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/rect.h"

class SystemVars {
 public:
  // Uses the process's current directory as the starting folder.
  SystemVars();
  // Uses the given directory instead (tests and tools).
  explicit SystemVars(const std::string& currentDirectory);
  // Writes the settings file.
  ~SystemVars();
  SystemVars(const SystemVars&) = delete;
  SystemVars& operator=(const SystemVars&) = delete;

  // Settings file bytes: parse (validated) and build.
  bool parseSettings(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> settingsBytes() const;
  void loadSettings();
  bool saveSettings();
  // When false the destructor does not write the settings file.
  bool writeOnExit = true;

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
  Rect scratchSrc, scratchDst;
  Point scratchPoint1, scratchPoint2;

  static constexpr int kSettingsVersion = 6;
  static constexpr size_t kMaxUserName = 45;

 private:
  void init(const std::string& currentDirectory);
};
