/*
 * Turns a failed check into a fatal stop: the flag is set first, then the error file is written
 * and a box shown, and last a quit with code 1 is requested.
 */
#include "game/app/crash.h"

#include <cstdio>
#include <string>

#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/app/ui.h"

namespace {
bool gCrashed = false;
}

GameGlobals G;

GameUi& gameUi() {
  static HeadlessUi fallback;
  return G.ui ? *G.ui : fallback;
}

void HeadlessUi::messageBox(const std::string& text, const std::string& caption, MsgIcon, bool) {
  if (!quiet) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool crashed() { return gCrashed; }
void resetCrashState() { gCrashed = false; }

bool crashCheck(std::string_view message, intptr_t value, intptr_t reference, int mode) {
  // Mode 1 fails on equality, mode 0 on difference, other modes never. A null object passed as
  // value 0 with reference 0 and mode 1 fails.
  bool fail = (mode == 1 && value == reference) || (mode == 0 && value != reference);
  if (!fail) return false;
  gCrashed = true;
  std::string msg(message);
  std::string log = G.sys ? G.sys->programFolder + "zabrun2-error.txt" : "zabrun2-error.txt";
  if (std::FILE* f = std::fopen(log.c_str(), "w")) {
    std::fprintf(f, "Main Game Crash Info:\n%s\n\n", msg.c_str());
    std::fclose(f);
  }
  gameUi().messageBox(msg, "Crash Message", MsgIcon::None, false);
  gameUi().postQuit(1);
  return true;
}
