/*
 * Reads and writes a set's title and level positions.
 */
#include "format/setdir.h"

bool SetDirectory::read(InStream& in) {
  // Both members are emptied first and set again only after every position has passed, so a failed
  // read leaves an empty directory.
  title.clear();
  positions.clear();
  in.seek(0);
  const uint64_t header = in.u32();
  if (!in.ok() || header >= in.size() || !in.seek(header)) return false;
  std::string t = in.countedString();
  const int n = in.u16();
  // Every level position must fit in the rest of the data.
  if (!in.ok() || static_cast<uint64_t>(n) * 4 > in.remaining()) return false;
  std::vector<uint32_t> read(static_cast<size_t>(n));
  for (uint32_t& p : read) {
    p = in.u32();
    if (p >= in.size()) in.fail();
  }
  if (!in.ok()) return false;
  title = std::move(t);
  positions = std::move(read);
  return true;
}

// Appends the header alone; the u32 at offset 0, which read() follows to find it, is not set here.
bool SetDirectory::write(ByteWriter& out) const {
  if (positions.size() > 0xFFFF || !out.countedString(title)) return false;
  out.u16(static_cast<uint16_t>(positions.size()));
  for (uint32_t p : positions) out.u32(p);
  return true;
}
