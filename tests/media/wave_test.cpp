/*
 * Feeds WAVE images built in memory to the parser and checks the decoded samples or the exact
 * error. A valid image comes out as interleaved signed 16-bit samples with its channel count and
 * rate, and a refused one leaves the samples empty. The images come from a layout whose fields can
 * be made wrong one at a time, so each refusal can be traced to a single cause.
 */
#include <gtest/gtest.h>

#include "game/media/wave.h"
#include "sound_fixtures.h"

using namespace sndtest;

namespace {

WaveError parse(const Bytes& b, PcmSound& out) { return parseWave(b.data(), b.size(), out); }

TEST(Wave, DecodesSixteenBitStereo) {
  WaveLayout s;
  s.channels = 2;
  s.rate = 22050;
  PcmSound out;
  ASSERT_EQ(parse(makeWave(s, pcm16({1000, -1000, 32767, -32768})), out), WaveError::None);
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.rate, 22050);
  EXPECT_EQ(out.frames(), 2u);
  EXPECT_EQ(out.samples, (std::vector<int16_t>{1000, -1000, 32767, -32768}));
}

TEST(Wave, DecodesUnsignedEightBit) {
  WaveLayout s;
  s.bits = 8;
  s.rate = 11025;
  PcmSound out;
  // Three bytes: an odd data chunk with its pad byte.
  ASSERT_EQ(parse(makeWave(s, {0x80, 0xFF, 0x00}), out), WaveError::None);
  // Eight-bit samples are centred on 128 and scaled by 256: 0xFF becomes (255 - 128) x 256 =
  // 32512, and 0x00 becomes -32768.
  EXPECT_EQ(out.samples, (std::vector<int16_t>{0, 32512, -32768}));
}

TEST(Wave, SkipsPaddedChunksAndCutsPartialFrames) {
  WaveLayout s;
  s.channels = 2;
  // An odd-sized chunk and its pad byte before "fmt ", a fmt of 18 bytes.
  s.before = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  s.fmtSize = 18;
  PcmSound out;
  // 7 bytes of 16-bit stereo: one whole frame and three stray bytes.
  ASSERT_EQ(parse(makeWave(s, {1, 0, 2, 0, 3, 0, 4}), out), WaveError::None);
  // A frame takes 4 bytes here, so 7 / 4 gives one frame and the rest is dropped without an error.
  EXPECT_EQ(out.samples, (std::vector<int16_t>{1, 2}));
}

