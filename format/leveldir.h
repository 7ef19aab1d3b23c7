// The directory of a level (8 u32 section offsets at the end of the level,
// its position in the u32 at the level's first byte). Offsets count from the
// level's first byte, which is the file's first byte for a level file and the
// level's position inside a set file.
#pragma once

#include <array>
#include <cstdint>

#include "common/bytes.h"

enum : int {
  LEV_HEADER = 0,
  LEV_DIRECTORY = 1,
  LEV_STATS = 2,
  LEV_STYLE = 3,
  LEV_TOOLS = 4,
  LEV_MAP = 5,
  LEV_OBJECTS = 6,
  LEV_TERRAIN = 7,
  LEV_DIR_COUNT = 8,
};

struct LevelDirectory {
  uint64_t base = 0;
  std::array<uint32_t, LEV_DIR_COUNT> entry{};  // as stored, relative to base

  // The absolute position of section e.
  int64_t operator[](int e) const {
    return static_cast<int64_t>(base + entry[static_cast<size_t>(e)]);
  }
  // Reads the directory of a level file (the level starts at 0). False on a
  // stream error.
  bool read(InStream& in);
  // Reads the directory of the level that starts at base. Refuses a
  // directory or an entry that lies outside the stream's data; the directory
  // is unchanged then.
  bool readAt(InStream& in, uint64_t base);
  // Sets the self entry to the present end of out, stores it at offset 0 and
  // appends the entries.
  void write(ByteWriter& out);
  // Seeks to section e and reads its version, which must be 1.
  bool enter(InStream& in, int e) const;
};
