// Panel redraw bits and the status text.
#pragma once

#include <string>

class UpdateCl {
 public:
  void reset() {
    dirty = 0;
    statusText.clear();
    blinkTimer = 0;
    blinkPhase = 0;
  }
  int dirty = 0;
  std::string statusText;
  int blinkTimer = 0;
  int blinkPhase = 0;
};
