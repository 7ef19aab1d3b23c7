// A replay file (.zrp): the level it was recorded on (file name, level
// number, size and CRC-32 of the level's bytes), the state of the game's
// random numbers at the first tick, how the attempt ended, and its events.
// Layout in docs/records.md.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kReplayMagic = "ZRPL";
inline constexpr uint16_t kReplayVersion = 1;
// As many events as the game's recorder holds.
inline constexpr int kReplayMaxEvents = 500;

struct ReplayEvent {
  enum Kind : uint8_t { Release = 0, Skill = 1, Nuke = 2 };
  Kind kind = Release;
  int tick = 0;
  int rate = 0;  // Release: 1..99, 0 for none
  int pibbet = 0;  // Skill: the pibbet's id (0..)
  int skill = 0;   // Skill: 0..7
  int x = 0, y = 0;  // Release: the position
  bool facingRight = true, gravityDown = true;  // Release
  // Played by a retry of the level at the end of the tick before its own
  // (after the tick counter reached it) rather than where it was given. Only
  // the first events of a replay can be.
  bool early = false;

  bool operator==(const ReplayEvent&) const = default;
};

// Which level a replay belongs to. A level's bytes are the same inside a set
// as in the level file it was packed from, so size and CRC identify it in both.
struct ReplayLevel {
  std::string fileName;  // the set or level file, without folder
  bool isSet = false;
  int number = 1;        // 1..65535
  std::string name;      // the level's name, for messages
  uint32_t size = 0;     // bytes of the level
  uint32_t crc = 0;      // CRC-32 of them

  bool sameLevel(const ReplayLevel& o) const { return size == o.size && crc == o.crc; }
  bool operator==(const ReplayLevel&) const = default;
};

struct ReplayFile {
  ReplayLevel level;
  std::string player;
  uint32_t seed = 0;
  // The tick at which the recorded attempt began to close, and the pibbets
  // saved then; -1 for both when the recording stops before the end.
  int endTick = -1;
  int endSaved = -1;
  std::vector<ReplayEvent> events;  // in tick order

  bool operator==(const ReplayFile&) const = default;
};

// False with the reason when the bytes are not a readable replay.
bool parseReplayFile(std::span<const uint8_t> bytes, ReplayFile& out, std::string& error);
// The file's bytes; false when a value lies outside its range or the events
// are out of order.
bool buildReplayFile(const ReplayFile& file, std::vector<uint8_t>& out);
