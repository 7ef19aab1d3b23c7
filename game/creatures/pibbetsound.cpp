/*
 * Reports each sound to the watcher, if one is set, then plays it as a level effect.
 */
#include "game/creatures/pibbetsound.h"

#include <utility>

#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"

namespace {
// A local static exists from its first use, whatever the start-up order.
SoundWatcher& watcher() {
  static SoundWatcher w;
  return w;
}
}  // namespace

void setSoundWatcher(SoundWatcher w) { watcher() = std::move(w); }

void pibbetSound(int effect, const PibbetProcCl& pibbet) {
  if (watcher()) watcher()(effect, &pibbet);
  playLevelEffectAt(effect, {pibbet.x, pibbet.y});
}

void levelSound(int effect, int volume, int pan) {
  if (watcher()) watcher()(effect, nullptr);
  playLevelEffect(effect, volume, pan);
}
