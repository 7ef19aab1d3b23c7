/*
 * Carries sound effects from packed records to the audio device and mixes the music in.
 * SoundSystem owns the device, the mixer and the synthesiser; EffectCl holds a slot number
 * together with the file position needed to rebuild its sound. The play functions at the end
 * choose an effect by number and, with fading on, can work out volume and pan from its place
 * relative to the view. The device callback uses the mixer and synthesiser too, so game calls
 * change them under the device lock. An effect can be loaded only after start has succeeded.
 */
#include "game/media/sound.h"

#include <algorithm>

#include "format/packedfile.h"
#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "platform/audio/audiodevice.h"
#include "platform/audio/midisynth.h"

namespace {

constexpr int kMixBlock = zaudio::MidiSynth::kBlock;
// Synthesiser output (-1..1) in the mixer's 16-bit units.
constexpr float kSynthScale = 32767.0f;

}  // namespace

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() { shutdown(); }

void SoundSystem::mixCallback(void* self, int16_t* out, int frames) {
  auto* s = static_cast<SoundSystem*>(self);
  while (frames > 0) {
    // mix_ holds one block, so a longer request is served in pieces: two and a half blocks take
    // three rounds, the last one half full.
    int n = std::min(frames, kMixBlock);
    float* mix = s->mix_.data();
    // The mixer adds to the buffer, so the previous block must be cleared.
    std::fill(mix, mix + 2 * n, 0.0f);
    s->mixer_.render(mix, n);
    if (s->synth_) s->synth_->addTo(mix, n, kSynthScale);
    mixToS16(mix, out, static_cast<size_t>(2 * n));
    out += 2 * n;
    frames -= n;
  }
}

bool SoundSystem::init(int slots) { return start(slots, false); }

bool SoundSystem::initSilent(int slots) { return start(slots, true); }

bool SoundSystem::start(int slots, bool silentOnly) {
  // Makes a repeated init start from nothing. Slots handed out earlier are no longer valid.
  shutdown();
  slots = std::clamp(slots, 10, 1000);
  // Sized before the device opens, because the callback writes here.
  mix_.assign(static_cast<size_t>(kMixBlock) * 2, 0.0f);
  auto device = std::make_unique<zaudio::AudioDevice>();
  // The callback reads the mixer and the synthesiser; both are set up under
  // the lock, before anything can play.
  if (!device->open(&SoundSystem::mixCallback, this, 48000, silentOnly)) return false;
  device_ = std::move(device);
  {
    zaudio::AudioLock lock(device_.get());
    // Uses the rate the device reports, which the voice steps depend on, not the 48000 asked for.
    mixer_.configure(slots, device_->rate());
  }
  synthTried_ = false;
  enabled = 1;
  slotCount = slots;
  ready = 1;
  return true;
}

void SoundSystem::shutdown() {
  // Music is closed while the synthesiser still exists. The device goes last, after the lock on it
  // has been released.
  closeMusic();
  ready = 0;
  enabled = 0;
  {
    zaudio::AudioLock lock(device_.get());
    mixer_.clear();
    synth_.reset();
  }
  slotCount = 0;
  device_.reset();
}

int SoundSystem::loadEffect(const uint8_t* waveData, size_t size) {
  if (!device_ || !waveData) return -1;
  {
    zaudio::AudioLock lock(device_.get());
    // A full table is noticed before the costly decoding. The lock is free while decoding runs, so
    // mixer_.load looks for a slot again.
    if (mixer_.freeSlot() < 0) return -1;
  }
  auto sound = std::make_shared<PcmSound>();
  if (parseWave(waveData, size, *sound) != WaveError::None) return -1;
  zaudio::AudioLock lock(device_.get());
  return mixer_.load(std::move(sound));
}

void SoundSystem::releaseEffect(int slot) {
  if (!ready || slot < 0 || slot >= slotCount) return;
  zaudio::AudioLock lock(device_.get());
  mixer_.release(slot);
}

int SoundSystem::playEffect(int slot, int volume, int pan) {
  // Answers 1, not 2, so that EffectCl::play does not take disabled sound for a lost buffer and
  // reload.
  if (!enabled || !ready || slot < 0 || slot >= slotCount) return 1;
  zaudio::AudioLock lock(device_.get());
  return mixer_.play(slot, volume, pan);
}

void SoundSystem::mixInto(int16_t* stereo, int frames) {
  if (mix_.empty()) return;
  zaudio::AudioLock lock(device_.get());
  mixCallback(this, stereo, frames);
}

bool SoundSystem::prepareSynth() {
  if (synth_ || synthTried_ || !device_) return synth_ != nullptr;
  // Set before the attempt, so a missing soundfont is not searched for at every call; start clears
  // it.
  synthTried_ = true;
  // Loading the soundfont takes a while: it happens outside the lock, and
  // only the finished synthesiser is handed to the callback.
  auto synth = std::make_unique<zaudio::MidiSynth>();
  if (!synth->init(device_->rate(), zaudio::MidiSynth::findSoundFont(soundFont))) return false;
  zaudio::AudioLock lock(device_.get());
  synth_ = std::move(synth);
  return true;
}

