// The global tick counter: ticks since the level started and the phases of
// the four-, six- and eight-tick animation cycles.
#pragma once

class CounterCl {
 public:
  void reset() { tick = phase4 = phase6 = phase8 = 0; }
  void advance() {
    ++tick;
    phase4 = (phase4 + 1) % 4;
    phase6 = (phase6 + 1) % 6;
    phase8 = (phase8 + 1) % 8;
  }
  int tick = 0;
  int phase4 = 0;
  int phase6 = 0;
  int phase8 = 0;
};
