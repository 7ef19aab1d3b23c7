// zlib calls with checked lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Inflates a zlib stream that must produce exactly expectedSize bytes.
bool zInflateExact(const uint8_t* src, size_t srcSize, size_t expectedSize, std::vector<uint8_t>& out);

// compress2 at the given level into a buffer of compressBound size.
bool zCompress(const uint8_t* src, size_t srcSize, std::vector<uint8_t>& out, int level = 9);

// Inflates a zlib stream into dst, which must come out exactly dstSize bytes
// long (a stream that ends early or goes on fails).
bool zInflateExactInto(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize);

// The most compress2 can produce from srcSize bytes.
uint64_t zCompressBound(uint64_t srcSize);

// CRC-32 of the bytes, continuing from crc (0 to start).
uint32_t zCrc32(uint32_t crc, const uint8_t* data, size_t size);
