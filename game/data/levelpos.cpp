/*
 * Turns the eight section positions of a level, stored relative to the level's start, into
 * absolute ones, replacing offsets only when all lie inside the file.
 */
#include "game/data/levelpos.h"

bool LevelPosCl::readDirectory(InStream& in) {
  const uint64_t base = in.tell();
  const uint64_t size = in.size();
  const uint64_t dir = base + in.u32();
  if (!in.ok() || dir > size || size - dir < 32 || !in.seek(dir)) return false;
  std::array<int64_t, 8> read{};
  for (auto& entry : read) {
    const uint64_t at = base + in.u32();
    if (at >= size) in.fail();
    entry = static_cast<int64_t>(at);
  }
  if (!in.ok()) return false;
  offsets = read;
  return true;
}
