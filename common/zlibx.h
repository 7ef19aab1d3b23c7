// zlib calls with checked lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Inflates a zlib stream that must produce exactly expectedSize bytes.
bool zInflateExact(const uint8_t* src, size_t srcSize, size_t expectedSize, std::vector<uint8_t>& out);

// compress2 at the given level into a buffer of compressBound size.
bool zCompress(const uint8_t* src, size_t srcSize, std::vector<uint8_t>& out, int level = 9);
