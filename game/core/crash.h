// The fatal-condition check: the crash log in the program folder, and through
// the window services (ui.h) a "Crash Message" box and a quit request with
// exit code 1. It returns to its caller, which carries on.
#pragma once

#include <cstdint>
#include <string_view>

// Mode 1 fails when value == reference, mode 0 when value != reference; any
// other mode never fails. Returns true when the check failed.
bool crashCheck(std::string_view message, intptr_t value, intptr_t reference, int mode);

template <typename T>
bool crashCheck(std::string_view message, T* value, intptr_t reference, int mode) {
  return crashCheck(message, reinterpret_cast<intptr_t>(value), reference, mode);
}

// Set once a check has failed (also without a user interface).
bool crashed();
void resetCrashState();
