#include "game/media/wave.h"

#include <cstring>

#include "common/bytes.h"

namespace {

struct Chunk {
  uint64_t body = 0;
  uint64_t size = 0;
};

// Finds the first chunk `id` among the chunks from `pos` to `end`. The chunk
// header must lie inside; its body may not (callers check what they read).
bool findChunk(const uint8_t* data, uint64_t pos, uint64_t end, const char* id, Chunk& found) {
  while (pos + 8 <= end) {
    uint64_t size = loadU32(data + pos + 4);
    if (std::memcmp(data + pos, id, 4) == 0) {
      found = {pos + 8, size};
      return true;
    }
    pos += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

WaveError parseWave(const uint8_t* data, size_t size, PcmSound& out) {
  out = PcmSound{};
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return WaveError::NotRiff;
  uint64_t end = 8 + static_cast<uint64_t>(loadU32(data + 4));
  if (end > size) end = size;

  Chunk fmt;
  if (!findChunk(data, 12, end, "fmt ", fmt)) return WaveError::NoFormat;
  if (fmt.size < 16 || fmt.body + 16 > end) return WaveError::ShortFormat;
  const uint8_t* f = data + fmt.body;
  uint16_t tag = loadU16(f);
  uint16_t channels = loadU16(f + 2);
  uint32_t rate = loadU32(f + 4);
  uint16_t blockAlign = loadU16(f + 12);
  uint16_t bits = loadU16(f + 14);
  if (tag != 1) return WaveError::NotPcm;
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 100 || rate > 100000 ||
      blockAlign != channels * bits / 8)
    return WaveError::BadFormat;

  Chunk pcm;
  if (!findChunk(data, 12, end, "data", pcm)) return WaveError::NoData;
  if (pcm.body + pcm.size > end) return WaveError::DataPastEnd;
  uint64_t frames = pcm.size / blockAlign;
  if (frames == 0) return WaveError::Empty;

  size_t count = static_cast<size_t>(frames) * channels;
  out.samples.resize(count);
  const uint8_t* s = data + pcm.body;
  if (bits == 8) {
    for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>((s[i] - 128) * 256);
  } else {
    for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>(loadU16(s + 2 * i));
  }
  out.channels = channels;
  out.rate = static_cast<int>(rate);
  return WaveError::None;
}
