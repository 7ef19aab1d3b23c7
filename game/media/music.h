// Background music: one piece of a style (where its MIDI record lies in the
// style file), and the operations that play the title and level pieces.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct GameVars;

// Largest music record the loaders accept, compressed or inflated.
constexpr uint32_t kMaxMusicBytes = 16u << 20;

// The temporary file a piece is extracted to, in the program folder.
inline constexpr const char* kTempMidiName = "TempMidi.mid";

class MusicCl {
 public:
  bool set(const std::string& styleFile, uint64_t offset);
  void clear();
  // Extracts the piece to "TempMidi.mid" in the program folder and opens it.
  bool open();
  void play();
  void stop();
  // 4 when nothing is assigned, else the sound system's music status (0..3).
  int status();
  // Closes the device and deletes "TempMidi.mid".
  void close();

  int loaded = 0;
  std::string fileName;
  uint64_t fileOffset = 0;
};

// Music table of a level: 41 pointers, null where the styles have no piece.
using MusicTable = std::array<MusicCl*, 41>;

// Piece `number` (1..40) of the level's table; other numbers and empty entries
// do nothing.
void openLevelMusic(const MusicTable& table, int number);
void playLevelMusic(const MusicTable& table, int number, const GameVars& settings);
// Reopens a piece that is not open and restarts one that has ended.
void pollLevelMusic(const MusicTable& table, int number, const GameVars& settings);
void stopLevelMusic(const MusicTable& table, int number);
void closeLevelMusic(const MusicTable& table, int number);
