// Every test program runs headless: Qt's offscreen platform, SDL's dummy audio
// driver and message boxes that print instead of waiting. Set before main so
// that plain runs of a test program behave like runs under CTest.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZABRUN2_NONINTERACTIVE", "1", 0);
    setenv("ZABEDIT2_NONINTERACTIVE", "1", 0);
  }
} headlessEnvironment;
}  // namespace
