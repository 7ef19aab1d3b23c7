// The packed file record: a whole file (a sound, a piece of music, any file
// of a style's Files list) compressed with zlib. A record is u8 version 1,
// then the body: u32 compressed length C, u32 length U, C bytes of zlib data
// that inflate to exactly U bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "format/limits.h"

struct PackedFileHeader {
  uint8_t version = 0;
  uint32_t compressed = 0;
  uint32_t uncompressed = 0;
};

// Reads a body at the stream position and inflates it into out. False when
// the input is short, the zlib data cannot be the size of a file of at most
// maxBytes, or the data do not inflate to exactly U bytes; out is then empty.
bool readPackedBody(InStream& in, std::vector<uint8_t>& out, uint64_t maxBytes = kMaxPackedFile);
// The same for a whole record: the version must be 1.
bool readPackedRecord(InStream& in, std::vector<uint8_t>& out, uint64_t maxBytes = kMaxPackedFile);
// Steps over a record by its lengths (the version is not checked). False when
// the record does not lie whole in the data. header, when given, receives
// its lengths.
bool skipPackedRecord(InStream& in, PackedFileHeader* header = nullptr);

// Appends a body holding the bytes (zlib level 9). False, with nothing
// written, when they do not compress or a length does not fit in 32 bits.
bool writePackedBody(ByteWriter& out, const uint8_t* data, size_t size);
// The same for the whole file at path, which must hold at most kMaxPackedFile bytes.
bool writePackedFileBody(ByteWriter& out, const std::string& path);
