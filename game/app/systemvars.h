// The game's system variables with the settings file "zabrun2.cfg": where
// the folders are for a start in a directory, and reading and writing the
// settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/paths.h"
#include "game/core/gamevars.h"

class SystemVars : public GameVars {
 public:
  // Uses the process's current directory as the starting folder.
  SystemVars();
  // Uses the given directory instead (tests and tools).
  explicit SystemVars(const std::string& currentDirectory);
  // Writes the settings file.
  ~SystemVars() override;
  SystemVars(const SystemVars&) = delete;
  SystemVars& operator=(const SystemVars&) = delete;

  // Settings file bytes: parse (validated) and build.
  bool parseSettings(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> settingsBytes() const;
  void loadSettings();
  bool saveSettings();

  // The play comforts and the last level played, which the settings file has
  // no room for, in a file of their own (zabrun2-play.cfg): in the program
  // folder, or in the user's data folder when the program folder cannot be
  // written. Of two copies the one saved last counts.
  void loadPlayOptions();
  bool savePlayOptions();
  std::string playOptionsPath() const { return programFolder + kPlayOptionsName; }
  static std::string userPlayOptionsPath();
  static constexpr const char* kPlayOptionsName = "zabrun2-play.cfg";
  // When false the destructor does not write the settings file.
  bool writeOnExit = true;

  static constexpr int kSettingsVersion = 6;

 private:
  void init(const std::string& currentDirectory);
  uint32_t playOptionsSaves_ = 0;
};

// The world's system variables when they are the program's (G.sys); null
// when there are none or they are plain game variables.
SystemVars* programVars();
