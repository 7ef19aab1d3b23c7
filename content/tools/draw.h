// Shape helpers for drawing props, objects and pictures.
#pragma once

#include <utility>
#include <vector>

#include "material.h"

using Poly = std::vector<std::pair<double, double>>;

// Sets every pixel whose centre lies inside the polygon.
void fillPoly(Mask& m, const Poly& p);
void fillPoly(Image& img, const Poly& p, Rgb c);
Mask ellipseMask(int w, int h, double cx, double cy, double rx, double ry);
// A line of the given thickness.
void thickLine(Image& img, double x0, double y0, double x1, double y1, double width, Rgb c);
void thickLine(Mask& m, double x0, double y0, double x1, double y1, double width);

// Paints a mask as a rounded body lit from the upper left: ramp runs dark to
// light; `rim` darkens the lower and right outline.
void pillow(Image& img, const Mask& m, const std::vector<Rgb>& ramp, int ox = 0, int oy = 0, double rim = 0.75);
// A cylinder standing upright (lit from the left) across columns x0..x0+w-1.
Rgb cylinder(const std::vector<Rgb>& ramp, int x, int x0, int w, int y);
