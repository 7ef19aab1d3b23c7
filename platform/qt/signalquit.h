// SIGTERM and SIGINT end the program through the event loop, so the normal
// shutdown runs (the settings file is written, temporary files removed), as
// when the player leaves through the menu.
#pragma once

#include <functional>

// Installs the handlers once; `quit` runs on the GUI thread for each signal.
void quitOnTerminationSignals(std::function<void()> quit);
