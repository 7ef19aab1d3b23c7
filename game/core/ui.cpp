/*
 * Hands out G.ui or one shared headless fallback, whose quit flags therefore persist between
 * calls.
 */
#include "game/core/ui.h"

#include <cstdio>

#include "game/core/world.h"

GameUi& gameUi() {
  static HeadlessUi fallback;
  return G.ui ? *G.ui : fallback;
}

void HeadlessUi::messageBox(const std::string& text, const std::string& caption, MsgIcon, bool) {
  if (!quiet) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
