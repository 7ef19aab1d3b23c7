// Panel redraw bits and the status text. Game code marks what changed; the
// panel repaints only the marked parts once per frame.
#pragma once

#include <string>

// Parts of the panel, as bits of UpdateCl::dirty.
enum : int {
  DIRTY_SKILLS = 1,       // skill counts (then also the highlights)
  DIRTY_MAP = 2,          // overview map
  DIRTY_RATE = 4,         // release-rate values
  DIRTY_HIGHLIGHTS = 8,   // selected skill and speed mode
  DIRTY_STATUS = 16,      // status text
  DIRTY_OUT = 32,         // pibbets out
  DIRTY_SAVED = 64,       // pibbets saved
  DIRTY_TIME = 128,       // time left
  DIRTY_LABELS = 256,     // "Out", "In", "Time" and ":"
  DIRTY_ALL = 511,
};

class UpdateCl {
 public:
  void reset() {
    blinkTimer = 0;
    dirty = DIRTY_ALL;
    blinkPhase = 0;
    statusText.clear();
  }
  void markDirty(int bits) { dirty |= bits; }
  void clearDirty(int bits) { dirty &= ~bits; }
  // Stores a different text and marks it; an equal text changes nothing.
  void setStatus(const std::string& text) {
    if (text == statusText) return;
    statusText = text;
    dirty |= DIRTY_STATUS;
  }
  std::string statusText;
  int dirty = 0;
  int blinkTimer = 0;
  int blinkPhase = 0;  // 0..3
};
