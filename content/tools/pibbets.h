// The pibbet: a small round sprout creature, drawn from poses. Frames face
// right with gravity down; the feet pixel is the hotspot.
#pragma once

#include <vector>

#include "grids.h"
#include "image.h"

struct PibbetFrame {
  Image img;
  int hotX, hotY;
};

// All 222 frames in the game's order.
std::vector<PibbetFrame> drawPibbets(const Palette& pal);

// Single poses at level-pixel scale for the screens (white shows through).
enum class Showcase { Wave, Fall, FallFast, Float, Walk, Thrown, Cheer, Build, Dig, Block, Climb, Think };
Image drawShowcase(const Palette& pal, Showcase what, int frame);
