// The effect mixer: a table of slots, each holding one decoded sound and four
// voices (copies 0..3) that play it independently. It renders into a stereo
// float buffer at the device rate. Not thread-safe by itself: the sound system
// holds the audio device lock around every call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/media/wave.h"

// Attenuation of a play volume in hundredths of a decibel: 0 at 100 and above,
// otherwise -50 x (100 - volume), never below -10000.
int volumeHundredthsDb(int volume);
// Linear gain of a play volume: 10^(-(100 - volume) / 40), 1 at 100 and above.
float volumeGain(int volume);
// Channel gains of a pan in -100..100 (larger values are limited): the channel
// away from the pan side is cut by |pan| dB, the other stays at full level.
void panGains(int pan, float& left, float& right);

// Converts an interleaved float mix (16-bit sample units) to 16-bit samples,
// limiting values that overflow.
void mixToS16(const float* mix, int16_t* out, size_t samples);

class Mixer {
 public:
  static constexpr int kCopies = 4;

  // Empties the table and makes slotCount slots for output at deviceRate.
  void configure(int slotCount, int deviceRate);
  void clear() { configure(0, rate_); }
  int slotCount() const { return static_cast<int>(slots_.size()); }
  int deviceRate() const { return rate_; }

  // The lowest slot whose copy 0 is empty, or -1.
  int freeSlot() const;
  bool occupied(int slot) const;
  // Puts the sound into the lowest free slot with all four copies. -1 when
  // the table is full or the sound is empty.
  int load(std::shared_ptr<const PcmSound> sound);
  void release(int slot);

  // Starts one copy of a slot from its first sample at the given volume and
  // pan: the first of copies 1..3 that is not playing, else copy 0, restarted.
  // 2 when a copy reports its buffer lost, 1 when played or when there is
  // nothing to play.
  int play(int slot, int volume, int pan);

  // Adds frames of every playing voice into an interleaved stereo buffer.
  void render(float* stereo, int frames);

  // Marks every copy of a slot as lost, as a device does when it drops its
  // buffers; play then answers 2 until the slot is loaded again.
  void markLost(int slot);
  bool playing(int slot, int copy) const;
  // Source frame the copy will play next.
  uint64_t position(int slot, int copy) const;
  // Channel gains the copy was last started with; false for an empty slot.
  bool gains(int slot, int copy, float& left, float& right) const;
  int activeVoices() const;

 private:
  struct Voice {
    bool playing = false;
    bool lost = false;
    uint64_t pos = 0;   // source frames, 32.32 fixed point
    uint64_t step = 0;  // source frames per output frame, 32.32
    float gainL = 1, gainR = 1;
  };
  struct Slot {
    std::shared_ptr<const PcmSound> sound;  // shared by the four copies
    std::array<Voice, kCopies> voices;
  };
  bool valid(int slot) const { return slot >= 0 && slot < slotCount(); }
  void renderVoice(const PcmSound& sound, Voice& v, float* stereo, int frames);

  std::vector<Slot> slots_;
  int rate_ = 48000;
};
