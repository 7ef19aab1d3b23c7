// The header of a set file: the u32 at offset 0 gives its position; there a
// counted string (the title), u16 N and N u32 absolute level positions. The
// levels lie between offset 4 and the header, each a whole level file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"

struct SetDirectory {
  std::string title;
  std::vector<uint32_t> positions;

  // Reads the header. Refuses a header or a level position outside the data
  // and a count the rest of the data cannot hold.
  bool read(InStream& in);
  // The header as written at the end of the set.
  bool write(ByteWriter& out) const;
};
