// The object table of a sprite sheet: u8 version 1, u16 record count R,
// u16 definition count D, then R records, each opening with a u8 type:
//   1 hotspot:   u16 first, u16 last, s16 x, s16 y
//   2 window:    u16 first, u16 last, s16 x, s16 y
//   3 activate,
//   4 constant:  u8 subtype, u16 first, u16 last, s16 area x4, s16 x, s16 y, u8 sound
//   20 metal:    u16 first, u16 last
// Records 2-4 fill the definitions in order; those beyond D are dropped.
#pragma once

#include <vector>

#include "common/bytes.h"
#include "format/names.h"

enum : int {
  SHEETREC_HOTSPOT = 1,
  SHEETREC_WINDOW = 2,
  SHEETREC_ACTIVATE = 3,
  SHEETREC_CONSTANT = 4,
  SHEETREC_METAL = 20,
};

// Marks a circle in the fourth place of an area.
inline constexpr int kCircleMark = -9999;

// One object definition as stored (sound 0: the kind's default).
struct ObjectDefinition {
  int kind = 0;  // OBJ_KIND_*
  int subtype = 0;
  int first = 0, last = 0;
  int area[4] = {0, 0, 0, 0};  // rectangle, or circle (x, y, radius, kCircleMark)
  int x = 0, y = 0;
  int sound = 0;
};

// A hotspot or metal record: sprites first..last (those that exist).
struct SpriteRangeMark {
  int first = 0, last = 0;
  int x = 0, y = 0;  // the hotspot
};

struct SheetObjectTable {
  int declared = 0;                         // D
  std::vector<ObjectDefinition> definitions;  // at most D, in order
  std::vector<SpriteRangeMark> hotspots;      // in file order
  std::vector<SpriteRangeMark> metal;         // in file order
};

// Reads the table at the stream position. Refuses a version other than 1, a
// record type not in the table and records running past the data.
bool readObjectTable(InStream& in, SheetObjectTable& table);

// Appends a table record by record, in the order of the calls; finish()
// stores the two counts in its head.
struct ObjectTableWriter {
  ByteWriter& out;
  size_t countsAt = 0;
  int records = 0, definitions = 0;

  explicit ObjectTableWriter(ByteWriter& o);
  void hotspot(const SpriteRangeMark& m);
  void metal(const SpriteRangeMark& m);
  void definition(const ObjectDefinition& d);
  // Stores R and D; false when either does not fit in 16 bits.
  bool finish();
};

// Calls f(sprite index) for sprites first..last that lie below count.
template <typename F>
void forMarkedSprites(const SpriteRangeMark& m, int count, F f) {
  for (int i = m.first < 0 ? 0 : m.first; i <= m.last && i < count; ++i) f(i);
}
