// Cost of one second of audio at 48 kHz: the effect mixer with several voices
// sounding, and the synthesiser playing a tune.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/media/mixer.h"
#include "platform/audio/midisynth.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 1024;

// Each channel gets the same value, interleaved by frame. The step is 0.05 radians per frame
// whatever the rate, so the pitch follows the rate: about 382 Hz at 48000, 175 Hz at 22050.
std::shared_ptr<PcmSound> tone(int rate, int channels, int seconds) {
  auto s = std::make_shared<PcmSound>();
  s->rate = rate;
  s->channels = channels;
  for (int i = 0; i < rate * seconds; ++i)
    for (int c = 0; c < channels; ++c)
      s->samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05)));
  return s;
}

void BM_MixerSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  Mixer m;
  m.configure(82, kRate);
  // Half the voices resampled from 22050 Hz mono, half 48 kHz stereo; four
  // voices per slot.
  auto mono = tone(22050, 1, 2), stereo = tone(kRate, 2, 2);
  std::vector<float> mix(2 * kBlock);
  std::vector<int16_t> out(2 * kBlock);
  for (auto _ : state) {
    state.PauseTiming();
    m.configure(82, kRate);
    // Rounds up to whole slots: 1, 8 and 32 voices need 1, 2 and 8. Even slots are stereo, so the
    // single-voice run has no mono sound.
    for (int s = 0; s < (voices + 3) / 4; ++s) m.load(s % 2 ? mono : stereo);
    for (int v = 0; v < voices; ++v) m.play(v / 4, 80, v * 20 - 40);
    state.ResumeTiming();
    // Whole blocks only: 47 of them, 48128 frames, slightly over a second. The two-second tones
    // outlast that.
    for (int done = 0; done < kRate; done += kBlock) {
      std::fill(mix.begin(), mix.end(), 0.0f);
      m.render(mix.data(), kBlock);
      mixToS16(mix.data(), out.data(), out.size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel("one second of audio");
}
BENCHMARK(BM_MixerSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> chordTune() {
  // Format 0, division 96: sustained chords, a change every quarter note.
  std::vector<uint8_t> t{0x00, 0xC0, 0x00};
  for (int i = 0; i < 64; ++i) {
    for (int n : {48, 55, 60, 64}) t.insert(t.end(), {0x00, 0x90, static_cast<uint8_t>(n + i % 5), 0x60});
    t.insert(t.end(), {0x60});
    for (int n : {48, 55, 60, 64}) t.insert(t.end(), {0x80, static_cast<uint8_t>(n + i % 5), 0x40, 0x00});
  }
  t.insert(t.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> f{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  // The track must be complete by now, as its byte count precedes it in the file, high byte first:
  // 2118 bytes give 00 00 08 46.
  uint32_t n = static_cast<uint32_t>(t.size());
  for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<uint8_t>(n >> s));
  f.insert(f.end(), t.begin(), t.end());
  return f;
}

void BM_SynthSecond(benchmark::State& state) {
  zaudio::MidiSynth synth;
  // Without a usable sound font the benchmark is reported as skipped, and the mixer's results
  // still stand.
  if (!synth.init(kRate, zaudio::MidiSynth::findSoundFont(""))) {
    state.SkipWithError("no soundfont");
    return;
  }
  std::vector<uint8_t> tune = chordTune();
  std::vector<float> mix(2 * kBlock);
  for (auto _ : state) {
    // Loading and restarting stay outside the timing, so every iteration measures the tune from
    // its beginning.
    state.PauseTiming();
    synth.load(tune.data(), tune.size());
    synth.start();
    state.ResumeTiming();
    for (int done = 0; done < kRate; done += kBlock) synth.addTo(mix.data(), kBlock, 32767.0f);
    benchmark::DoNotOptimize(mix.data());
  }
  state.SetLabel("one second of a four-note tune");
}
BENCHMARK(BM_SynthSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

// The library's stock main prints plain times; there is no baseline or ratio here.
BENCHMARK_MAIN();
