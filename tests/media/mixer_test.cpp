/*
 * Checks a software mixer by loading small synthetic sounds, starting them and comparing the
 * rendered interleaved stereo floats with worked-out values. A sound is loaded into a slot, play
 * starts one of that slot's four copies, and render advances the sounding copies, so the tests use
 * render as their clock. Tests that play something build their own Mixer and configure it before
 * loading. Gain rules and the final conversion to 16 bits are checked as plain functions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/media/mixer.h"
#include "sound_fixtures.h"

using namespace sndtest;

namespace {

// Samples are interleaved by channel. The default rate equals the device rate most tests
// configure, so one source frame gives one output frame and samples can be compared directly.
std::shared_ptr<PcmSound> sound(std::vector<int16_t> samples, int channels = 1, int rate = 48000) {
  auto s = std::make_shared<PcmSound>();
  s->channels = channels;
  s->rate = rate;
  s->samples = std::move(samples);
  return s;
}

// Renders `frames` stereo frames of the mixer into a fresh buffer.
std::vector<float> render(Mixer& m, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
  m.render(out.data(), frames);
  return out;
}

// Reads one channel (0 left, 1 right) of an interleaved buffer. The buffer must hold at least one
// frame, since n = 0 would divide zero by zero.
double channelRms(const std::vector<float>& v, int channel) {
  double sum = 0;
  size_t n = v.size() / 2;
  for (size_t i = 0; i < n; ++i) sum += double(v[2 * i + channel]) * v[2 * i + channel];
  return std::sqrt(sum / n);
}

// Volume maps to (volume - 100) * 50 hundredths of a decibel, clamped to -10000..0, so 50 gives
// -2500. Pan lowers only the opposite side, by 1 dB a step: pan 20 takes the left down 20 dB, a
// gain of 0.1, and 300 counts as 100.
TEST(MixerGain, VolumeAndPanRules) {
  struct {
    int volume;
    int hundredths;
  } volumes[] = {{100, 0}, {150, 0}, {99, -50}, {50, -2500}, {0, -5000}, {-100, -10000}, {-5000, -10000}};
  for (auto v : volumes) {
    EXPECT_EQ(volumeHundredthsDb(v.volume), v.hundredths) << v.volume;
    EXPECT_NEAR(volumeGain(v.volume), std::pow(10.0, v.hundredths / 2000.0), 1e-7) << v.volume;
  }
  EXPECT_NEAR(volumeGain(0), 0.0031623, 1e-6);

  struct {
    int pan;
    double left, right;
  } pans[] = {{0, 1, 1}, {100, 1e-5, 1}, {-100, 1, 1e-5}, {20, 0.1, 1}, {-28, 1, 0.0398107}, {300, 1e-5, 1}};
  for (auto p : pans) {
    float l, r;
    panGains(p.pan, l, r);
    EXPECT_NEAR(l, p.left, 1e-6) << p.pan;
    EXPECT_NEAR(r, p.right, 1e-6) << p.pan;
  }
}

TEST(Mixer, PlaysOneEffectAtFullVolumeFromTheStartOnce) {
  Mixer m;
  m.configure(10, 48000);
  int slot = m.load(sound({1000, 2000, -3000, 4000}));
  ASSERT_EQ(slot, 0);
  ASSERT_EQ(m.play(slot, 100, 0), 1);
  std::vector<float> out = render(m, 6);
  const float expected[] = {1000, 1000, 2000, 2000, -3000, -3000, 4000, 4000, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(m.activeVoices(), 0) << "no loop";
  EXPECT_EQ(render(m, 4), std::vector<float>(8, 0.0f));
}

TEST(Mixer, VolumeAndPanScaleTheOutput) {
  Mixer m;
  m.configure(10, 48000);
  std::vector<int16_t> tone = sine(4800, 1, 1000, 48000);
  int slot = m.load(sound(tone));
  // The two gains multiply: volume 60 is -20 dB, or 0.1 on both sides, and pan 20 multiplies the
  // left by another 0.1, giving 0.01 and 0.1.
  struct {
    int volume, pan;
    double left, right;  // expected gains
  } cases[] = {{100, 0, 1, 1}, {0, 0, 0.0031623, 0.0031623}, {100, 100, 1e-5, 1}, {100, -40, 1, 0.01}, {60, 20, 0.01, 0.1}};
  // Reference level for the ratios below. Each render covers the sound's whole 4800 frames, so a
  // copy has ended before the next play and cannot add to its level.
  m.play(slot, 100, 0);
  double full = channelRms(render(m, 4800), 0);
  ASSERT_GT(full, 10000);
  for (auto c : cases) {
    m.play(slot, c.volume, c.pan);
    std::vector<float> out = render(m, 4800);
    EXPECT_NEAR(channelRms(out, 0) / full, c.left, c.left * 1e-3) << c.volume << "/" << c.pan;
    EXPECT_NEAR(channelRms(out, 1) / full, c.right, c.right * 1e-3) << c.volume << "/" << c.pan;
  }
}

TEST(Mixer, FourCopiesSoundAtOnceAndTheFifthRestartsCopyZero) {
  Mixer m;
  m.configure(10, 48000);
  int slot = m.load(sound(std::vector<int16_t>(48000, 100)));
  // Copies 1, 2, 3 first, then copy 0.
  const int order[] = {1, 2, 3, 0};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(m.play(slot, 100, 0), 1);
    EXPECT_TRUE(m.playing(slot, order[k])) << k;
    EXPECT_EQ(m.activeVoices(), k + 1);
    render(m, 1000);
  }
  // Four instances add up.
  EXPECT_FLOAT_EQ(render(m, 1)[0], 400.0f);
  // Copy 0 started last and got one 1000-frame render plus this single frame; copy 1 started first
  // and got four, hence 4001.
  EXPECT_EQ(m.position(slot, 0), 1001u);
  EXPECT_EQ(m.position(slot, 1), 4001u);

  ASSERT_EQ(m.play(slot, 100, 0), 1);
  EXPECT_EQ(m.position(slot, 0), 0u) << "copy 0 restarted";
  EXPECT_EQ(m.position(slot, 1), 4001u) << "copy 1 untouched";
  EXPECT_EQ(m.activeVoices(), 4);

  // Once copy 2 has ended it is the one chosen, not copy 0.
  render(m, 44000);
  // Index 1 stood at 4001, so 44000 more frames carry it past the sound's 48000, while index 2
  // reaches only 47001 and still sounds.
  ASSERT_FALSE(m.playing(slot, 1));
  ASSERT_EQ(m.play(slot, 100, 0), 1);
  EXPECT_TRUE(m.playing(slot, 1));
  EXPECT_EQ(m.position(slot, 1), 0u);
}

// Counts sign changes between neighbouring frames, with zero taken as positive. The frames limit
// keeps the silence after the sound out of the count.
int zeroCrossings(const std::vector<float>& v, int channel, size_t frames) {
  int n = 0;
  for (size_t i = 1; i < frames; ++i)
    if ((v[2 * (i - 1) + channel] < 0) != (v[2 * i + channel] < 0)) ++n;
  return n;
}

TEST(Mixer, ResamplingKeepsLengthAndPitch) {
  struct {
    int srcRate, deviceRate, channels;
  } cases[] = {{22050, 48000, 1}, {11025, 44100, 2}, {48000, 44100, 1}, {96000, 48000, 2}};
  for (auto c : cases) {
    Mixer m;
    m.configure(10, c.deviceRate);
    // Half a second of 441 Hz.
    int frames = c.srcRate / 2;
    int slot = m.load(sound(sine(frames, c.channels, 441, c.srcRate), c.channels, c.srcRate));
    m.play(slot, 100, 0);
    // Renders a full second for half a second of sound, so a result that runs too long shows up in
    // played instead of being cut off.
    std::vector<float> out = render(m, c.deviceRate);
    size_t played = 0;
    for (size_t i = 0; i < out.size() / 2; ++i)
      if (out[2 * i] != 0.0f) played = i + 1;
    EXPECT_NEAR(double(played), c.deviceRate / 2.0, 2.0) << c.srcRate << "->" << c.deviceRate;
    // 441 cycles per second: 441 crossings in half a second.
    EXPECT_NEAR(zeroCrossings(out, 0, played), 441, 2) << c.srcRate << "->" << c.deviceRate;
    EXPECT_NEAR(zeroCrossings(out, 1, played), 441, 2) << c.srcRate << "->" << c.deviceRate;
  }
}

TEST(Mixer, StereoSourcesKeepTheirChannels) {
  Mixer m;
  m.configure(10, 48000);
  int slot = m.load(sound({500, -700, 500, -700}, 2));
  m.play(slot, 100, 0);
  std::vector<float> out = render(m, 2);
  EXPECT_EQ(out, (std::vector<float>{500, -700, 500, -700}));
}

TEST(Mixer, SlotTableFillsAndFrees) {
  Mixer m;
  m.configure(10, 48000);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(m.load(sound({1})), i);
  EXPECT_EQ(m.load(sound({1})), -1) << "table full";
  m.release(3);
  EXPECT_EQ(m.freeSlot(), 3);
  EXPECT_EQ(m.load(sound({1})), 3);
  EXPECT_EQ(m.load(sound({})), -1) << "empty sound";
  EXPECT_EQ(m.load(sound({1, 2, 3}, 3)), -1) << "three channels";
  // Playing an empty or out-of-range slot is "nothing to do".
  m.release(5);
  EXPECT_EQ(m.play(5, 100, 0), 1);
  EXPECT_EQ(m.play(-1, 100, 0), 1);
  EXPECT_EQ(m.play(10, 100, 0), 1);
  EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, LostBuffersReportTwoUntilReloaded) {
  Mixer m;
  m.configure(10, 48000);
  int slot = m.load(sound(std::vector<int16_t>(100, 1)));
  m.play(slot, 100, 0);
  // A lost sound falls silent but keeps its slot; play then answers 2 and starts nothing until the
  // slot is released and loaded again.
  m.markLost(slot);
  EXPECT_EQ(m.activeVoices(), 0);
  EXPECT_EQ(m.play(slot, 100, 0), 2);
  EXPECT_EQ(m.activeVoices(), 0);
  m.release(slot);
  EXPECT_EQ(m.load(sound(std::vector<int16_t>(100, 1))), slot);
  EXPECT_EQ(m.play(slot, 100, 0), 1);
}

TEST(Mixer, OutputIsLimitedToSixteenBits) {
  const float mix[] = {40000.0f, -40000.0f, 1.4f, -1.6f, 32767.0f};
  int16_t out[5];
  // The count is in samples, not frames. Values are rounded to the nearest integer, as -1.6
  // becomes -2 where truncation would give -1.
  mixToS16(mix, out, 5);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[3], -2);
  EXPECT_EQ(out[4], 32767);
}

}  // namespace
