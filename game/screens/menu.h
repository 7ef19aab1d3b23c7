// The window menu on top of the frozen game: while it exists nothing after it
// in the root runs, no key reaches the game, and Escape or a left click into
// the picture closes it.
#pragma once

#include "game/core/baseproc.h"

class MenuProcCl : public BaseProcCl {
 public:
  explicit MenuProcCl(int activeFlag = 1);
  ~MenuProcCl() override;

  int type() const override { return PROC_MENU; }
  int run(BaseProcCl* parent) override;
  int mouse(int event) override;
  int key(int code) override;
};

// The menu the root opens on an unconsumed Escape.
BaseProcCl* newMenuProcess();
