/*
 * Mixes sound effects in software. load puts a shared sound into a slot and derives each voice's
 * step from the device rate, play picks a voice and sets its gains and position, and render adds
 * the running voices into a float buffer that mixToS16 then limits. configure comes before load,
 * since it empties the table and fixes the rate that the steps are based on.
 */
#include "game/media/mixer.h"

#include <algorithm>
#include <cmath>

int volumeHundredthsDb(int volume) {
  if (volume >= 100) return 0;
  // Volume 50 gives -2500, or -25 dB. Limiting the volume to -100 first keeps the product from
  // overflowing.
  return std::max(-10000, -50 * (100 - std::max(volume, -100)));
}

float volumeGain(int volume) {
  // Dividing hundredths of a decibel by 2000 gives the exponent for amplitude: volume 60 is -2000,
  // so the gain is 10^-1 = 0.1.
  return static_cast<float>(std::pow(10.0, volumeHundredthsDb(volume) / 2000.0));
}

void panGains(int pan, float& left, float& right) {
  pan = std::clamp(pan, -100, 100);
  // Pan 20 leaves the right channel at 1 and cuts the left to 10^-1 = 0.1.
  float cut = static_cast<float>(std::pow(10.0, -std::abs(pan) / 20.0));
  left = pan > 0 ? cut : 1.0f;
  right = pan < 0 ? cut : 1.0f;
}

void mixToS16(const float* mix, int16_t* out, size_t samples) {
  for (size_t i = 0; i < samples; ++i) {
    float v = std::clamp(mix[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(v));
  }
}

void Mixer::configure(int slotCount, int deviceRate) {
  slots_.clear();
  slots_.resize(static_cast<size_t>(std::max(slotCount, 0)));
  rate_ = deviceRate > 0 ? deviceRate : 48000;
}

int Mixer::freeSlot() const {
  for (int s = 0; s < slotCount(); ++s)
    if (!slots_[s].sound) return s;
  return -1;
}

bool Mixer::occupied(int slot) const { return valid(slot) && slots_[slot].sound != nullptr; }

int Mixer::load(std::shared_ptr<const PcmSound> sound) {
  if (!sound || (sound->channels != 1 && sound->channels != 2) || sound->frames() == 0 ||
      sound->rate <= 0)
    return -1;
  int s = freeSlot();
  if (s < 0) return -1;
  Slot& slot = slots_[s];
  slot.sound = std::move(sound);
  // The rate is widened before the shift so its high bits survive. A 22050 Hz sound on a 44100 Hz
  // device gets half of 2^32, so each source frame spans two output frames.
  uint64_t step = (static_cast<uint64_t>(slot.sound->rate) << 32) / static_cast<uint64_t>(rate_);
  for (Voice& v : slot.voices) v = Voice{.step = step};
  return s;
}

void Mixer::release(int slot) {
  // Assigning an empty slot ends its voices and drops this table's reference to the sound.
  if (valid(slot)) slots_[slot] = Slot{};
}

int Mixer::play(int slot, int volume, int pan) {
  if (!occupied(slot)) return 1;
  Slot& s = slots_[slot];
  Voice* chosen = nullptr;
  // The search goes on after a free copy is found, so that a lost flag on a later copy is still
  // reported before anything starts.
  for (int k = 1; k < kCopies; ++k) {
    Voice& v = s.voices[k];
    if (v.lost) return 2;
    if (!chosen && !v.playing) chosen = &v;
  }
  if (!chosen) chosen = &s.voices[0];
  float l, r;
  panGains(pan, l, r);
  float g = volumeGain(volume);
  chosen->gainL = g * l;
  chosen->gainR = g * r;
  chosen->pos = 0;
  chosen->playing = true;
  return 1;
}

void Mixer::renderVoice(const PcmSound& sound, Voice& v, float* out, int frames) {
  const int16_t* s = sound.samples.data();
  const uint64_t n = sound.frames();
  const bool stereo = sound.channels == 2;
  constexpr float kFrac = 1.0f / 4294967296.0f;
  for (int i = 0; i < frames; ++i) {
    uint64_t idx = v.pos >> 32;
    if (idx >= n) {
      v.playing = false;
      return;
    }
    // The last frame is blended with itself, which keeps the read inside the samples.
    uint64_t next = idx + 1 < n ? idx + 1 : idx;
    // The low 32 bits are the fraction between two frames: position 2.5 mixes frames 2 and 3
    // equally.
    float f = static_cast<float>(v.pos & 0xFFFFFFFFu) * kFrac;
    if (stereo) {
      float a = s[2 * idx], b = s[2 * next];
      float c = s[2 * idx + 1], d = s[2 * next + 1];
      out[2 * i] += (a + (b - a) * f) * v.gainL;
      out[2 * i + 1] += (c + (d - c) * f) * v.gainR;
    } else {
      float a = s[idx], b = s[next];
      float m = a + (b - a) * f;
      out[2 * i] += m * v.gainL;
      out[2 * i + 1] += m * v.gainR;
    }
    v.pos += v.step;
  }
  // Frees the voice in the call that used up its last frame, so play can pick it again without
  // waiting for another render.
  if ((v.pos >> 32) >= n) v.playing = false;
}

void Mixer::render(float* stereo, int frames) {
  // Voices are added to what the buffer already holds, so the caller must clear it first.
  if (frames <= 0) return;
  for (Slot& s : slots_) {
    if (!s.sound) continue;
    for (Voice& v : s.voices)
      if (v.playing && !v.lost) renderVoice(*s.sound, v, stereo, frames);
  }
}

void Mixer::markLost(int slot) {
  if (!occupied(slot)) return;
  for (Voice& v : slots_[slot].voices) {
    v.lost = true;
    v.playing = false;
  }
}

bool Mixer::playing(int slot, int copy) const {
  return occupied(slot) && copy >= 0 && copy < kCopies && slots_[slot].voices[copy].playing;
}

uint64_t Mixer::position(int slot, int copy) const {
  if (!occupied(slot) || copy < 0 || copy >= kCopies) return 0;
  return slots_[slot].voices[copy].pos >> 32;
}

bool Mixer::gains(int slot, int copy, float& left, float& right) const {
  if (!occupied(slot) || copy < 0 || copy >= kCopies) return false;
  left = slots_[slot].voices[copy].gainL;
  right = slots_[slot].voices[copy].gainR;
  return true;
}

int Mixer::activeVoices() const {
  int n = 0;
  for (const Slot& s : slots_)
    for (const Voice& v : s.voices) n += v.playing ? 1 : 0;
  return n;
}
