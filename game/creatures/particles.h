// Flying pixels thrown by explosions and the digging skills.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One particle; position and velocity in 1/32 level pixel (per tick).
struct PixelAnimSt {
  int x = 0, y = 0;
  int dx = 0, dy = 0;
  uint16_t colour = 0;
  int life = 0;
};

// A fixed array of particles with a count. A dying particle is replaced by
// the last one, so the order is not kept.
template <int N>
struct ParticleSetSt {
  static constexpr int kCapacity = N;
  std::array<PixelAnimSt, N> items{};
  int count = 0;

  bool full() const { return count >= N; }
  // Appends one particle; false when full.
  bool add(const PixelAnimSt& p) {
    if (full()) return false;
    items[static_cast<std::size_t>(count++)] = p;
    return true;
  }
};

// One tick for count particles: life -= 1, the dead replaced by the last,
// the rest move by (dx, dy) and fall with dy += g.
void moveParticles(PixelAnimSt* items, int& count, int g);
// Writes each particle inside the view into the locked view page of the play
// state; nothing when that page is not the locked one.
void drawParticles(const PixelAnimSt* items, int count);
