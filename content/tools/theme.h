// The look of one style: its terrain materials and object colours.
#pragma once

#include <cstdint>
#include <string>

#include "image.h"

enum class Material { Meadow, Dirt, Marble, Candy, Basalt, Ice };

struct Theme {
  std::string file;    // style file name without extension
  std::string name;    // "Style:" text
  Material material;
  uint32_t seed;
  Rgb base, light, dark, top;   // terrain body, highlight, shadow, top surface
  Rgb accent, accent2;          // decorations
  Rgb frame, frameLight, frameDark;  // hatches, doors and pads
  Rgb liquid, liquidLight, liquidDark;
  Rgb glow;
};

const Theme& themeOf(Material m);
