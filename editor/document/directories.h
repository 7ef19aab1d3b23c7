// The section directories at the end of style and level files.
#pragma once

#include <cstdint>

#include "common/bytes.h"

// The 14 section offsets of a style file; entry 9 is the directory itself.
class StylePosClass {
 public:
  static constexpr int kEntries = 14;
  uint32_t entry[kEntries] = {};

  // Reads the u32 at 0 and the entries there. False on a stream error.
  bool read(InStream& in);
  // Sets entry 9 to the present end of out, stores it at offset 0 and
  // appends the entries.
  void write(ByteWriter& out);
};

// The 8 section offsets of a level file; entry 1 is the directory itself.
// Entries: 0 Header, 1 directory, 2 Stats, 3 Style, 4 Tools, 5 Map,
// 6 Objects, 7 Terrain.
class LevelPosClass {
 public:
  static constexpr int kEntries = 8;
  enum : int { Header = 0, Self = 1, Stats = 2, Style = 3, Tools = 4, Map = 5, Objects = 6, Terrain = 7 };
  uint32_t entry[kEntries] = {};

  bool read(InStream& in);
  void write(ByteWriter& out);
};
