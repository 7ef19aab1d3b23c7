// The fuzz seeds of the WAVE and MIDI targets are the output of the writers
// below. ZAB_WRITE_SEEDS=1 rewrites them in the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/bytes.h"
#include "sound_fixtures.h"

using namespace sndtest;
namespace fs = std::filesystem;

namespace {

std::map<std::string, Bytes> waveSeeds() {
  std::map<std::string, Bytes> seeds;
  WaveLayout mono;
  seeds["mono16"] = makeWave(mono, pcm16(sine(64, 1, 1000, 48000)));
  WaveLayout stereo;
  stereo.channels = 2;
  stereo.rate = 22050;
  seeds["stereo16-22050"] = makeWave(stereo, pcm16(sine(48, 2, 700, 22050)));
  WaveLayout eight;
  eight.bits = 8;
  eight.rate = 11025;
  Bytes bytes;
  // The bytes switch between 28 and 228 every eight samples, a square wave around 128, the middle
  // of unsigned 8-bit sound. There are 63 of them, so the data chunk is odd and makeWave adds a
  // pad byte.
  for (int i = 0; i < 63; ++i) bytes.push_back(static_cast<uint8_t>(128 + 100 * ((i / 8) % 2 ? 1 : -1)));
  seeds["mono8-odd"] = makeWave(eight, bytes);
  WaveLayout eightStereo = eight;
  eightStereo.channels = 2;
  eightStereo.rate = 100;
  seeds["stereo8-100"] = makeWave(eightStereo, {1, 2, 3, 4, 5, 6});
  WaveLayout chunks;
  // The chunk states a body of 5 bytes, INFOx, and its pad byte lies outside that size, so a
  // reader has to step 6 bytes to reach "fmt ".
  chunks.before = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 0};
  chunks.fmtSize = 18;
  seeds["extra-chunks"] = makeWave(chunks, pcm16({1, -1, 2, -2, 3}));
  WaveLayout adpcm;
  adpcm.tag = 2;
  seeds["adpcm"] = makeWave(adpcm, {1, 2, 3, 4});
  WaveLayout loose;
  // The field is 64 bits wide, so this value is positive and is written as it is, unlike -1, which
  // asks for the real size.
  loose.riffSizeField = 0xFFFFFFFF;
  loose.rate = 100000;
  seeds["riff-size-large"] = makeWave(loose, pcm16({30000, -30000, 30000}));
  return seeds;
}

std::map<std::string, Bytes> midiSeeds() {
  std::map<std::string, Bytes> seeds;
  seeds["tune"] = makeTune({60, 64, 67}, 24);
  Bytes two = midiHeader(1, 2, 480);
  appendChunk(two, "MTrk", melodyTrack({48, 55}, 120));
  // Running status: after 0x91 the next events leave the status byte out, so 0x40 is a wait of 64
  // ticks and 74, 0x60 another note-on. Velocity 0 ends notes 72 and 74.
  Bytes t{0x00, 0xC1, 40, 0x00, 0x91, 72, 0x60, 0x40, 74, 0x60, 0x40, 72, 0x00, 0x00, 74, 0x00};
  endOfTrack(t);
  appendChunk(two, "MTrk", t);
  seeds["format1-running"] = two;
  // The sysex length 5 counts the closing 0xF7. The wait 0x81 0x00 before the note-off is 1 x 128
  // + 0 = 128 ticks.
  Bytes m{0x00, 0xFF, 0x03, 0x04, 'n', 'a', 'm', 'e', 0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8,
          0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xB0, 0x07, 100, 0x00, 0xE0, 0x00, 0x40,
          0x00, 0x90, 67, 0x50, 0x81, 0x00, 0x80, 67, 0x00};
  endOfTrack(m);
  Bytes f = midiHeader(0, 1, 96);
  appendChunk(f, "MTrk", m);
  seeds["meta-sysex-controls"] = f;
  // The tempo is 0x0F4240 = 1000000 us per quarter. The wait 0x83 0x00 is 3 x 128 = 384 ticks, 8
  // quarters at division 48, so the drum note is held for 8 seconds.
  Bytes slow{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x99, 36, 0x7F, 0x83, 0x00, 0x89, 36, 0x00};
  endOfTrack(slow);
  Bytes g = midiHeader(0, 1, 48);
  appendChunk(g, "MTrk", slow);
  seeds["drums-slow"] = g;
  return seeds;
}

void checkOrWrite(const std::string& target, const std::map<std::string, Bytes>& seeds) {
  fs::path dir = fs::path(ZAB_SOURCE_DIR) / "fuzz" / "corpus" / target;
  const bool write = std::getenv("ZAB_WRITE_SEEDS") != nullptr;
  if (write) fs::create_directories(dir);
  for (const auto& [name, bytes] : seeds) {
    fs::path file = dir / name;
    if (write)
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The comparison runs in write mode too. The temporary stream above is closed at the end of
    // its statement, so the bytes read here are already on disk.
    Bytes stored;
    EXPECT_TRUE(readWholeFile(file.string(), stored)) << file;
    EXPECT_EQ(stored, bytes) << file << " differs from its writer (ZAB_WRITE_SEEDS=1 rewrites it)";
  }
}

TEST(FuzzSeeds, AreTheWritersOutput) {
  checkOrWrite("fuzz_wave", waveSeeds());
  checkOrWrite("fuzz_midi", midiSeeds());
}

}  // namespace
