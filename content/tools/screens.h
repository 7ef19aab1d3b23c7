// Full-screen pictures (Images 1-4) and the animated sheets (Images 6-8).
#pragma once

#include "pibbets.h"
#include "sheet.h"
#include "standards.h"

Image drawTitle(const StandardArt& art);
Image drawIntro(const StandardArt& art);
Image drawWon(const StandardArt& art);
Image drawLost(const StandardArt& art);

struct AnimSheet {
  Image sheet;
  std::vector<SpriteRect> rects;
};
AnimSheet drawTitleFallers(const Palette& pal);  // 6 sprites
AnimSheet drawIntroAnim(const Palette& pal);     // 9 sprites
AnimSheet drawWonAnim(const Palette& pal);       // 11 sprites
