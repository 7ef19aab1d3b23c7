// The silhouettes of the terrain pieces the first bundled levels were built
// with. Levels place pieces by index, and the terrain map (and so every
// solution) depends on exactly which pixels a piece makes solid, so these
// shapes must never change; their colours are free.
#pragma once

#include <vector>

#include "material.h"

enum class LegacyRole {
  Block,       // plain rectangle
  Shape,       // rounded block, rock, slope or arch
  Decoration,  // a prop of the style, in drawing order per material
  Steel,
};

struct LegacyShape {
  Mask mask;
  LegacyRole role;
  int decoration = -1;  // index among the style's decorations
};

std::vector<LegacyShape> legacyShapes(const Theme& t);
