// The compressed image record stored in style and level files: a header, then
// zlib data that inflates to run records (0 end, 1 runs, 2 literal span).
#pragma once

#include <cstdint>

#include "common/bytes.h"
#include "common/page.h"

struct ImageRecordHeader {
  int version = 0;
  int width = 0;
  int height = 0;
  uint16_t background = 0;  // 5-6-5 as stored
  uint32_t compressed = 0;
  uint32_t uncompressed = 0;
};

// Largest inflated size the run records of a width x height image can need.
uint64_t maxRunDataSize(int width, int height);

// Reads a record header at the stream position. True for a version-1 record
// of 1..maxSide pixels a side whose compressed data the stream holds and whose
// inflated size the image can need. The header is filled in either way.
bool readImageRecordHeader(InStream& in, ImageRecordHeader& header, int maxSide);

// Reads one record at the stream position and decodes it into out (which is
// resized to the image). Colours are converted to 5-5-5 when is555. Refuses a
// version other than 1, a size of 0 or above maxSide, lengths the stream or
// the image cannot hold, a zlib failure, an unknown record type and records
// running past the data. Pixels outside the image are never written.
bool decodeImageRecord(InStream& in, bool is555, Page& out, int maxSide = 4096,
                       ImageRecordHeader* header = nullptr);

// Decodes inflated run records onto a page already filled with its background.
bool decodeRunRecords(const uint8_t* data, size_t size, bool is555, Page& page);
