// The editor's music test: one background-music piece of the loaded styles,
// extracted into "Miditemp.mid" in the program folder and played once through
// the same synthesiser and soundfont as the game's music. Stopping ends the
// piece and deletes the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct EditorEnv;

namespace zaudio {
class AudioDevice;
class MidiSynth;
}  // namespace zaudio

// What plays a MIDI file: open it, play it from the start, stop, close.
class MusicTestOutput {
 public:
  virtual ~MusicTestOutput() = default;
  // Reads and checks the standard MIDI file; false when it cannot be played.
  virtual bool open(const std::string& midiFile) = 0;
  virtual bool play() = 0;
  virtual void stop() = 0;
  virtual void close() = 0;
};

// Plays through the audio device (falling back to a silent one) and the
// synthesiser with the General MIDI soundfont, both made on the first open.
// Without a device the synthesiser is rendered on demand only.
class SynthMusicOutput : public MusicTestOutput {
 public:
  static constexpr int kRate = 48000;

  // soundFont empty: the synthesiser's usual search.
  explicit SynthMusicOutput(bool withDevice = true, std::string soundFont = {});
  ~SynthMusicOutput() override;
  SynthMusicOutput(const SynthMusicOutput&) = delete;
  SynthMusicOutput& operator=(const SynthMusicOutput&) = delete;

  bool open(const std::string& midiFile) override;
  bool play() override;
  void stop() override;
  void close() override;

  // The piece is sounding (started, not stopped, not past its end).
  bool playing();
  // Renders interleaved stereo frames as the device would (tests).
  void render(int16_t* stereo, int frames);
  bool hasSynth() const { return synth_ != nullptr; }

 private:
  bool prepare();
  static void mix(void* self, int16_t* stereo, int frames);

  bool withDevice_;
  std::string soundFont_;
  bool tried_ = false;
  std::unique_ptr<zaudio::AudioDevice> device_;
  std::unique_ptr<zaudio::MidiSynth> synth_;
  std::vector<uint8_t> midi_;
  bool loaded_ = false;
};

class MusicPlayer {
 public:
  // The temporary file in the program folder.
  static constexpr const char* kTempName = "Miditemp.mid";

  MusicPlayer(EditorEnv& env, MusicTestOutput& output);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Stops any test music, then plays piece `number` (1..40) of the loaded
  // styles once. True when it plays or when number is 0 (nothing asked for);
  // false for other numbers, a piece that is missing or broken, or an output
  // that cannot play it.
  bool play(int number);
  // Ends the piece, closes the output and deletes the temporary file.
  void stop();

  int playing = 0;

 private:
  std::string tempPath() const;
  EditorEnv& env_;
  MusicTestOutput& output_;
};
