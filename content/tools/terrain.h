// Terrain pieces of a style (the editor's Graphics), drawn from its theme.
#pragma once

#include <vector>

#include "theme.h"

struct TerrainPiece {
  Image img;
  bool metal = false;
};

std::vector<TerrainPiece> drawTerrain(const Theme& t);

// A landscape strip in the theme's material, for the screens.
Image terrainBand(const Theme& t, int w, int h, uint32_t seed);
