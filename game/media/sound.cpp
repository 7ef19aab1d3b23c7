#include "game/media/sound.h"

// Minimal form until the mixer lands: no device, every effect silent.
bool SoundSystem::init(void*, int slots) {
  slotCount = slots < 10 ? 10 : (slots > 1000 ? 1000 : slots);
  enabled = ready = 1;
  return true;
}
void SoundSystem::shutdown() { enabled = ready = 0; slotCount = 0; }
bool EffectCl::load(InStream&, const std::string&) { return false; }
bool EffectCl::loadRecord(InStream&) { return false; }
void EffectCl::release() { loaded = 0; slot = -1; }
void EffectCl::play(int, int) {}
