// Where the soundfont is: shared by the real and the silent back end.
#include <cstdlib>

#include "common/paths.h"
#include "platform/audio/midisynth.h"

namespace zaudio {

std::string MidiSynth::findSoundFont(const std::string& configured) {
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("ZAB_SOUNDFONT"); env && *env) return env;
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                           "/usr/share/soundfonts/default.sf2"})
    if (isRegularFile(path)) return path;
  return {};
}

}  // namespace zaudio
