// Small writers of WAVE images, sound records and MIDI files for the audio
// tests and the fuzz seeds.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/zlibx.h"

namespace sndtest {

using Bytes = std::vector<uint8_t>;

struct WaveLayout {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  int blockAlign = -1;      // -1: channels x bits / 8
  uint32_t fmtSize = 16;    // bytes of the "fmt " chunk (zeros past 16)
  bool withFormat = true;
  bool withData = true;
  int64_t dataSizeField = -1;   // -1: the real size
  int64_t riffSizeField = -1;   // -1: the real size
  Bytes before;             // raw chunks between "WAVE" and "fmt "
};

inline void chunkHeader(ByteWriter& w, const char* id, uint32_t size) {
  w.bytes(id, 4);
  w.u32(size);
}

// A WAVE image holding `pcm` as the data chunk body (padded when odd).
inline Bytes makeWave(const WaveLayout& s, const Bytes& pcm) {
  ByteWriter w;
  w.bytes("RIFF", 4);
  w.u32(0);
  w.bytes("WAVE", 4);
  w.bytes(s.before);
  if (s.withFormat) {
    chunkHeader(w, "fmt ", s.fmtSize);
    Bytes f(s.fmtSize < 16 ? 16 : s.fmtSize, 0);
    ByteWriter g;
    g.u16(s.tag);
    g.u16(s.channels);
    g.u32(s.rate);
    uint16_t align = s.blockAlign >= 0 ? static_cast<uint16_t>(s.blockAlign)
                                       : static_cast<uint16_t>(s.channels * s.bits / 8);
    g.u32(s.rate * align);
    g.u16(align);
    g.u16(s.bits);
    for (size_t i = 0; i < 16; ++i) f[i] = g.data()[i];
    w.bytes(f.data(), s.fmtSize);
    if (s.fmtSize & 1) w.u8(0);
  }
  if (s.withData) {
    chunkHeader(w, "data", s.dataSizeField >= 0 ? static_cast<uint32_t>(s.dataSizeField)
                                                : static_cast<uint32_t>(pcm.size()));
    w.bytes(pcm);
    if (pcm.size() & 1) w.u8(0);
  }
  w.patchU32(4, s.riffSizeField >= 0 ? static_cast<uint32_t>(s.riffSizeField)
                                     : static_cast<uint32_t>(w.size() - 8));
  return w.data();
}

inline Bytes pcm16(const std::vector<int16_t>& samples) {
  ByteWriter w;
  for (int16_t v : samples) w.s16(v);
  return w.data();
}

// `frames` frames of a sine at `hz`, amplitude `amp`, on every channel.
inline std::vector<int16_t> sine(int frames, int channels, double hz, int rate, double amp = 16000) {
  std::vector<int16_t> v;
  for (int i = 0; i < frames; ++i) {
    auto s = static_cast<int16_t>(std::lround(amp * std::sin(2 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) v.push_back(s);
  }
  return v;
}

inline Bytes monoWave16(const std::vector<int16_t>& samples, uint32_t rate = 48000) {
  WaveLayout s;
  s.rate = rate;
  return makeWave(s, pcm16(samples));
}

// A sound (or music) record: version 1, C, U, zlib data.
inline Bytes makeRecord(const Bytes& content, uint8_t version = 1) {
  Bytes z;
  zCompress(content.data(), content.size(), z);
  ByteWriter w;
  w.u8(version);
  w.u32(static_cast<uint32_t>(z.size()));
  w.u32(static_cast<uint32_t>(content.size()));
  w.bytes(z);
  return w.data();
}

// ---- MIDI -----------------------------------------------------------------

inline void be32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
inline void be16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void varLen(Bytes& b, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  do {
    tmp[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n > 1) b.push_back(static_cast<uint8_t>(tmp[--n] | 0x80));
  b.push_back(tmp[0]);
}

inline Bytes midiHeader(uint16_t format, uint16_t tracks, uint16_t division) {
  Bytes b{'M', 'T', 'h', 'd'};
  be32(b, 6);
  be16(b, format);
  be16(b, tracks);
  be16(b, division);
  return b;
}

inline void appendChunk(Bytes& file, const char* id, const Bytes& body) {
  file.insert(file.end(), id, id + 4);
  be32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
}

inline void endOfTrack(Bytes& t) { t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00}); }

// Track events of a melody: tempo 500000 us per quarter (at division 96),
// piano, each note a quarter long at full velocity.
inline Bytes melodyTrack(std::initializer_list<int> notes, int ticksPerNote = 96) {
  Bytes t{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x00};
  for (int n : notes) {
    t.insert(t.end(), {0x00, 0x90, static_cast<uint8_t>(n), 0x7F});
    varLen(t, static_cast<uint32_t>(ticksPerNote));
    t.insert(t.end(), {0x80, static_cast<uint8_t>(n), 0x40});
  }
  endOfTrack(t);
  return t;
}

// A format-0 tune of the given notes: half a second each at division 96.
inline Bytes makeTune(std::initializer_list<int> notes = {60, 64, 67, 72}, int ticksPerNote = 96) {
  Bytes f = midiHeader(0, 1, 96);
  appendChunk(f, "MTrk", melodyTrack(notes, ticksPerNote));
  return f;
}

inline std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace sndtest
