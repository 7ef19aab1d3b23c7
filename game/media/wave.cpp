/*
 * Decodes a WAVE image into 16-bit samples, keeping its rate and channel count. parseWave checks
 * the RIFF header, then finds the format and data chunks with separate searches from byte 12, so
 * their order does not matter. The output is filled only after the last check.
 */
#include "game/media/wave.h"

#include <algorithm>

#include "common/bytes.h"

namespace {

struct Chunk {
  // Offset from the start of the image; size is the declared length, not yet checked against the
  // end.
  uint64_t body = 0;
  uint64_t size = 0;
};

// Finds the first chunk `id` among the chunks from `pos` to `end`. The chunk
// header must lie inside; its body may not (callers check what they read).
bool findChunk(InStream& in, uint64_t pos, uint64_t end, const char* id, Chunk& found) {
  while (pos + 8 <= end) {
    in.seek(pos);
    const bool match = in.tag(id, 4);
    const uint64_t size = in.u32();
    if (!in.ok()) return false;
    if (match) {
      found = {pos + 8, size};
      return true;
    }
    // An odd chunk has a pad byte: size 5 advances 8 + 5 + 1 = 14. The 64-bit sum cannot wrap on a
    // huge declared size.
    pos += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

WaveError parseWave(const uint8_t* data, size_t size, PcmSound& out) {
  out = PcmSound{};
  MemInStream in(data, size);
  const bool riff = in.tag("RIFF", 4);
  const uint32_t riffSize = in.u32();
  const bool wave = in.tag("WAVE", 4);
  if (!in.ok() || !riff || !wave) return WaveError::NotRiff;
  // The RIFF size leaves out the first 8 bytes, and a file cut short is limited to the bytes
  // present.
  const uint64_t end = std::min<uint64_t>(8 + static_cast<uint64_t>(riffSize), size);

  Chunk fmt;
  if (!findChunk(in, 12, end, "fmt ", fmt)) return WaveError::NoFormat;
  if (fmt.size < 16 || fmt.body + 16 > end) return WaveError::ShortFormat;
  in.seek(fmt.body);
  const uint16_t tag = in.u16();
  const uint16_t channels = in.u16();
  const uint32_t rate = in.u32();
  in.u32();  // bytes per second
  const uint16_t blockAlign = in.u16();
  const uint16_t bits = in.u16();
  if (tag != 1) return WaveError::NotPcm;
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 100 || rate > 100000 ||
      blockAlign != channels * bits / 8)
    return WaveError::BadFormat;

  Chunk pcm;
  if (!findChunk(in, 12, end, "data", pcm)) return WaveError::NoData;
  if (pcm.body + pcm.size > end) return WaveError::DataPastEnd;
  // Ten bytes of 4-byte frames give 2 frames; the odd 2 bytes are dropped.
  const uint64_t frames = pcm.size / blockAlign;
  if (frames == 0) return WaveError::Empty;

  const size_t count = static_cast<size_t>(frames) * channels;
  out.samples.resize(count);
  // The samples lie inside the data (checked above): read straight from it.
  const uint8_t* p = data + pcm.body;
  int16_t* d = out.samples.data();
  if (bits == 8) {
    // Unsigned 8-bit samples centre on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (size_t i = 0; i < count; ++i) d[i] = static_cast<int16_t>((p[i] - 128) * 256);
  } else {
    // Joining the bytes low first gives the same result on any host byte order.
    for (size_t i = 0; i < count; ++i)
      d[i] = static_cast<int16_t>(static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
  }
  out.channels = channels;
  out.rate = static_cast<int>(rate);
  return WaveError::None;
}
