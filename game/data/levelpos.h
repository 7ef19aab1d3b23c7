// One level's directory: the absolute positions of its eight sections.
#pragma once

#include <array>
#include <cstdint>

#include "common/bytes.h"

// Directory entries of a level.
enum : int {
  LEV_HEADER = 0,
  LEV_DIRECTORY = 1,
  LEV_STATS = 2,
  LEV_STYLE = 3,
  LEV_TOOLS = 4,
  LEV_MAP = 5,
  LEV_OBJECTS = 6,
  LEV_TERRAIN = 7,
};

class LevelPosCl {
 public:
  // Reads the directory of the level that starts at the stream position and
  // makes its entries absolute. Refuses a directory or an entry that lies
  // outside the stream's data.
  bool readDirectory(InStream& in);

  int64_t operator[](int entry) const { return offsets[static_cast<size_t>(entry)]; }

  std::array<int64_t, 8> offsets{};
};
