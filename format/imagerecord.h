// The compressed image record of style and level files: a header (u8
// version 1, u16 width, u16 height, u16 key colour, u32 compressed length C,
// u32 inflated length U), then C bytes of zlib data that inflate to run
// records (0 end, 1 runs, 2 literal span). Pixels are 5-6-5 in the file.
// The decoder and the encoder.
#pragma once

#include <cstdint>
#include <vector>

#include "common/bytes.h"
#include "common/page.h"
#include "format/limits.h"

struct ImageRecordHeader {
  int version = 0;
  int width = 0;
  int height = 0;
  uint16_t background = 0;  // 5-6-5 as stored
  uint32_t compressed = 0;
  uint32_t uncompressed = 0;
};

// Size of the header in bytes.
inline constexpr int kImageRecordHeaderBytes = 15;

// Largest inflated size the run records of a width x height image can need.
uint64_t maxRunDataSize(int width, int height);

// Reads a record header at the stream position. True for a version-1 record
// of 1..maxSide pixels a side whose compressed data the stream holds and whose
// inflated size the image can need. The header is filled in either way.
bool readImageRecordHeader(InStream& in, ImageRecordHeader& header, int maxSide);

// Reads the version (which must be 1) and the size at the head of a record,
// without looking further.
bool readImageRecordSize(InStream& in, int& width, int& height);

// Steps over a record by its lengths. False when it does not lie whole in the data.
bool skipImageRecord(InStream& in);

// Decodes record bodies, keeping its buffers from one record to the next.
class ImageRecordDecoder {
 public:
  // Reads the zlib data that follows a header read by readImageRecordHeader
  // and decodes it onto page, which must be the header's size: the page is
  // first filled with the key colour (or with 0 when fillWithZero). Colours
  // are converted to 5-5-5 when is555. False on a short read, a zlib failure,
  // an unknown record type or records running past the data; the page is
  // then partly drawn.
  bool decodeBody(InStream& in, const ImageRecordHeader& header, bool is555, Page& page,
                  bool fillWithZero = false);
  // The two halves of decodeBody: reading and inflating the zlib data, then
  // drawing the run records.
  bool inflateBody(InStream& in, const ImageRecordHeader& header);
  bool drawBody(const ImageRecordHeader& header, bool is555, Page& page, bool fillWithZero = false);

 private:
  std::vector<uint8_t> packed_, runs_;
};

// Reads one record at the stream position and decodes it into out (which is
// resized to the image; unchanged on failure). Refuses a version other than
// 1, a size of 0 or above maxSide, lengths the stream or the image cannot
// hold, a zlib failure, an unknown record type and records running past the
// data. Pixels outside the image are never written.
bool decodeImageRecord(InStream& in, bool is555, Page& out, int maxSide = kMaxSheetSide,
                       ImageRecordHeader* header = nullptr, bool fillWithZero = false);

// Decodes inflated run records onto a page already filled with its background.
bool decodeRunRecords(const uint8_t* data, size_t size, bool is555, Page& page);

// Appends a compressed image record of the whole page to out. zeroKey 0 takes
// the top-left pixel as key colour (sprite sheets, full-screen images);
// zeroKey 1 takes 0 (level pictures). When is555 the page holds 5-5-5 pixels:
// they are compared in that form and stored as 5-6-5. Each row that holds a
// non-key pixel becomes one run record (type 1, runs of at most 250 pixels)
// when 4 + 3 x (colour changes between x0 and x1) < 2 x (x1 - x0 + 1), else
// one literal span (type 2). False (out unchanged) for an empty page, a side
// above 65535, or a compression failure.
bool encodeImage(ByteWriter& out, const Page& page, int zeroKey, bool is555 = false);
