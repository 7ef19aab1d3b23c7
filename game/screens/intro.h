// The level intro screen: the level's picture with its map, names, numbers
// and introduction, and a small idle animation. Going on starts the game
// driver; leaving goes back to the title.
#pragma once

#include "game/screens/picturescreen.h"

class IntroProcCl : public PictureScreenProcCl {
 public:
  explicit IntroProcCl(int activeFlag = 1);

  int type() const override { return PROC_INTRO; }
  int run(BaseProcCl* parent) override;

  // Where the level map is shown for a map of w x h: the source rectangle of
  // the map page and its destination on the screen.
  static void mapPlacement(int w, int h, Rect& source, Rect& dest);

  int blinkTicks = 0;
  int extraFrame = 0;
  int idleTicks = 0;

 private:
  void compose();
  void animate();
};
