/*
 * Packs bytes with zlib behind their two lengths and unpacks them again. The body functions do the
 * work; the record functions also deal with the version byte in front.
 */
#include "format/packedfile.h"

#include <limits>

#include "common/zlibx.h"

bool readPackedBody(InStream& in, std::vector<uint8_t>& out, uint64_t maxBytes) {
  out.clear();
  uint32_t c = in.u32();
  uint32_t u = in.u32();
  // zlib never needs more than its bound of the largest file: a longer C is
  // refused before anything is allocated.
  if (!in.ok() || c == 0 || u > maxBytes || c > in.remaining() || c > zCompressBound(maxBytes)) return false;
  // C is at most the bytes left in the input here, so a false length cannot cause a huge
  // allocation.
  std::vector<uint8_t> packed(c);
  if (!in.read(packed.data(), packed.size())) return false;
  return zInflateExact(packed.data(), packed.size(), u, out);
}

bool readPackedRecord(InStream& in, std::vector<uint8_t>& out, uint64_t maxBytes) {
  out.clear();
  if (in.u8() != 1 || !in.ok()) return false;
  return readPackedBody(in, out, maxBytes);
}

bool skipPackedRecord(InStream& in, PackedFileHeader* header) {
  PackedFileHeader h;
  h.version = in.u8();
  h.compressed = in.u32();
  h.uncompressed = in.u32();
  // The header is handed over before the outcome is known, so it is filled even when the skip
  // fails.
  if (header) *header = h;
  return in.ok() && in.skip(h.compressed);
}

bool writePackedBody(ByteWriter& out, const uint8_t* data, size_t size) {
  if (size > std::numeric_limits<uint32_t>::max()) return false;
  // Compressed apart from out, because C stands before the data and is known only afterwards.
  std::vector<uint8_t> packed;
  if (!zCompress(data, size, packed, 9)) return false;
  if (packed.size() > std::numeric_limits<uint32_t>::max()) return false;
  out.u32(static_cast<uint32_t>(packed.size()));
  out.u32(static_cast<uint32_t>(size));
  out.bytes(packed.data(), packed.size());
  return true;
}

// Writes no version byte; a record that readPackedRecord is to accept needs a 1 put before this
// body.
bool writePackedFileBody(ByteWriter& out, const std::string& path) {
  std::vector<uint8_t> data;
  if (!readWholeFile(path, data, kMaxPackedFile)) return false;
  return writePackedBody(out, data.data(), data.size());
}
