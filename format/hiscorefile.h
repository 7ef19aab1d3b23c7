// The high-score file kept beside a set or level file (NAME.hsc): for each
// level that has been played, its completion and its two best results.
// Layout in docs/records.md.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kHighScoreMagic = "ZHSC";
inline constexpr uint16_t kHighScoreVersion = 1;

// One best result.
struct HighScoreEntry {
  bool present = false;
  std::string player;  // Windows-1252, at most 254 bytes
  int saved = 0;       // 0..65535
  int minutesLeft = 0, secondsLeft = 0;  // 0..255, 0..59
  std::array<int, 8> skillsUsed{};       // each 0..65535

  bool operator==(const HighScoreEntry&) const = default;
};

struct LevelRecordEntry {
  int level = 0;  // 1..65535
  bool completed = false;
  HighScoreEntry mostSaved;
  HighScoreEntry fastestTime;

  bool operator==(const LevelRecordEntry&) const = default;
};

struct HighScoreFile {
  // In increasing level order, each level once.
  std::vector<LevelRecordEntry> levels;

  // The entry of a level, or null.
  const LevelRecordEntry* find(int level) const;
  // The entry of a level, made (in order) when missing.
  LevelRecordEntry& entry(int level);
};

// False with the reason when the bytes are not a readable high-score file.
bool parseHighScoreFile(std::span<const uint8_t> bytes, HighScoreFile& out, std::string& error);
// The file's bytes; false when a value lies outside its range.
bool buildHighScoreFile(const HighScoreFile& file, std::vector<uint8_t>& out);
