// The inner loops of one-to-one blits: rows of 16-bit pixels copied straight
// or reversed, every pixel or those outside a colour-key range, with vector
// selects (SSE2 everywhere, AVX2 where the processor has it) and nothing
// allocated or divided per row. Source and destination never overlap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pagerows {

struct Rows {
  uint16_t* dst;
  ptrdiff_t dstPitch;  // pixels from one destination row to the next
  const uint16_t* src;
  ptrdiff_t srcPitch;  // negative for a blit mirrored up-down
  int width, height;
};

enum class Mode {
  Copy,           // d[i] = s[i]
  Reversed,       // d[i] = s[width - 1 - i]
  Keyed,          // Copy, skipping source pixels in the key range
  KeyedReversed,  // Reversed, skipping source pixels in the key range
};

// Source pixels p with keyLow <= p <= keyHigh are see-through in the keyed
// modes (keyHigh >= keyLow).
void blit(const Rows& rows, Mode mode, uint16_t keyLow, uint16_t keyHigh);

// Off: the eight-lane forms only, whatever the processor has (tests of both).
void allowWideVectors(bool on);

}  // namespace pagerows
