// Reads BMP files into 16-bit 5-6-5 pages without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/page.h"

// Largest side and file size the reader accepts.
inline constexpr int kMaxBitmapSide = 4096;
inline constexpr uint64_t kMaxBitmapFile = uint64_t{80} << 20;

// Decodes a BMP (1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up or top-down,
// bit fields) into a page of 5-6-5 pixels: 8-bit channels are truncated, alpha
// is dropped. Sizes are checked from the header before anything is decoded:
// 0 or above maxSide fails. Other image formats are refused.
bool decodeBitmap(const uint8_t* data, size_t size, Page& out, int maxSide = kMaxBitmapSide);
bool loadBitmapFile(const std::string& path, Page& out, int maxSide = kMaxBitmapSide);
