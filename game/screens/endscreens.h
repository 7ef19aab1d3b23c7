// The result screens after a level: won (type 7) and lost (type 8). Both show
// the level, the pibbets saved and needed and a rhyme; going on requests the
// next level (won) or the same level again (lost) through the pending level
// request, leaving goes back to the title.
#pragma once

#include <string>

#include "game/screens/picturescreen.h"

struct RhymeSt {
  std::string line1, line2;
};

// Picks the rhyme for a result. It always draws one random number first and,
// for some lost results, a second one.
RhymeSt chooseRhyme(bool won, int saved, int needed, bool timeRanOut);

class ResultScreenProcCl : public PictureScreenProcCl {
 protected:
  // Composes picture `image` with the result texts; won screens load their
  // animation sheet too.
  ResultScreenProcCl(bool won, int image);
};

class GoodEndProcCl : public ResultScreenProcCl {
 public:
  GoodEndProcCl();
  int type() const override { return PROC_GOOD_END; }
  int run(BaseProcCl* parent) override;

  int thrownPos[2] = {-1, -1};  // 1/16 pixel
  int thrownVel[2] = {0, 0};    // 1/16 pixel per step
  int thrownTicks = -1;
  int thrownFrame = 0;
  int walkerPos[2] = {-1, -1};
  int walkerVel[2] = {0, 0};
  int walkerTicks = -1;

 private:
  void animate();
};

class BadEndProcCl : public ResultScreenProcCl {
 public:
  BadEndProcCl();
  int type() const override { return PROC_BAD_END; }
  int run(BaseProcCl* parent) override;
};
