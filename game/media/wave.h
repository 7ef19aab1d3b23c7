// RIFF WAVE images in memory: a bounds-checked parser that decodes the PCM
// samples the mixer can play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decoded sound: 16-bit samples, interleaved when there are two channels.
struct PcmSound {
  int channels = 0;  // 1 or 2
  int rate = 0;      // frames per second
  std::vector<int16_t> samples;
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

enum class WaveError {
  None,
  NotRiff,      // no "RIFF" header of form "WAVE"
  NoFormat,     // no "fmt " chunk inside the RIFF
  ShortFormat,  // "fmt " holds fewer than 16 bytes
  NotPcm,       // format tag other than 1
  BadFormat,    // channels, bits, rate or block align the mixer cannot play
  NoData,       // no "data" chunk
  DataPastEnd,  // the data chunk runs past the RIFF or the buffer
  Empty,        // not one whole frame of samples
};

// Accepts 1-2 channels, 8 (unsigned) or 16 (signed) bits, 100..100000 Hz and
// block align = channels x bits / 8. The first "fmt " and the first "data"
// chunk count; chunks are padded to even sizes; data is cut to whole frames.
// On failure `out` is left empty.
WaveError parseWave(const uint8_t* data, size_t size, PcmSound& out);
