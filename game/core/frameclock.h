// The pace of the game's frames. The frame divisor (read from the settings
// once, at start-up, and again when the Options dialog changes it) gives 60 /
// divisor frames a second; the game driver runs that many ticks fewer per
// frame, and the panel blinks at the same speed. Presenting a frame starts a
// wait that lasts until the frame's deadline; the program's step runner sleeps
// until then.
#pragma once

#include <cstdint>
#include <functional>

class FrameClock {
 public:
  // The monotonic millisecond clock, divisor 2 (30 frames a second).
  FrameClock();

  // 1 (60 frames a second) or 2 (30); any other value counts as 2. Sets the
  // frame rate and restarts the period.
  void setDivisor(int divisor);
  int divisor() const { return divisor_; }
  // Any rate (tests, tools); the divisor stays. 0, below 0 or above 1000: no
  // pacing at all.
  void setFrameRate(int fps);
  int framePeriod() const { return static_cast<int>(period_); }
  int framesPerSecond() const { return fps_; }

  // A frame was presented: it waits for its deadline (period 0: no wait).
  void framePresented() { waitPending_ = period_ > 0; }
  bool waitPending() const { return waitPending_; }
  uint64_t deadline() const { return deadline_; }
  // The wait has ended at `now`: the next frame is due one period later.
  void endWait(uint64_t now);
  // The game became active (the next frame is due one period from now) or
  // inactive (no frame waits).
  void setActive(bool active);

  // Monotonic milliseconds; replaceable in tests.
  void setSource(std::function<uint64_t()> source) { source_ = std::move(source); }
  uint64_t now() const { return source_(); }

 private:
  std::function<uint64_t()> source_;
  int divisor_ = 2;
  int fps_ = 0;
  uint64_t period_ = 0;
  uint64_t deadline_ = 0;
  bool waitPending_ = false;
};

// The frame divisor in use: the clock's (G.clock), 2 without one.
int frameDivisor();
