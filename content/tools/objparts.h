// Helpers shared by the object drawings (doors.cpp, hazards.cpp, portals.cpp,
// objects.cpp).
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "draw.h"
#include "objects.h"

namespace obj {

constexpr double kPi = 3.14159265358979;

inline Rgb c(int r, int g, int b) { return snap(r, g, b); }

inline int ri(double v) { return static_cast<int>(std::lround(v)); }

void bevelBox(Image& img, int x, int y, int w, int h, Rgb face, Rgb hi, Rgb lo);
ObjectDef make(std::string label, ObjKind k, std::string type, std::vector<Image> frames, std::initializer_list<int> area,
               int px, int py, int sound = 0);
// A flame licking up from (x, base) to about `height` pixels, flickering with k.
void flame(Image& img, double x, int base, double height, double width, int k, uint32_t seed);
// Wood, bronze, iron and the like as short ramps, dark to light.
extern const std::vector<Rgb> kWood, kBronze, kIron, kStone;

}  // namespace obj
