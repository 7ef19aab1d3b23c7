/*
 * Turns a signal into a call from the event loop: the handler writes a byte to one end of a socket
 * pair, and a notifier on the other end calls quit.
 */
#include "platform/qt/signalquit.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>

namespace {

int gPipe[2] = {-1, -1};
std::function<void()>* gQuit = nullptr;

void onSignal(int) {
  // Only async-signal-safe work here: one byte wakes the event loop.
  const char c = 1;
  if (gPipe[0] >= 0) {
    [[maybe_unused]] ssize_t n = ::write(gPipe[0], &c, 1);
  }
}

}  // namespace

void quitOnTerminationSignals(std::function<void()> quit) {
  // A later call only swaps the callback.
  if (gQuit) {
    *gQuit = std::move(quit);
    return;
  }
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0) return;
  gQuit = new std::function<void()>(std::move(quit));
  auto* notifier = new QSocketNotifier(gPipe[1], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char buf[16];
    // The socket is non-blocking, so this ends once drained; signals that pile up before it share
    // one call.
    while (::read(gPipe[1], buf, sizeof buf) > 0) {
    }
    if (gQuit && *gQuit) (*gQuit)();
  });
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}
