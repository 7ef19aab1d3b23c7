/*
 * Plays MIDI by pulling samples: init builds the settings and the synthesiser, load hangs a player
 * on it, start sets it going, and render or addTo then produce the sound block by block. The
 * methods check the handles for null, so without a successful init load and start return false and
 * render writes silence.
 */
#include "platform/audio/midisynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "common/paths.h"

namespace zaudio {

namespace {

void quietLog(int, const char*, void*) {}

// FluidSynth keeps its log functions for the whole process, so setting them once serves every
// instance.
void silenceFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, quietLog, nullptr);
  });
}

}  // namespace

std::string MidiSynth::findSoundFont(const std::string& configured) {
  if (!configured.empty()) return configured;
  // An empty variable counts as unset. Neither this path nor the configured one is tested here;
  // init does that.
  if (const char* env = std::getenv("ZAB_SOUNDFONT"); env && *env) return env;
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                           "/usr/share/soundfonts/default.sf2"})
    if (isRegularFile(path)) return path;
  return {};
}

bool MidiSynth::init(int rate, const std::string& soundFont) {
  shutdown();
  silenceFluidLog();
  if (soundFont.empty() || !isRegularFile(soundFont) || rate <= 0) return false;
  settings_ = new_fluid_settings();
  if (!settings_) return false;
  fluid_settings_setnum(settings_, "synth.sample-rate", rate);
  fluid_settings_setstr(settings_, "player.timing-source", "sample");
  fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
  fluid_settings_setint(settings_, "synth.cpu-cores", 1);
  fluid_settings_setnum(settings_, "synth.gain", 0.5);
  synth_ = new_fluid_synth(settings_);
  if (!synth_ || fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
    shutdown();
    return false;
  }
  scratch_.assign(static_cast<size_t>(kBlock) * 2, 0.0f);
  soundFont_ = soundFont;
  return true;
}

// The player goes before the synthesiser it plays into, and that before its settings. Clearing the
// pointers makes a second call harmless, as when the destructor follows a failed init.
void MidiSynth::shutdown() {
  unload();
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
  synth_ = nullptr;
  settings_ = nullptr;
  soundFont_.clear();
}

bool MidiSynth::load(const uint8_t* data, size_t size) {
  unload();
  if (!synth_ || !data || size == 0) return false;
  player_ = new_fluid_player(synth_);
  if (!player_) return false;
  if (fluid_player_add_mem(player_, data, size) != FLUID_OK) {
    unload();
    return false;
  }
  return true;
}

bool MidiSynth::start() { return player_ && fluid_player_play(player_) == FLUID_OK; }

void MidiSynth::stop() {
  if (player_) fluid_player_stop(player_);
  if (synth_) {
    // Channel -1 means all of them. The first call only releases the notes; the second cuts off
    // their fading.
    fluid_synth_all_notes_off(synth_, -1);
    fluid_synth_all_sounds_off(synth_, -1);
  }
}

void MidiSynth::unload() {
  if (!player_) return;
  stop();
  delete_fluid_player(player_);
  player_ = nullptr;
}

bool MidiSynth::playing() const {
  if (!player_ || fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) return false;
  // The player reports "playing" for a few seconds after the last event; the
  // piece has ended once the tick count has passed its length (known after
  // the first rendered block).
  int total = fluid_player_get_total_ticks(player_);
  // While the length is unknown (0), a piece just started still counts as playing. With 960 ticks,
  // tick 959 is playing and 960 is not.
  return total <= 0 || fluid_player_get_current_tick(player_) < total;
}

void MidiSynth::render(float* stereo, int frames) {
  if (!synth_) {
    std::fill(stereo, stereo + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    return;
  }
  if (frames > 0) fluid_synth_write_float(synth_, frames, stereo, 0, 2, stereo, 1, 2);
}

void MidiSynth::addTo(float* stereo, int frames, float scale) {
  if (!synth_ || (!player_ && fluid_synth_get_active_voice_count(synth_) == 0)) return;
  // scratch_ holds kBlock frames of two floats, so longer requests are split: 2500 frames go as
  // 1024, 1024 and 452.
  while (frames > 0) {
    int n = std::min(frames, kBlock);
    render(scratch_.data(), n);
    for (int i = 0; i < 2 * n; ++i) stereo[i] += scratch_[static_cast<size_t>(i)] * scale;
    stereo += 2 * n;
    frames -= n;
  }
}

}  // namespace zaudio
