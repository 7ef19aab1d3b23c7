// The terrain material of each style: a fill texture that repeats every
// kTile pixels in both directions (so fill pieces laid on a kTile grid join
// without a seam) and the surfaces drawn where the material meets open air:
// a top surface, an underside and the two sides.
#pragma once

#include <cstdint>
#include <vector>

#include "theme.h"

constexpr int kTile = 32;

// A solid-or-empty grid the size of a piece.
struct Mask {
  Mask() = default;
  Mask(int w, int h, bool on = false) : w(w), h(h), bits(static_cast<size_t>(w) * h, on ? 1 : 0) {}
  static Mask of(const Image& img);  // non-black pixels
  int w = 0, h = 0;
  std::vector<uint8_t> bits;
  bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  bool at(int x, int y) const { return in(x, y) && bits[static_cast<size_t>(y) * w + x]; }
  void set(int x, int y, bool on = true) {
    if (in(x, y)) bits[static_cast<size_t>(y) * w + x] = on ? 1 : 0;
  }
  template <class F>
  static Mask from(int w, int h, F inside) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m.set(x, y, inside(x, y));
    return m;
  }
  Mask& operator|=(const Mask& o);
};

// Which borders of a piece are open air. A closed border continues the
// material (the piece joins a neighbour there), so no surface is drawn on it.
struct Sides {
  bool top = true, bottom = true, left = true, right = true;
};
inline constexpr Sides kAllOpen{};
inline constexpr Sides kNoneOpen{false, false, false, false};

// How far a solid pixel lies from open air in each direction (0 = on the edge).
struct Depth {
  int up, down, left, right;
};

// Colour of the fill texture at texture coordinates (wraps every kTile).
Rgb fillAt(const Theme& t, int x, int y);
// Colour of a solid pixel at texture coordinates (x, y) with the given depths.
Rgb materialAt(const Theme& t, int x, int y, Depth d);

// Paints a mask in the material; (ox, oy) is where the piece's top-left lies
// in texture space.
Image paintMaterial(const Theme& t, const Mask& m, Sides open = kAllOpen, int ox = 0, int oy = 0);

// Depths of every pixel of a mask, for painters of props.
std::vector<Depth> depthsOf(const Mask& m, Sides open = kAllOpen);

// Deterministic noise that repeats every `period` pixels: value noise on a
// lattice of `cells` cells per period, and its fractal sum.
double tileNoise(double x, double y, int period, int cells, uint32_t seed);
double tileFbm(double x, double y, int period, int cells, uint32_t seed, int octaves);

// Cellular noise on a torus of `period` pixels: distances to the nearest and
// second nearest of `count` feature points (after the optional skew), and
// the nearest point's index, position and offset. The points are spread evenly: a
// jittered grid of the smallest square at least `count` big, first `count`.
struct CellHit {
  double d1, d2;
  int id;
  double cx, cy;  // the nearest point in the tile
  double dx, dy;  // from the nearest copy of that point to (x, y)
};
CellHit tileCells(double x, double y, int period, int count, uint32_t seed, double skewX = 0, double stretch = 1);

// A colour from a ramp (dark to light) for v in 0..1, with a 2 x 2 ordered
// dither between neighbouring steps.
Rgb ramp(const std::vector<Rgb>& r, double v, int x, int y);
