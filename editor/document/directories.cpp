/*
 * Reads and writes the table of section offsets, which is found through the offset stored in a
 * file's first four bytes.
 */
#include "editor/document/directories.h"

namespace {

template <int N>
bool readDirectory(InStream& in, uint32_t (&entry)[N]) {
  in.seek(0);
  uint32_t at = in.u32();
  in.seek(at);
  for (auto& e : entry) e = in.u32();
  return in.ok();
}

// Those four bytes must already exist in the output, and the other entries must be filled in,
// before this appends the table.
template <int N>
void writeDirectory(ByteWriter& out, uint32_t (&entry)[N], int self) {
  entry[self] = static_cast<uint32_t>(out.size());
  out.patchU32(0, entry[self]);
  for (uint32_t e : entry) out.u32(e);
}

}  // namespace

bool StylePosClass::read(InStream& in) { return readDirectory(in, entry); }
void StylePosClass::write(ByteWriter& out) { writeDirectory(out, entry, 9); }
bool LevelPosClass::read(InStream& in) { return readDirectory(in, entry); }
void LevelPosClass::write(ByteWriter& out) { writeDirectory(out, entry, Self); }
