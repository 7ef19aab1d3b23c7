// SIGTERM and SIGINT end the program through the event loop, so the normal
// shutdown runs (files are written, temporary files removed), as when the
// user leaves through the menu.
#pragma once

#include <functional>

// Installs the handlers once; `quit` runs on the GUI thread for each signal.
void quitOnTerminationSignals(std::function<void()> quit);
