// Showing the finished frame: the back page goes to the window, and the frame
// clock starts the wait for the next frame.
#pragma once

#include "game/core/baseproc.h"

// Presents the back page (with the vertical-blank setting) and starts the
// frame wait; false when nothing was shown.
bool presentFrame();

// Shows the finished frame; always the last child of the root.
class PageFlipProcCl : public BaseProcCl {
 public:
  PageFlipProcCl() : BaseProcCl(1) {}
  int type() const override { return PROC_PAGEFLIP; }
  int run(BaseProcCl* parent) override;
};
