// The audio back end of programs that never play a sound (the command-line
// tool): the same classes without SDL and FluidSynth, so that neither they nor
// the display libraries SDL brings are loaded. No device opens and no
// synthesiser starts; everything else does nothing.
#include <algorithm>

#include "platform/audio/audiodevice.h"
#include "platform/audio/midisynth.h"

namespace zaudio {

void AudioDevice::callback(void*, uint8_t*, int) {}
bool AudioDevice::tryOpen(const char*, int) { return false; }
bool AudioDevice::open(MixFunction, void*, int, bool) {
  close();
  return false;
}
void AudioDevice::close() {
  mix_ = nullptr;
  user_ = nullptr;
}
void AudioDevice::lock() {}
void AudioDevice::unlock() {}

bool MidiSynth::init(int, const std::string&) { return false; }
void MidiSynth::shutdown() {}
bool MidiSynth::load(const uint8_t*, size_t) { return false; }
bool MidiSynth::start() { return false; }
void MidiSynth::stop() {}
void MidiSynth::unload() {}
bool MidiSynth::playing() const { return false; }
void MidiSynth::render(float* stereo, int frames) {
  std::fill(stereo, stereo + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
}
void MidiSynth::addTo(float*, int, float) {}

}  // namespace zaudio
