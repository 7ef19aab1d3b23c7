// Sounds made by pibbets and their behaviours, played through the level's
// effect table.
#pragma once

#include <functional>

class PibbetProcCl;

// Effect `effect` (0..40) at the pibbet: volume and pan from its distance to
// the view.
void pibbetSound(int effect, const PibbetProcCl& pibbet);
// Effect `effect` at a given volume and pan.
void levelSound(int effect, int volume, int pan);

// Sees every sound before it plays (pibbet null for levelSound); tests.
using SoundWatcher = std::function<void(int effect, const PibbetProcCl* pibbet)>;
void setSoundWatcher(SoundWatcher watcher);
