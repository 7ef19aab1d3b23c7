// WAVE data from sound records: the parser, then the decoded sound in a slot,
// five plays at several volumes and pans, and one second mixed.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/media/mixer.h"
#include "game/media/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto sound = std::make_shared<PcmSound>();
  if (parseWave(data, size, *sound) != WaveError::None) {
    if (!sound->samples.empty()) std::abort();
    return 0;
  }
  if (sound->channels < 1 || sound->channels > 2 || sound->frames() == 0 || sound->rate < 100 ||
      sound->rate > 100000 || sound->samples.size() % static_cast<size_t>(sound->channels) != 0)
    std::abort();

  const int rate = size & 1 ? 44100 : 48000;
  Mixer mixer;
  mixer.configure(10, rate);
  int slot = mixer.load(sound);
  if (slot != 0) std::abort();
  std::vector<float> mix(2 * static_cast<size_t>(rate / 10));
  for (int k = 0; k < 5; ++k) {
    if (mixer.play(slot, 130 - 40 * k, -150 + 75 * k) != 1) std::abort();
    mixer.render(mix.data(), rate / 50);
  }
  for (int i = 0; i < 10; ++i) mixer.render(mix.data(), rate / 10);
  std::vector<int16_t> out(mix.size());
  mixToS16(mix.data(), out.data(), out.size());
  mixer.release(slot);
  return 0;
}
