// Sound effects: the sound system (audio device, effect slots, synthesiser),
// one effect of a style, and the operations that play an effect by number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/rect.h"
#include "game/media/mixer.h"

namespace zaudio {
class AudioDevice;
class MidiSynth;
}  // namespace zaudio

struct GameVars;

// Effect slots the game asks for: room for the 41 effects of the default style
// and the 41 of a level style at once.
constexpr int kGameEffectSlots = 82;

// Largest sound record the loaders accept, compressed or inflated.
constexpr uint32_t kMaxEffectBytes = 64u << 20;

class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Opens the audio device (falling back to a silent one) and makes
  // slotCount slots, limited to 10..1000. False when no device opens.
  bool init(int slotCount);
  // The same on the silent device only, never touching the sound card: for
  // tools and tests that load styles but play nothing aloud.
  bool initSilent(int slotCount);
  void shutdown();

  // Decodes WAVE data into the lowest free slot; the slot or -1.
  int loadEffect(const uint8_t* waveData, size_t size);
  void releaseEffect(int slot);
  // 0 = the play failed, 1 = played or nothing to do, 2 = the buffer was lost.
  int playEffect(int slot, int volume, int pan);

  // Music (music.cpp).
  bool openMusic(const std::string& fileName);
  void playMusic();
  void stopMusic();
  // 0 not open, 1 open and not playing, 2 playing, 3 ended or stopped by itself.
  int musicStatus();
  void closeMusic();

  // Soundfont for the synthesiser; empty = ZAB_SOUNDFONT or the usual places.
  std::string soundFont;
  // Creates the synthesiser with its soundfont when music is first needed;
  // tried once per init. False when there is none (music stays silent).
  bool prepareSynth();
  bool hasSynth() const;
  int deviceRate() const;
  // The device runs on the silent fallback driver.
  bool silentDevice() const;

  // Renders as the device callback does, under the device lock: effects and
  // music mixed into 16-bit stereo frames (tests, tools).
  void mixInto(int16_t* stereo, int frames);

  // Drops the buffers of a slot as a device may do; the next play of the slot
  // reports 2. For tests of the reload path.
  void injectLostBuffer(int slot);
  // Voice state of a slot copy, read under the device lock.
  bool copyPlaying(int slot, int copy);
  bool copyGains(int slot, int copy, float& left, float& right);

  int enabled = 0;
  int ready = 0;
  int slotCount = 0;
  int musicOpen = 0;
  int musicPlaying = 0;

 private:
  static void mixCallback(void* self, int16_t* out, int frames);
  bool start(int slotCount, bool silentOnly);

  std::unique_ptr<zaudio::AudioDevice> device_;
  std::unique_ptr<zaudio::MidiSynth> synth_;
  bool synthTried_ = false;
  Mixer mixer_;
  std::vector<float> mix_;
  std::vector<uint8_t> musicData_;
};

class EffectCl {
 public:
  EffectCl() = default;
  ~EffectCl() { release(); }
  EffectCl(const EffectCl&) = delete;
  EffectCl& operator=(const EffectCl&) = delete;

  // Remembers the style file and the record's position, then loads the record.
  bool load(InStream& in, const std::string& fileName);
  // Reads a sound record at the stream position into a slot of G.sound.
  bool loadRecord(InStream& in);
  void release();
  // Plays through G.sound; a lost buffer is rebuilt from the style file and
  // the effect played again in the same call.
  void play(int volume, int pan);
  // Rebuilds the effect from its record in the style file.
  bool reload();

  int loaded = 0;
  int slot = -1;
  std::string fileName;
  uint64_t fileOffset = 0;
};

// Effect table of a level: 41 pointers, null where the styles have no effect.
using EffectTable = std::array<EffectCl*, 41>;

// Volume and pan of a sound made at `object` while the 320 x 200 view's top
// left corner is at `view`; play is false when it is too far to be heard.
struct EffectPlacement {
  bool play = false;
  int volume = 0;
  int pan = 0;
};
EffectPlacement placeEffect(Point view, Point object);

// Play effect `number` of the table, honouring the "Sound On" and "Fade
// Effects" settings. Out-of-range numbers and missing effects do nothing.
void playSound(const EffectTable& table, int number, int volume, int pan, const GameVars& settings);
void playSoundAt(const EffectTable& table, int number, Point object, Point view,
                 const GameVars& settings);
