// The game's own random numbers: a linear congruential generator with a 15-bit
// output (0..32767). Seeded runs repeat exactly.
#pragma once

#include <cstdint>

class Rng15 {
 public:
  void seed(uint32_t s) { state_ = s; }
  uint32_t state() const { return state_; }
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_ = 1;
};

// The program-wide generator that game code draws from.
Rng15& gameRng();
inline int gameRandom() { return gameRng().next(); }
