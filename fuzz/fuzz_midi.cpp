// MIDI data from music records: our file check, then the synthesiser's player
// on what passes it, with a few seconds rendered without a device.
#include <cstdint>
#include <vector>

#include "format/midifile.h"
#include "platform/audio/midisynth.h"

namespace {

zaudio::MidiSynth* synth() {
  static zaudio::MidiSynth s;
  static bool ready = s.init(22050, zaudio::MidiSynth::findSoundFont(""));
  return ready ? &s : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (checkMidiFile(data, size) != MidiError::None) return 0;
  zaudio::MidiSynth* s = synth();
  if (!s) return 0;
  if (!s->load(data, size) || !s->start()) return 0;
  std::vector<float> buf(2 * zaudio::MidiSynth::kBlock);
  // Three seconds at most; a piece that has ended stops the rendering early.
  for (int done = 0; done < 3 * 22050; done += zaudio::MidiSynth::kBlock) {
    s->render(buf.data(), zaudio::MidiSynth::kBlock);
    if (!s->playing()) break;
  }
  s->stop();
  s->render(buf.data(), zaudio::MidiSynth::kBlock);
  s->unload();
  return 0;
}
