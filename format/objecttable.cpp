/*
 * Converts a sheet's object table between its bytes and lists of hotspots, definitions and metal
 * marks. The reader sorts the mixed records into these lists, keeping their order within each. The
 * writer appends records as its methods are called and counts them; finish() must come last, since
 * the head holds zero counts until then.
 */
#include "format/objecttable.h"

// The table is reset first and filled as records arrive, so a false return can leave the records
// read before the failure in it.
bool readObjectTable(InStream& in, SheetObjectTable& t) {
  t = SheetObjectTable{};
  uint8_t version = in.u8();
  int records = in.u16();
  int declared = in.u16();
  if (!in.ok() || version != 1) return false;
  t.declared = declared;
  for (int r = 0; r < records; ++r) {
    int type = in.u8();
    if (!in.ok()) return false;
    if (type == SHEETREC_HOTSPOT || type == SHEETREC_WINDOW) {
      int first = in.u16(), last = in.u16();
      int x = in.s16(), y = in.s16();
      if (!in.ok()) return false;
      if (type == SHEETREC_HOTSPOT) {
        t.hotspots.push_back({first, last, x, y});
      } else if (static_cast<int>(t.definitions.size()) < declared) {
        t.definitions.push_back({.kind = OBJ_KIND_WINDOW, .first = first, .last = last, .x = x, .y = y});
      }
    } else if (type == SHEETREC_ACTIVATE || type == SHEETREC_CONSTANT) {
      ObjectDefinition d;
      d.kind = type == SHEETREC_ACTIVATE ? OBJ_KIND_ACTIVATE : OBJ_KIND_CONSTANT;
      d.subtype = in.u8();
      d.first = in.u16();
      d.last = in.u16();
      for (int& a : d.area) a = in.s16();
      d.x = in.s16();
      d.y = in.s16();
      d.sound = in.u8();
      if (!in.ok()) return false;
      // The whole record is read even when the definition is dropped, so the next type byte is
      // taken from the right place.
      if (static_cast<int>(t.definitions.size()) < declared) t.definitions.push_back(d);
    } else if (type == SHEETREC_METAL) {
      int first = in.u16(), last = in.u16();
      if (!in.ok()) return false;
      t.metal.push_back({first, last, 0, 0});
    } else {
      // Records carry no length, so one of unknown type cannot be stepped over.
      return false;
    }
  }
  return true;
}

ObjectTableWriter::ObjectTableWriter(ByteWriter& o) : out(o) {
  out.u8(1);
  // An offset stays valid while the buffer grows. For a table starting at offset 100, R lies at
  // 101 and D at 103.
  countsAt = out.size();
  out.u16(0);
  out.u16(0);
}

void ObjectTableWriter::hotspot(const SpriteRangeMark& m) {
  out.u8(SHEETREC_HOTSPOT);
  out.u16(static_cast<uint16_t>(m.first));
  out.u16(static_cast<uint16_t>(m.last));
  out.s16(static_cast<int16_t>(m.x));
  out.s16(static_cast<int16_t>(m.y));
  ++records;
}

void ObjectTableWriter::metal(const SpriteRangeMark& m) {
  out.u8(SHEETREC_METAL);
  out.u16(static_cast<uint16_t>(m.first));
  out.u16(static_cast<uint16_t>(m.last));
  ++records;
}

void ObjectTableWriter::definition(const ObjectDefinition& d) {
  // A window record has no subtype, area or sound, so these read back as 0.
  if (d.kind == OBJ_KIND_WINDOW) {
    out.u8(SHEETREC_WINDOW);
    out.u16(static_cast<uint16_t>(d.first));
    out.u16(static_cast<uint16_t>(d.last));
    out.s16(static_cast<int16_t>(d.x));
    out.s16(static_cast<int16_t>(d.y));
  } else {
    out.u8(d.kind == OBJ_KIND_ACTIVATE ? SHEETREC_ACTIVATE : SHEETREC_CONSTANT);
    out.u8(static_cast<uint8_t>(d.subtype));
    out.u16(static_cast<uint16_t>(d.first));
    out.u16(static_cast<uint16_t>(d.last));
    for (int a : d.area) out.s16(static_cast<int16_t>(a));
    out.s16(static_cast<int16_t>(d.x));
    out.s16(static_cast<int16_t>(d.y));
    out.u8(static_cast<uint8_t>(d.sound));
  }
  ++records;
  ++definitions;
}

bool ObjectTableWriter::finish() {
  if (records > 0xFFFF || definitions > 0xFFFF) return false;
  // Stores the low byte first: 300 becomes 44, then 1.
  auto patch = [&](size_t at, int v) {
    out.data()[at] = static_cast<uint8_t>(v);
    out.data()[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  patch(countsAt, records);
  patch(countsAt + 2, definitions);
  return true;
}
