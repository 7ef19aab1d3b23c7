// The overlays (process type 34): drawn on the back page after the level view
// and the panel, in screen pixels. The blinking "Replay" while a replay plays,
// the hint text while hints are on, the pointer and the direction-filter arrows.
#pragma once

#include "common/rect.h"
#include "game/core/baseproc.h"

enum : int {
  SPRITE_POINTER = 76,
  SPRITE_POINTER_HOVER = 77,  // a pibbet under it can take the selected skill
  SPRITE_DIRECTION = 78,      // points right; mirrored for left-only
};

namespace overlay {
constexpr Rect kReplayText{5, 5, 640, 32};
constexpr Rect kHintText{5, 5, 640, 400};
// "Replay" shows for the first kReplayShown ticks of every kReplayCycle.
constexpr int kReplayCycle = 60, kReplayShown = 45;
}  // namespace overlay

class DrawCursorProcCl : public BaseProcCl {
 public:
  DrawCursorProcCl() : BaseProcCl(1) {}
  int type() const override { return PROC_DRAWCURSOR; }
  int run(BaseProcCl* parent) override;
};