bool SoundSystem::hasSynth() const { return synth_ != nullptr; }
int SoundSystem::deviceRate() const { return device_ ? device_->rate() : 0; }
bool SoundSystem::silentDevice() const { return device_ && device_->fallback(); }

void SoundSystem::injectLostBuffer(int slot) {
  zaudio::AudioLock lock(device_.get());
  mixer_.markLost(slot);
}

bool SoundSystem::copyPlaying(int slot, int copy) {
  zaudio::AudioLock lock(device_.get());
  return mixer_.playing(slot, copy);
}

bool SoundSystem::copyGains(int slot, int copy, float& left, float& right) {
  zaudio::AudioLock lock(device_.get());
  return mixer_.gains(slot, copy, left, right);
}

// ---- EffectCl ---------------------------------------------------------------

bool EffectCl::load(InStream& in, const std::string& name) {
  release();
  fileName = name;
  // Taken before the record is read, since reading moves the stream and reload must seek back to
  // the start of the record.
  fileOffset = in.tell();
  if (loadRecord(in)) return true;
  release();
  return false;
}

bool EffectCl::loadRecord(InStream& in) {
  // A slot held from an earlier load is given back first, so none leaks.
  release();
  std::vector<uint8_t> wave;
  if (!readPackedRecord(in, wave, kMaxEffectBytes) || wave.empty() || !G.sound) return false;
  int s = G.sound->loadEffect(wave.data(), wave.size());
  if (s < 0) return false;
  // Both fields change only on success, so a failed load leaves the effect empty and play ignores
  // it.
  slot = s;
  loaded = 1;
  return true;
}

void EffectCl::release() {
  loaded = 0;
  if (slot != -1) {
    if (G.sound) G.sound->releaseEffect(slot);
    // Forgetting the slot makes repeated calls harmless; otherwise a second release could free a
    // slot that another effect has since taken.
    slot = -1;
  }
}

void EffectCl::play(int volume, int pan) {
  if (!loaded || slot == -1 || !G.sound) return;
  // Tries again just once. The slot is read anew for the second call, as reload may have been
  // given a different one.
  if (G.sound->playEffect(slot, volume, pan) == 2 && reload()) G.sound->playEffect(slot, volume, pan);
}

bool EffectCl::reload() {
  if (!loaded) return false;
  // Gives the lost slot back first. If rebuilding then fails, loaded stays 0 and later plays do
  // nothing.
  release();
  FileInStream in;
  if (!in.open(fileName)) return false;
  bool ok = in.seek(fileOffset) && loadRecord(in);
  in.close();
  return ok;
}

// ---- Playing by number ------------------------------------------------------

EffectPlacement placeEffect(Point view, Point object) {
  // 64-bit arithmetic: positions come from level data.
  const int64_t vx = view.x, vy = view.y, ox = object.x, oy = object.y;
  EffectPlacement p;
  // The view is 320 wide, so this is its middle. Pan is all or nothing: with view.x = 0, an object
  // at x = 320 stays centred and one at 321 gets pan 100.
  const int64_t centre = vx + 160;
  if (ox - centre > 160)
    p.pan = 100;
  else if (centre - ox > 160)
    p.pan = -100;
  // Distance outside the view, horizontal and vertical parts added; inside it is 0. With the view
  // at (0, 0), an object at (368, 248) gives 48 + 48 = 96.
  int64_t d = 0;
  if (ox < vx)
    d += vx - ox;
  else if (ox > vx + 320)
    d += ox - vx - 320;
  if (oy < vy)
    d += vy - oy;
  else if (oy > vy + 200)
    d += oy - vy - 200;
  // One volume step is lost per 24 units: distance 96 gives 96, 2376 still gives 1, and 2400 gives
  // 0, which is not played.
  int64_t volume = 100 - d / 24;
  if (volume < 1) return p;
  p.play = true;
  p.volume = static_cast<int>(std::min<int64_t>(volume, 100));
  return p;
}

namespace {

EffectCl* effectFor(const EffectTable& table, int number, const SystemVars& settings) {
  // Unlike music numbers, effect numbers start at 0, so all 41 entries can be reached.
  if (number < 0 || number > 40 || !settings.soundOn) return nullptr;
  return table[static_cast<size_t>(number)];
}

}  // namespace

void playSound(const EffectTable& table, int number, int volume, int pan, const SystemVars& settings) {
  EffectCl* e = effectFor(table, number, settings);
  if (!e) return;
  if (settings.fadeEffects)
    e->play(volume, pan);
  else
    e->play(100, 0);
}

void playSoundAt(const EffectTable& table, int number, Point object, Point view,
                 const SystemVars& settings) {
  EffectCl* e = effectFor(table, number, settings);
  if (!e) return;
  // With fading off distance is ignored, so even a far object is heard at full volume in the
  // centre.
  if (!settings.fadeEffects) {
    e->play(100, 0);
    return;
  }
  EffectPlacement p = placeEffect(view, object);
  if (p.play) e->play(p.volume, p.pan);
}
