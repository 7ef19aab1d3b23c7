// The title screen: the default style's title picture with ten pibbets falling
// across it and the title music. A click, Enter or Space asks for a level in
// the choose-level dialog, or closes the screen once a level is waiting.
#pragma once

#include <array>

#include "game/core/baseproc.h"
#include "game/data/sprites.h"

class TitleProcCl : public BaseProcCl {
 public:
  struct AnimPibbetSt {
    int active = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    int frame = 0;
    int marker = 0;
    int ticks = 0;
    int x = 0, y = 0;
    int dx = 0, dy = 0;
  };

  explicit TitleProcCl(int activeFlag = 1);
  ~TitleProcCl() override;

  int type() const override { return PROC_TITLE; }
  int run(BaseProcCl* parent) override;
  int mouse(int event) override;
  int key(int code) override;

  // Starts an inactive pibbet: a new column, a fall speed and one of the two
  // animations. Scattered starts spread the pibbets over the screen height.
  static void startPibbet(AnimPibbetSt& a, bool scattered);
  // One frame of a pibbet; an inactive one is started.
  static void advancePibbet(AnimPibbetSt& a);

  int phase = 0;
  SpriteSetCl background;
  SpriteSetCl fallers;
  std::array<AnimPibbetSt, 10> anims{};

 private:
  int start();
};
