// The common part of the intro and result screens: a picture composed once on
// a work page, copied to the back page every frame, opened and closed by a
// transition. In the shown phase a left click, Enter or Space closes the
// screen to go on; a right click or Backspace closes it to leave.
#pragma once

#include "game/core/baseproc.h"
#include "game/data/sprites.h"

class StyleCl;

class PictureScreenProcCl : public BaseProcCl {
 public:
  explicit PictureScreenProcCl(int activeFlag);
  ~PictureScreenProcCl() override;

  int mouse(int event) override;
  int key(int code) override;

  int exitRequested = 0;
  SpriteSetCl sheet;
  int page = -1;
  int phase = 0;

 protected:
  // The level's style is loaded: composing can start.
  static bool levelStyleValid();
  // Loads Images entry `number` of the level style, else of the default style,
  // into sheet, makes the work page and draws the picture stretched over it.
  // Missing pictures or no free page are fatal.
  void composePicture(int number);
  // Replaces sheet by Images entry `number` of the default style split into
  // `sprites` sprites with white transparent; no entry leaves no sheet.
  void loadAnimation(int number, int sprites);
  // Copies the composed page to the back page.
  void showPage();
  void close(bool leave);
};
