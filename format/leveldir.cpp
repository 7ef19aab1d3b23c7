/*
 * Finds a level's sections through the offset table its first word points to. read or readAt must
 * fill base and entry before enter can seek; write needs the other offsets set and the first four
 * bytes already in out.
 */
#include "format/leveldir.h"

bool LevelDirectory::read(InStream& in) {
  base = 0;
  in.seek(0);
  uint32_t at = in.u32();
  in.seek(at);
  for (uint32_t& e : entry) e = in.u32();
  return in.ok();
}

bool LevelDirectory::readAt(InStream& in, uint64_t start) {
  const uint64_t size = in.size();
  if (!in.seek(start)) return false;
  const uint64_t dir = start + in.u32();
  // dir > size is tested first so that size - dir cannot wrap.
  if (!in.ok() || dir > size || size - dir < 4 * LEV_DIR_COUNT || !in.seek(dir)) return false;
  std::array<uint32_t, LEV_DIR_COUNT> read{};
  for (uint32_t& e : read) {
    e = in.u32();
    if (start + e >= size) in.fail();
  }
  if (!in.ok()) return false;
  base = start;
  entry = read;
  return true;
}

void LevelDirectory::write(ByteWriter& out) {
  entry[LEV_DIRECTORY] = static_cast<uint32_t>(out.size());
  out.patchU32(0, entry[LEV_DIRECTORY]);
  for (uint32_t e : entry) out.u32(e);
}

bool LevelDirectory::enter(InStream& in, int e) const {
  return in.seek(static_cast<uint64_t>((*this)[e])) && in.u8() == 1 && in.ok();
}
