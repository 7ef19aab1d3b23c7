// The monotonic millisecond clock (64-bit; it never wraps in practice).
#pragma once

#include <cstdint>

uint64_t monotonicMs();
// Sleeps the calling thread for the given milliseconds (nothing when <= 0).
void sleepMs(int64_t ms);
