#include "game/core/crash.h"

#include <string>

#include "common/atomicfile.h"
#include "game/core/gamevars.h"
#include "game/core/ui.h"
#include "game/core/world.h"

namespace {
bool gCrashed = false;
}

bool crashed() { return gCrashed; }
void resetCrashState() { gCrashed = false; }

bool crashCheck(std::string_view message, intptr_t value, intptr_t reference, int mode) {
  bool fail = (mode == 1 && value == reference) || (mode == 0 && value != reference);
  if (!fail) return false;
  gCrashed = true;
  std::string msg(message);
  // Written like every other file: its name in the program folder is
  // replaced, a link there is never followed.
  const std::string log = G.sys ? G.sys->programFolder + "zabrun2-error.txt" : "zabrun2-error.txt";
  const std::string text = "Main Game Crash Info:\n" + msg + "\n\n";
  writeFileAtomic(log, text.data(), text.size());
  gameUi().messageBox(msg, "Crash Message", MsgIcon::None, false);
  gameUi().postQuit(1);
  return true;
}
