// Sizes and limits shared by the style, level and set files.
#pragma once

#include <cstddef>
#include <cstdint>

// Level sides in pixels; the map thumbnail is a fifth of the level.
enum : int { LEVEL_MIN_WIDTH = 320, LEVEL_MIN_HEIGHT = 200, LEVEL_MAX_SIDE = 1500, MAP_MAX_SIDE = 300 };

// Sprite sheets and full-screen images are at most this many pixels a side.
inline constexpr int kMaxSheetSide = 4096;

// Effects, music pieces and images are numbered 0..kMaxMediaNumber; a file
// list holds at most kMaxListEntries entries.
inline constexpr int kMaxMediaNumber = 40;
inline constexpr int kMediaSlots = kMaxMediaNumber + 1;
inline constexpr int kMaxListEntries = 40;

// Longest text a counted string holds, in bytes (its length byte counts the NUL).
inline constexpr size_t kMaxCountedText = 254;

// Largest file a packed file record holds.
inline constexpr uint64_t kMaxPackedFile = uint64_t{64} << 20;
