// MIDI playback over FluidSynth: one synthesiser with one soundfont and at most
// one file player, rendered on demand (the sound system calls render from its
// audio callback; tests and fuzzing call it directly, without a device).
//
// The player takes its time from the rendered samples, so a piece advances
// exactly as fast as it is rendered. Calls that change the player must not run
// while another thread renders: the sound system holds the audio device lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace zaudio {

class MidiSynth {
 public:
  MidiSynth() = default;
  ~MidiSynth() { shutdown(); }
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // The soundfont to use: `configured` when not empty, else the environment
  // variable ZAB_SOUNDFONT, else the first of the usual Debian locations that
  // exists. Empty when none does.
  static std::string findSoundFont(const std::string& configured);

  // Creates the synthesiser at `rate` and loads the soundfont. False (and no
  // synthesiser) when the soundfont is missing or unreadable.
  bool init(int rate, const std::string& soundFont);
  void shutdown();
  bool ready() const { return synth_ != nullptr; }
  const std::string& soundFont() const { return soundFont_; }

  // Replaces the player by a new one holding a copy of the MIDI file image.
  bool load(const uint8_t* data, size_t size);
  // Starts the loaded player from the beginning.
  bool start();
  // Stops the player and silences every channel at once.
  void stop();
  // Deletes the player.
  void unload();
  bool hasPlayer() const { return player_ != nullptr; }
  // The player is playing: it has neither passed its last event nor been stopped.
  bool playing() const;

  // Writes `frames` interleaved stereo frames in -1..1.
  void render(float* stereo, int frames);
  // Adds `frames` frames, scaled, into an interleaved stereo mix. Renders only
  // while a player exists or voices still sound.
  void addTo(float* stereo, int frames, float scale);

  static constexpr int kBlock = 1024;

 private:
  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  _fluid_player_t* player_ = nullptr;
  std::vector<float> scratch_;
  std::string soundFont_;
};

}  // namespace zaudio
