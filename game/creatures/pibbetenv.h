// Shared helpers of the pibbet code: the globals it works on, panel marks,
// terrain bits and map plotting.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/rect.h"
#include "game/core/world.h"
#include "game/creatures/playing.h"
#include "game/creatures/update.h"
#include "game/data/level.h"

namespace creature {

inline int tick() { return G.counter ? G.counter->tick : 0; }
inline void markPanel(int bits) {
  if (G.update) G.update->markDirty(bits);
}
// Stores a changed status text and marks it for repainting.
void setStatus(const char* text);

inline bool solid(uint8_t m) { return (m & TERRAIN_SOLID) != 0; }
inline bool metal(uint8_t m) { return (m & TERRAIN_METAL) != 0; }
// One-way terrain that a pibbet facing this way may not remove.
inline bool oneWayAgainst(uint8_t m, int facingRight) {
  return (m & (facingRight ? TERRAIN_ONEWAY_RIGHT : TERRAIN_ONEWAY_LEFT)) != 0;
}

// Plots the points into the level's map thumbnail when it can be locked.
void plotOnMap(LevelCl& level, std::initializer_list<Point> points, uint16_t colour);

}  // namespace creature