TEST(Wave, FirstFormatAndDataChunkCount) {
  WaveLayout s;
  s.rate = 8000;
  Bytes wave = makeWave(s, pcm16({5}));
  // A second fmt (other rate) and a second data chunk after the first pair.
  WaveLayout t;
  t.rate = 44100;
  Bytes extra = makeWave(t, pcm16({9, 9}));
  // Skipping 12 bytes leaves out the second image's RIFF header, so only its "fmt " and "data"
  // chunks are appended.
  wave.insert(wave.end(), extra.begin() + 12, extra.end());
  // The RIFF size must grow with the file. Otherwise the appended chunks would lie outside the
  // form, and the test would pass without the parser meeting them.
  uint32_t riff = static_cast<uint32_t>(wave.size() - 8);
  for (int i = 0; i < 4; ++i) wave[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  PcmSound out;
  ASSERT_EQ(parse(wave, out), WaveError::None);
  EXPECT_EQ(out.rate, 8000);
  EXPECT_EQ(out.samples, (std::vector<int16_t>{5}));
}

struct Refusal {
  const char* what;
  Bytes wave;
  WaveError expected;
};

// The four default samples give an image of 52 bytes: 44 bytes of headers and 8 of data. The sizes
// in the refusal table count on this.
Bytes with(void (*edit)(WaveLayout&), Bytes pcm = pcm16({1, 2, 3, 4})) {
  WaveLayout s;
  edit(s);
  return makeWave(s, pcm);
}

TEST(Wave, RefusesWhatTheMixerCannotPlay) {
  Bytes good = with([](WaveLayout&) {});
  Bytes notWave = good;
  notWave[8] = 'A';
  Bytes truncatedHeader(good.begin(), good.begin() + 11);
  // The data chunk still states 8 bytes, but 6 are left.
  Bytes cutInData(good.begin(), good.end() - 2);
  // A RIFF size counts from byte 8. Size 4 therefore ends the form at byte 12, before "fmt ", and
  // size 40 ends it at byte 48, inside the data that runs from 44 to 52. The JUNK size tests the
  // step to the next chunk: 20 + 0xFFFFFFF0 wraps to 4 in 32 bits and would send the parser
  // backwards.
  const Refusal cases[] = {
      {"empty", {}, WaveError::NotRiff},
      {"11 bytes", truncatedHeader, WaveError::NotRiff},
      {"form is not WAVE", notWave, WaveError::NotRiff},
      {"no fmt", with([](WaveLayout& s) { s.withFormat = false; }), WaveError::NoFormat},
      {"fmt of 14 bytes", with([](WaveLayout& s) { s.fmtSize = 14; }), WaveError::ShortFormat},
      {"ADPCM", with([](WaveLayout& s) { s.tag = 2; }), WaveError::NotPcm},
      {"float", with([](WaveLayout& s) { s.tag = 3; }), WaveError::NotPcm},
      {"extensible", with([](WaveLayout& s) { s.tag = 0xFFFE; }), WaveError::NotPcm},
      {"0 channels", with([](WaveLayout& s) { s.channels = 0; }), WaveError::BadFormat},
      {"3 channels", with([](WaveLayout& s) { s.channels = 3; }), WaveError::BadFormat},
      {"0 bits", with([](WaveLayout& s) { s.bits = 0; }), WaveError::BadFormat},
      {"24 bits", with([](WaveLayout& s) { s.bits = 24; }), WaveError::BadFormat},
      {"rate 0", with([](WaveLayout& s) { s.rate = 0; }), WaveError::BadFormat},
      {"rate 99", with([](WaveLayout& s) { s.rate = 99; }), WaveError::BadFormat},
      {"rate 100001", with([](WaveLayout& s) { s.rate = 100001; }), WaveError::BadFormat},
      {"block align 0", with([](WaveLayout& s) { s.blockAlign = 0; }), WaveError::BadFormat},
      {"block align 4 for mono 16", with([](WaveLayout& s) { s.blockAlign = 4; }), WaveError::BadFormat},
      {"no data", with([](WaveLayout& s) { s.withData = false; }), WaveError::NoData},
      {"data past the end", cutInData, WaveError::DataPastEnd},
      {"data size near 2^32", with([](WaveLayout& s) { s.dataSizeField = 0xFFFFFFFF; }), WaveError::DataPastEnd},
      {"data of one byte", with([](WaveLayout&) {}, {7}), WaveError::Empty},
      {"data of no bytes", with([](WaveLayout&) {}, {}), WaveError::Empty},
      {"RIFF size ends before fmt", with([](WaveLayout& s) { s.riffSizeField = 4; }), WaveError::NoFormat},
      {"RIFF size ends inside data", with([](WaveLayout& s) { s.riffSizeField = 40; }), WaveError::DataPastEnd},
      {"chunk size near 2^32 before fmt",
       with([](WaveLayout& s) { s.before = {'J', 'U', 'N', 'K', 0xF0, 0xFF, 0xFF, 0xFF}; }), WaveError::NoFormat},
  };
  for (const Refusal& c : cases) {
    PcmSound out;
    EXPECT_EQ(parse(c.wave, out), c.expected) << c.what;
    // The output has to stay empty even when the error is found after the format was read.
    EXPECT_TRUE(out.samples.empty()) << c.what;
  }
}

TEST(Wave, RiffSizeBeyondTheBufferIsLimitedToIt) {
  PcmSound out;
  // A RIFF size that is too large is tolerated, whereas a data chunk that is too large is refused.
  EXPECT_EQ(parse(with([](WaveLayout& s) { s.riffSizeField = 0xFFFFFFFF; }), out), WaveError::None);
  EXPECT_EQ(out.frames(), 4u);
}

}  // namespace
