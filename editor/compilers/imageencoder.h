// Writers of the compressed image record and of the sprite table of a sheet,
// and of the file record (a whole file, zlib-compressed) used for sounds,
// music and other files.
#pragma once

#include <cstdint>
#include <string>

#include "common/bytes.h"
#include "common/page.h"

// Appends a compressed image record of the whole page to out. zeroKey 0 takes
// the top-left pixel as key colour (sprite sheets, full-screen images);
// zeroKey 1 takes 0 (level pictures). When is555 the page holds 5-5-5 pixels:
// they are compared in that form and stored as 5-6-5. Each row that holds a
// non-key pixel becomes one run record (type 1, runs of at most 250 pixels)
// when 4 + 3 x (colour changes between x0 and x1) < 2 x (x1 - x0 + 1), else
// one literal span (type 2). False (out unchanged) for an empty page, a side
// above 65535, or a compression failure.
bool encodeImage(ByteWriter& out, const Page& page, int zeroKey, bool is555 = false);

// Appends the sprite table of the sheet: sprites found by the same scan as the
// game's sprite detection (key = top-left pixel), with no maximum. The page's
// pixels are overwritten by the scan. Returns the number of sprites; 0 is a
// failure (no sprite, or more than the table's 65535) and leaves out unchanged.
// tooMany, when given, tells the two failures apart.
int writeSpriteTable(ByteWriter& out, Page& page, bool* tooMany = nullptr);

// Largest file compressFile accepts.
inline constexpr uint64_t kMaxPackedFile = uint64_t{64} << 20;

// Appends u32 compressed length C, u32 length U and the zlib data (level 9)
// of the whole file at path. False, with nothing written, when the file cannot
// be read, is larger than kMaxPackedFile, or does not compress.
bool compressFile(const std::string& path, ByteWriter& out);
// The same for bytes in memory.
bool compressBytes(const uint8_t* data, size_t size, ByteWriter& out);

// Reads u32 C, u32 U and C bytes at the stream position and appends the U
// inflated bytes to out. False when the input is short, U exceeds maxBytes,
// or the data do not inflate to exactly U bytes; out is then unchanged.
bool extractFile(InStream& in, ByteWriter& out, uint64_t maxBytes = kMaxPackedFile);
