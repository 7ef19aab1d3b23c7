// The global tick counter and the play state of the level in progress.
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

class PlayingCl {
 public:
  // Creates the 320 x 200 view page ("Out of Pages for Buffer" when none is free).
  PlayingCl();
  ~PlayingCl();
  PlayingCl(const PlayingCl&) = delete;
  PlayingCl& operator=(const PlayingCl&) = delete;

  // Drops the play state of the last level (after a failed level load).
  void clear() {}

  int viewPage = -1;
};
