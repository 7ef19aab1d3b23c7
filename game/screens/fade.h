// The screen transition: the back page shrunk into a small rectangle of a work
// page, darkened, and stretched back, so the picture turns blocky and dark.
// The rectangle grows every frame while opening and shrinks while closing.
#pragma once

#include "game/core/baseproc.h"

class FadeProcCl : public BaseProcCl {
 public:
  // opening 1 brings the picture in, 0 takes it out. status, when not null,
  // receives the phase: 1 or 3 now, 2 or 4 when the transition is done.
  FadeProcCl(int opening, int* status);
  ~FadeProcCl() override;

  int type() const override { return opening ? PROC_FADE_OPENING : PROC_FADE_CLOSING; }
  // One frame of the transition; PROC_REMOVE when it is finished.
  int run(BaseProcCl* parent) override;

  // The step size for the current size and settings, before frameDivisor.
  static int baseStep(int size, bool faster);

  int opening;
  int size;
  int* status;
  int workPage = -1;
};
