// The game's own settings file beside the settings file (zabrun2-play.cfg):
// the play comforts and the last level played. Layout in docs/records.md.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kPlayOptionsMagic = "ZOPT";
inline constexpr uint16_t kPlayOptionsVersion = 1;

struct PlayOptionsFile {
  // Counts the saves, so the newer of two copies (program folder, user data
  // folder) is the one read.
  uint32_t saveCount = 0;
  bool skillKeepsPause = false;
  bool stepKey = false;
  bool wheelChoosesSkill = false;
  bool mapClickMovesView = false;
  std::string lastFile;  // "" when none
  int lastLevel = 0;     // 0..65535

  bool operator==(const PlayOptionsFile&) const = default;
};

bool parsePlayOptionsFile(std::span<const uint8_t> bytes, PlayOptionsFile& out, std::string& error);
bool buildPlayOptionsFile(const PlayOptionsFile& file, std::vector<uint8_t>& out);
