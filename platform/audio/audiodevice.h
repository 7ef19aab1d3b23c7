// The audio output: one SDL2 device, signed 16-bit stereo, filled by a mixing
// callback on SDL's audio thread. Only the audio subsystem of SDL is used.
#pragma once

#include <cstdint>
#include <string>

namespace zaudio {

class AudioDevice {
 public:
  // Fills `frames` interleaved stereo frames; runs on the audio thread with the
  // device lock held.
  using MixFunction = void (*)(void* user, int16_t* stereo, int frames);

  AudioDevice() = default;
  ~AudioDevice() { close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output at `rate` (44100 or 48000), or, when that fails
  // or `silentOnly` is set, the output of SDL's "dummy" driver, which consumes
  // samples in real time without playing them. False when neither opens.
  // Starts the callback.
  bool open(MixFunction mix, void* user, int rate = 48000, bool silentOnly = false);
  void close();
  bool isOpen() const { return id_ != 0; }
  int rate() const { return rate_; }
  // True when the device runs on the dummy driver instead of the default.
  bool fallback() const { return fallback_; }
  const std::string& driver() const { return driver_; }

  // Keeps the callback from running; every change the callback reads is made
  // between lock and unlock. Both do nothing when the device is closed.
  void lock();
  void unlock();

 private:
  bool tryOpen(const char* forcedDriver, int rate);
  static void callback(void* self, uint8_t* stream, int len);

  uint32_t id_ = 0;
  int rate_ = 0;
  bool fallback_ = false;
  std::string driver_;
  MixFunction mix_ = nullptr;
  void* user_ = nullptr;
};

// Holds the device lock for a scope; a null device is allowed.
class AudioLock {
 public:
  explicit AudioLock(AudioDevice* d) : d_(d) {
    if (d_) d_->lock();
  }
  ~AudioLock() {
    if (d_) d_->unlock();
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  AudioDevice* d_;
};

}  // namespace zaudio
