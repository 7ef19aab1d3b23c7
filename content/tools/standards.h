// The 96 standard sprites of the game screen and their hotspots.
#pragma once

#include <vector>

#include "grids.h"
#include "image.h"

struct StandardSprite {
  Image img;
  int hotX = 0, hotY = 0;
};

struct StandardArt {
  const Palette& pal;
  const GridFile& font;
  const GridFile& small;
  const std::vector<Image>& pibbetFrames;  // for the panel's button icons
};

std::vector<StandardSprite> drawStandards(const StandardArt& art);

// A font glyph (0..42) as the game draws it, for pictures that show text.
Image fontGlyph(const StandardArt& art, int glyph);
// Text in the font at scale 1, for the screens' own lettering.
Image renderText(const StandardArt& art, const std::string& text);
