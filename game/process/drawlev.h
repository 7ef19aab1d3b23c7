// The level view (process type 10, the driver's first child): composes the
// visible part of the level on the play state's 320 x 200 view page and
// copies it, doubled, to the top 640 x 400 of the back page.
#pragma once

#include "game/core/baseproc.h"

// Sprites of the standard set the level view uses: the selection marker
// animates through four frames, one every four ticks.
enum : int { SPRITE_MARKER = 91, MARKER_FRAMES = 4, MARKER_TICKS = 4 };

// Size of the view page and of its doubled copy on the back page.
constexpr int kViewWidth = 320, kViewHeight = 200;
constexpr int kViewScale = 2;

class DrawLevProcCl : public BaseProcCl {
 public:
  DrawLevProcCl() : BaseProcCl(1) {}
  int type() const override { return PROC_DRAWLEV; }
  // Background, back objects, terrain, front objects, markers, pibbets and
  // (only while explosions show) their particles; then the doubled copy.
  int run(BaseProcCl* parent) override;
};
