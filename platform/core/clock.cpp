#include "platform/core/clock.h"

#include <chrono>
#include <thread>

uint64_t monotonicMs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  // Offset by one second so that 0 never stands for "now" at start.
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1000;
}

void sleepMs(int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
