/*
 * Paces frames by a deadline one period ahead; changing the rate, ending a wait or becoming active
 * moves it to the current time plus that period.
 */
#include "game/core/frameclock.h"

#include "game/core/world.h"
#include "platform/core/clock.h"

FrameClock::FrameClock() : source_(monotonicMs) { setFrameRate(60 / divisor_); }

void FrameClock::setDivisor(int divisor) {
  divisor_ = divisor == 1 ? 1 : 2;
  setFrameRate(60 / divisor_);
}

void FrameClock::setFrameRate(int fps) {
  fps_ = fps;
  // Integer division rounds down: 60 gives 16 ms, 30 gives 33 ms.
  period_ = (fps <= 0 || fps > 1000) ? 0 : static_cast<uint64_t>(1000 / fps);
  deadline_ = now() + period_;
}

void FrameClock::endWait(uint64_t now) {
  waitPending_ = false;
  deadline_ = now + period_;
}

void FrameClock::setActive(bool active) {
  if (active)
    deadline_ = now() + period_;
  else
    waitPending_ = false;
}

int frameDivisor() { return G.clock ? G.clock->divisor() : 2; }
