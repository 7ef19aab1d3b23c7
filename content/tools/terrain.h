// Terrain pieces of a style (the editor's Graphics), drawn from its theme.
#pragma once

#include <string>
#include <vector>

#include "material.h"

struct TerrainPiece {
  Image img;
  bool metal = false;
  std::string name;  // for the catalogue in docs/content.md
  std::string use;   // fill, top, side, corner, bottom, ledge, wall, slope, trim, block, rock, prop, set piece, metal
};

// Every piece of the style in sheet order. The first ones keep the
// silhouettes of legacy.h; the rest follow.
std::vector<TerrainPiece> drawTerrain(const Theme& t);

// The style's props and set pieces (props.cpp), and its old decorations
// repainted inside their silhouettes.
std::vector<TerrainPiece> propsOf(const Theme& t);
TerrainPiece paintDecoration(const Theme& t, int index, const Mask& m);
Image steel(int w, int h);

// A landscape strip in the theme's material, for the screens.
Image terrainBand(const Theme& t, int w, int h, uint32_t seed);
