/*
 * Computes pixel colours for textured materials and paints them over a mask. paintMaterial has
 * depthsOf measure how far each solid pixel lies from the edges, then asks materialAt for a
 * colour. That takes the interior colour from the theme's fill function and passes it to the
 * matching surface function, which shades or replaces it near edges. Fills and surfaces draw their
 * variation from hashes of position and seed, so a pixel depends only on its arguments and can be
 * computed in any order. Noise and cell lookups wrap around the tile so that opposite edges join.
 */
#include "material.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;
// Starting depth at a closed border: far beyond the few rows or columns the surface functions
// test, yet small enough to keep counting up without overflow.
constexpr int kFar = 1 << 20;

// The remainder takes the sign of v, so n is added before the second one: wrap(-1, 32) goes -1,
// 31, 31. n must be positive.
int wrap(int v, int n) { return ((v % n) + n) % n; }

Rgb c(int r, int g, int b) { return snap(r, g, b); }

// Hash of a texture column or pixel, repeating with the tile.
double colHash(int x, uint32_t seed) { return hashUnit(wrap(x, kTile), 7, seed); }
double pixHash(int x, int y, uint32_t seed) { return hashUnit(wrap(x, kTile), wrap(y, kTile), seed); }

// Light falls from the upper left: a surface facing (nx, ny) gets this much.
double lit(double nx, double ny) { return std::clamp(0.5 - 0.5 * (nx * 0.7071 + ny * 0.7071), 0.0, 1.0); }

// A round inclusion (stone, pebble) of radius r around a feature point:
// shaded from the upper left, with a shadow rim to the lower right.
bool stone(const CellHit& h, double x, double y, double r, const std::vector<Rgb>& tones, Rgb shadow, Rgb& out) {
  // The shadow rim reaches 0.9 pixels past the radius. On false, out is untouched and the caller
  // keeps its ground colour.
  if (h.d1 > r + 0.9) return false;
  double dx = h.dx, dy = h.dy;
  if (h.d1 > r) {
    if (dx + dy > 0) {
      out = shadow;
      return true;
    }
    return false;
  }
  // The offset from the centre, divided by the radius, stands in for the surface normal: the
  // centre gets 0.5 and the upper left rim nearly 1. The floor of 0.5 keeps a tiny radius from
  // blowing up the quotient.
  double l = lit(dx / std::max(r, 0.5), dy / std::max(r, 0.5));
  // Inside 45% of the radius the light is held at 0.55 or more, so the top of the stone never
  // falls into shade.
  out = ramp(tones, h.d1 < r * 0.45 ? std::max(l, 0.55) : l, static_cast<int>(x), static_cast<int>(y));
  return true;
}

// ---- Fill textures -------------------------------------------------------

Rgb meadowFill(const Theme& t, int x, int y) {
  static const std::vector<Rgb> soil = {c(70, 42, 28), c(96, 60, 38), c(120, 78, 48), c(142, 96, 60), c(166, 116, 74)};
  static const std::vector<Rgb> pebble = {c(96, 80, 66), c(130, 114, 96), c(160, 146, 124), c(186, 174, 150)};
  double n = 0.6 * tileFbm(x, y, kTile, 4, t.seed, 2) + 0.4 * tileFbm(x, y, kTile, 8, t.seed + 5, 2);
  double grain = pixHash(x, y, t.seed + 1);
  // Grain shifts the value by up to 0.11 either way, which can leave 0..1 at the extremes.
  double v = 0.1 + 0.85 * n + (grain - 0.5) * 0.22;
  Rgb col = ramp(soil, std::clamp(v, 0.0, 1.0), x, y);
  CellHit h = tileCells(x + 0.5, y + 0.5, kTile, 8, t.seed + 4);
  Rgb s;
  // Both hashes are keyed by the cell id, so all pixels of a cell agree on whether there is a
  // pebble and on its radius, 0.7 to 1.8. Cells at 0.7 or above stay bare.
  if (hashUnit(h.id, 2, t.seed) < 0.7 &&
      stone(h, x + 0.5, y + 0.5, 0.7 + 1.1 * hashUnit(h.id, 1, t.seed), pebble, c(60, 38, 26), s))
    col = s;
  return col;
}

Rgb dirtFill(const Theme& t, int x, int y) {
  static const std::vector<Rgb> layers[5] = {
      {c(178, 134, 84), c(198, 156, 102), c(214, 176, 122)},  // sand
      {c(150, 98, 56), c(168, 116, 66), c(186, 134, 80)},     // ochre
      {c(112, 64, 40), c(132, 80, 50), c(148, 96, 60)},       // rust
      {c(84, 54, 36), c(100, 66, 44), c(118, 80, 54)},        // umber
      {c(160, 118, 86), c(176, 134, 100), c(192, 152, 116)},  // clay
  };
  static const std::vector<Rgb> pebble = {c(110, 100, 92), c(146, 136, 124), c(180, 172, 158), c(214, 208, 194)};
  // The sine makes one full cycle per tile and the noise wraps, so the wavy layer borders meet at
  // the left and right tile edges.
  double wob = 2.2 * std::sin(2 * kPi * x / kTile + 0.7) + 2.5 * (tileNoise(x, y, kTile, 4, t.seed) - 0.5);
  double b = (y + wob) / (kTile / 5.0);
  // Floor and wrap keep the layers cyclic above row 0: b = -0.3 gives floor -1, layer 4 and
  // inLayer 0.7. Truncation would give layer 0 instead.
  int layer = wrap(static_cast<int>(std::floor(b)), 5);
  double inLayer = b - std::floor(b);
  double grain = pixHash(x, y, t.seed + 1);
  double v = 0.5 + (grain - 0.5) * 0.9 + (inLayer < 0.18 ? -0.35 : 0);
  Rgb col = ramp(layers[layer], std::clamp(v, 0.0, 1.0), x, y);
  if (inLayer < 0.1) col = shade(layers[layer][0], 0.8);  // the line between two layers
  // Pebbles of mixed sizes, some of them dark; a few grid cells stay empty
  // so they do not line up.
  CellHit h = tileCells(x + 0.5, y + 0.5, kTile, 9, t.seed + 4);
  double kind = hashUnit(h.id, 2, t.seed);
  static const std::vector<Rgb> darkPebble = {c(70, 56, 48), c(96, 80, 68), c(122, 104, 90), c(146, 128, 112)};
  Rgb s;
  // One hash decides both presence and tone: below 0.3 a dark pebble, from there to 0.75 a pale
  // one, above that none.
  if (kind < 0.75 &&
      stone(h, x + 0.5, y + 0.5, 0.7 + 1.6 * hashUnit(h.id, 1, t.seed), kind < 0.3 ? darkPebble : pebble, c(80, 50, 32), s))
    col = s;
  return col;
}

Rgb marbleFill(const Theme& t, int x, int y) {
  static const std::vector<Rgb> warm = {c(204, 194, 176), c(222, 214, 198), c(236, 230, 216), c(246, 242, 232)};
  static const std::vector<Rgb> cool = {c(196, 196, 192), c(214, 214, 210), c(230, 230, 226), c(244, 244, 240)};
  int course = wrap(y, kTile) / 16;
  // Odd courses shift by half a 32-pixel block, so their upright joints fall in the middle of the
  // blocks above and below.
  int bx = wrap(x + course * 16, kTile), by = wrap(y, 16);
  // The order of these three tests settles the corners: mortar wins over the light edge, and the
  // light edge over the dark one.
  if (by == 15 || bx == 31) return c(108, 100, 94);  // mortar joint
  if (by == 0 || bx == 0) return c(252, 250, 244);   // arris catching the light
  if (by == 14 || bx == 30) return c(170, 162, 150);
  const auto& tones = course ? cool : warm;
  // The course number changes the seed, so the clouding differs between courses; the vein noise
  // below does not use it, and veins run on across the joints.
  double n = tileFbm(x, y, kTile, 2, t.seed + static_cast<uint32_t>(course), 3);
  Rgb col = ramp(tones, 0.35 + 0.6 * n, x, y);
  // Veins: thin dark lines along a contour, with a paler halo.
  double v = tileFbm(x, y, kTile, 4, t.seed + 9, 3);
  // Distance from the 0.5 level of the noise: v = 0.51 gives 0.01, a vein; v = 0.53 gives 0.03,
  // its halo.
  double d = std::fabs(v - 0.5);
  if (d < 0.016) col = course ? c(132, 136, 146) : c(168, 150, 122);
  else if (d < 0.035) col = mix(col, course ? c(176, 180, 188) : c(206, 190, 164), 0.45);
  return col;
}

Rgb candyFill(const Theme& t, int x, int y) {
  static const std::vector<Rgb> nougat = {c(196, 72, 136), c(218, 104, 162), c(236, 136, 186), c(248, 168, 208)};
  static const Rgb sprinkles[] = {c(255, 232, 96), c(120, 224, 208), c(255, 255, 255), c(160, 112, 232)};
  // Ribbons of sugar swirled through the nougat.
  double warp = tileFbm(x, y, kTile, 2, t.seed, 2);
  // The phase advances one cycle per tile along either axis, giving diagonal ribbons that still
  // tile; the wrapped noise bends them.
  double s = std::sin(2 * kPi * (x + y) / kTile + warp * 7.0);
  double s2 = std::sin(2 * kPi * (x - y) / kTile * 1.0 + warp * 4.0 + 1.3);
  double v = 0.5 + 0.5 * s;
  Rgb col;
  if (v > 0.93) col = c(255, 246, 250);
  else if (v > 0.8) col = c(252, 206, 228);
  else if (v < 0.1 && s2 > 0) col = c(168, 40, 104);
  else col = ramp(nougat, 0.15 + 0.75 * (0.5 + 0.5 * s2 * 0.6 + (v - 0.5) * 0.4), x, y);
  // Sprinkles: one short dash in some 4 x 4 cells.
  int cx = wrap(x, kTile) / 4, cy = wrap(y, kTile) / 4;
  double hs = hashUnit(cx, cy, t.seed + 6);
  if (hs < 0.26) {
    // The dash starts at 0 or 1 on each axis and is two pixels long, so it ends by position 2. Row
    // and column 3 of the cell stay free and dashes in neighbouring cells cannot touch.
    int ox = static_cast<int>(hashUnit(cx, cy, t.seed + 7) * 2), oy = static_cast<int>(hashUnit(cx, cy, t.seed + 8) * 2);
    bool vertical = hs < 0.13;
    int lx = wrap(x, 4) - ox, ly = wrap(y, 4) - oy;
    if ((vertical && lx == 0 && (ly == 0 || ly == 1)) || (!vertical && ly == 0 && (lx == 0 || lx == 1)))
      return sprinkles[static_cast<int>(hashUnit(cx, cy, t.seed + 9) * 4) % 4];
  }
  return col;
}

Rgb basaltFill(const Theme& t, int x, int y) {
  static const std::vector<Rgb> rock = {c(34, 28, 38), c(48, 40, 52), c(64, 56, 68), c(82, 74, 86), c(100, 92, 104)};
  CellHit h = tileCells(x + 0.5, y + 0.5, kTile, 12, t.seed + 4);
  // Zero where two cell points are equally near and growing towards the inside of a cell, so small
  // values trace the cell borders.
  double edge = h.d2 - h.d1;
  double dx = h.dx, dy = h.dy;
  // Cracks between cells; where the heat below is strong they glow.
  double glowOf = 0.5 * tileNoise(x, y, kTile, 4, t.seed + 5) + 0.5 * tileNoise(x, y, kTile, 8, t.seed + 6);
  if (edge < 0.9) {
    // Heat picks the crack colour along with the distance: edge 0.3 is yellow at glow 0.7 but
    // orange at 0.6, and edge 0.7 is dull red at both.
    if (glowOf > 0.56) {
      if (edge < 0.4 && glowOf > 0.66) return c(255, 228, 112);
      return edge < 0.6 ? c(255, 152, 40) : c(200, 64, 24);
    }
    return c(22, 18, 26);
  }
  if (edge < 1.8 && glowOf > 0.6) return mix(ramp(rock, 0.3, x, y), c(150, 44, 30), 0.35);
  // Halfway between the two nearest distances, as a rough cell radius: d1 = 4 and d2 = 8 give 6.
  // The minimum of 3 softens the change of light around the centre.
  double r = std::max(3.0, h.d1 + edge * 0.5);
  double v = 0.25 + 0.55 * lit(dx / r, dy / r) + (pixHash(x, y, t.seed + 1) - 0.5) * 0.2;
  if (pixHash(x, y, t.seed + 2) < 0.03) return rock[0];  // gas pocket
  return ramp(rock, std::clamp(v, 0.0, 1.0), x, y);
}

Rgb iceFill(const Theme& t, int x, int y) {
  static const std::vector<Rgb> tones[4] = {
      {c(72, 128, 208), c(96, 152, 224), c(124, 178, 238)},
      {c(96, 156, 228), c(124, 182, 242), c(152, 204, 250)},
      {c(120, 178, 240), c(150, 202, 250), c(184, 224, 255)},
      {c(84, 140, 216), c(112, 166, 232), c(140, 192, 246)},
  };
  // The skew leans the cells sideways and the stretch makes vertical distance count more, so the
  // crystals come out slanted and flattened.
  CellHit h = tileCells(x + 0.5, y + 0.5, kTile, 8, t.seed + 4, 0.6, 1.7);
  double edge = h.d2 - h.d1;
  double dx = h.dx, dy = h.dy;
  // The offset is from this crystal's own point, so its upper left border turns bright and its
  // lower right border dark.
  if (edge < 0.55) return dx + dy < 0 ? c(232, 248, 255) : c(56, 100, 184);
  // Each crystal is a flat facet, lighter towards one corner.
  int k = static_cast<int>(hashUnit(h.id, 1, t.seed) * 4) % 4;
  double ang = hashUnit(h.id, 2, t.seed) * 2 * kPi;
  // Brightness changes by 0.09 per pixel along the crystal's random direction: three pixels that
  // way from the centre give 0.77.
  double g = 0.5 + 0.09 * (dx * std::cos(ang) + dy * std::sin(ang));
  if (edge < 1.3) g += 0.25;
  Rgb col = ramp(tones[k], std::clamp(g, 0.0, 1.0), x, y);
  double sp = pixHash(x, y, t.seed + 3);
  // One hash serves both sparkle levels, so the rarer full white has to be tested first.
  if (sp < 0.01) return kWhite;
  if (sp < 0.03) return mix(col, kWhite, 0.5);
  return col;
}

// ---- Surfaces ------------------------------------------------------------

Rgb meadowSurface(const Theme& t, int x, int y, Depth d, Rgb col) {
  static const Rgb grass[] = {c(40, 104, 40), c(62, 142, 48), c(92, 176, 60), c(136, 212, 84), c(184, 236, 116)};
  // Depth 0 is the outermost solid pixel. Later steps overwrite earlier ones, so the bottom rows
  // take precedence over the sides, and the grass over both.
  if (d.left < 2) col = shade(col, d.left == 0 ? 1.2 : 1.08);
  if (d.right < 2) col = shade(col, d.right == 0 ? 0.66 : 0.84);
  if (d.down < 3) {
    col = d.down == 0 ? c(54, 32, 22) : shade(col, d.down == 1 ? 0.7 : 0.85);
    if (colHash(x, t.seed + 11) < 0.22 && d.down < 4) col = c(150, 112, 72);  // a root hanging out
  }
  // Blade height is 2 to 4 rows and hashed by column alone, so every row of a column agrees on
  // where the grass ends.
  int blade = 2 + static_cast<int>(colHash(x, t.seed + 12) * 3);
  if (d.up < blade) {
    if (d.up == 0) return colHash(x, t.seed + 13) < 0.05 ? c(255, 240, 150) : grass[colHash(x, t.seed + 14) < 0.4 ? 4 : 3];
    return grass[((x + d.up) & 1) ? 2 : 1];
  }
  // The row under the blades is the darkest green and the next is dimmed ground, which reads as
  // the grass casting a shadow.
  if (d.up == blade) return grass[0];
  if (d.up == blade + 1) return shade(col, 0.7);
  (void)y;
  return col;
}

Rgb dirtSurface(const Theme& t, int x, int y, Depth d, Rgb col) {
  if (d.left < 2) col = shade(col, d.left == 0 ? 1.18 : 1.07);
  if (d.right < 2) col = shade(col, d.right == 0 ? 0.68 : 0.85);
  if (d.down < 3) {
    col = d.down == 0 ? c(62, 38, 26) : shade(col, d.down == 1 ? 0.72 : 0.86);
    double r = colHash(x, t.seed + 11);
    // The hash that selects a root column also sets its length: 0.02 colours the lowest two rows,
    // 0.05 the lowest three.
    if (r < 0.1 && d.down < 2 + static_cast<int>(r * 30)) col = c(168, 140, 100);  // roots
  }
  if (d.up == 0) return colHash(x, t.seed + 12) < 0.2 ? c(132, 150, 70) : c(222, 190, 134);
  if (d.up == 1) return pixHash(x, y, t.seed + 13) < 0.2 ? c(240, 228, 200) : c(198, 156, 100);
  if (d.up == 2) return c(150, 104, 62);
  if (d.up == 3) return shade(col, 0.78);
  return col;
}

Rgb marbleSurface(const Theme& t, int x, int y, Depth d, Rgb col) {
  if (d.left == 0) col = c(252, 250, 244);
  if (d.right == 0) col = c(120, 112, 104);
  else if (d.right == 1) col = shade(col, 0.86);
  if (d.down < 4) {
    static const Rgb foot[] = {c(112, 104, 98), c(196, 188, 176), c(240, 234, 222), c(160, 152, 142)};
    // foot is indexed by depth from the bottom, so its four entries must match the limit tested
    // above; cornice pairs with its limit of 5 in the same way.
    col = foot[d.down];
  }
  // A moulded cornice: bright lip, soft bead, dark shadow groove.
  if (d.up < 5) {
    static const Rgb cornice[] = {c(255, 252, 246), c(236, 230, 216), c(214, 206, 190), c(140, 132, 122), c(198, 190, 176)};
    Rgb m = cornice[d.up];
    if (d.up == 2 && wrap(x, 8) == 0) m = c(176, 168, 154);  // dentils
    return m;
  }
  (void)t;
  (void)y;
  return col;
}

Rgb candySurface(const Theme& t, int x, int y, Depth d, Rgb col) {
  static const Rgb sprinkles[] = {c(255, 224, 80), c(96, 216, 200), c(232, 64, 112), c(152, 104, 232)};
  if (d.left < 2) col = shade(col, d.left == 0 ? 1.15 : 1.06);
  if (d.right < 2) col = shade(col, d.right == 0 ? 0.72 : 0.86);
  if (d.down < 4) {
    static const Rgb choc[] = {c(72, 40, 28), c(104, 60, 38), c(132, 82, 52), c(88, 50, 34)};
    col = choc[d.down];
  }
  // Icing with drips of varying length.
  int xx = wrap(x, kTile);
  double drip = 0;
  for (int k = 0; k < 3; ++k) {
    // Each of the three drips has a hashed centre and a half width of 1.5 to 3.5 pixels, the same
    // for every pixel of a given seed.
    double cx = hashUnit(k, 1, t.seed + 20) * kTile, w = 1.5 + hashUnit(k, 2, t.seed + 20) * 2.0;
    double dx = xx + 0.5 - cx;
    // Takes the shorter way round the tile, so a drip centred near one side edge continues at the
    // other.
    dx -= kTile * std::round(dx / kTile);
    double len = 2 + hashUnit(k, 3, t.seed + 20) * 4;
    // Half an ellipse: full length at the centre, falling to nothing at the half width. The test
    // also keeps the square root's argument positive, and the maximum merges overlapping drips.
    if (std::fabs(dx) < w) drip = std::max(drip, len * std::sqrt(1 - (dx / w) * (dx / w)));
  }
  int icing = 3 + static_cast<int>(std::lround(drip));
  if (d.up < icing) {
    if (d.up == 0) return kWhite;
    if (pixHash(x, y, t.seed + 21) < 0.07) return sprinkles[static_cast<int>(pixHash(x, y, t.seed + 22) * 4) % 4];
    return d.up == icing - 1 ? c(244, 206, 226) : c(255, 238, 246);
  }
  if (d.up == icing) return shade(col, 0.78);
  return col;
}

Rgb basaltSurface(const Theme& t, int x, int y, Depth d, Rgb col) {
  if (d.left < 2) col = shade(col, d.left == 0 ? 1.3 : 1.12);
  if (d.right < 2) col = shade(col, d.right == 0 ? 0.7 : 0.86);
  if (d.down < 3) {
    // Lit from the glow below.
    col = mix(col, c(230, 90, 30), d.down == 0 ? 0.75 : (d.down == 1 ? 0.45 : 0.2));
  }
  if (d.up < 3) {
    static const Rgb crust[] = {c(138, 124, 128), c(106, 94, 102), c(70, 62, 74)};
    // Embers are limited to the top two rows; the third is always plain crust.
    if (d.up < 2 && pixHash(x, y, t.seed + 13) < 0.07) return c(255, 150, 48);  // embers
    return crust[d.up];
  }
  return col;
}

Rgb iceSurface(const Theme& t, int x, int y, Depth d, Rgb col) {
  if (d.left < 2) col = mix(col, kWhite, d.left == 0 ? 0.5 : 0.22);
  if (d.right < 2) col = shade(col, d.right == 0 ? 0.7 : 0.86);
  if (d.down < 3) {
    col = d.down == 0 ? c(208, 236, 255) : mix(col, c(176, 216, 248), d.down == 1 ? 0.6 : 0.3);
    if (colHash(x, t.seed + 11) < 0.3 && d.down < 6) col = mix(col, kWhite, 0.35);  // frozen drips
  }
  // Snow cover, lumpy underneath.
  int xx = wrap(x, kTile);
  // Depth stays within 2 to 7 rows. One wave repeats every 16 pixels and the other three times per
  // tile, so the lumps join up when kTile is a multiple of 16.
  int snow = 3 + static_cast<int>(std::lround(1.3 + 1.3 * std::sin(2 * kPi * xx / 16.0 + 0.8) +
                                              0.9 * std::sin(2 * kPi * xx / kTile * 3 + 2.1)));
  if (d.up < snow) {
    if (pixHash(x, y, t.seed + 12) < 0.05) return c(176, 216, 255);  // glints
    if (d.up == 0) return kWhite;
    return d.up == snow - 1 ? c(208, 228, 250) : c(240, 248, 255);
  }
  if (d.up == snow) return c(88, 136, 208);
  return col;
}

}  // namespace

// ---- Noise ---------------------------------------------------------------

double tileNoise(double x, double y, int period, int cells, uint32_t seed) {
  // At least one cell, since n is the modulus in wrap.
  int n = std::max(1, cells);
  double fx = x / period * n, fy = y / period * n;
  int xi = static_cast<int>(std::floor(fx)), yi = static_cast<int>(std::floor(fy));
  double tx = fx - xi, ty = fy - yi;
  // Smooths the blend so that its slope is zero at the lattice points, which hides creases there:
  // 0.25 becomes about 0.16.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Wrapping the corner indices makes the noise tile: with n = 4, corner 4 hashes like corner 0,
  // so the last cell blends into the first.
  auto h = [&](int i, int j) { return hashUnit(wrap(i, n), wrap(j, n), seed); };
  double a = h(xi, yi), b = h(xi + 1, yi), cc = h(xi, yi + 1), d = h(xi + 1, yi + 1);
  double top = a + (b - a) * tx, bottom = cc + (d - cc) * tx;
  return top + (bottom - top) * ty;
}

double tileFbm(double x, double y, int period, int cells, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the cell count, which stays whole and so still tiles, at half the
    // weight. The seed offset keeps octaves from sharing corner values.
    sum += amp * tileNoise(x, y, period, cells << o, seed + static_cast<uint32_t>(o) * 977u);
    norm += amp;
    amp *= 0.5;
  }
  // Dividing by the summed weights, 0.75 for two octaves, keeps the result in the range of a
  // single layer. octaves must be at least 1, or this is 0 / 0.
  return sum / norm;
}

CellHit tileCells(double x, double y, int period, int count, uint32_t seed, double skewX, double stretch) {
  CellHit best{1e9, 1e9, 0, 0, 0, 0, 0};
  int g = 1;
  while (g * g < count) ++g;
  // g is the smallest grid side that holds all points: 8 points use a 3 x 3 grid with one square
  // left empty.
  const double cell = double(period) / g;
  for (int i = 0; i < count; ++i) {
    // Points stay between 0.1 and 0.9 of their grid square, so two of them never coincide.
    double px = (i % g + 0.1 + 0.8 * hashUnit(i, 11, seed)) * cell;
    double py = (i / g + 0.1 + 0.8 * hashUnit(i, 12, seed)) * cell;
    double dx = x - px, dy = y - py;
    dx -= period * std::round(dx / period);
    dy -= period * std::round(dy / period);
    // Under a skew the nearest copy of the point may lie a tile further.
    double d = 1e9, bx = dx, by = dy;
    // With a period of 32 and skewX 0.6, the offset (12, 14) gives u = 20.4, while the copy one
    // tile over gives -11.6 and is nearer.
    for (int oy = -1; oy <= 1; ++oy)
      for (int ox = -1; ox <= 1; ++ox) {
        double ex = dx + ox * period, ey = dy + oy * period;
        double u = ex + skewX * ey, v = ey * stretch;
        double e = std::sqrt(u * u + v * v);
        // The offset is kept unskewed, so callers shade by real pixel directions although the
        // distance is skewed.
        if (e < d) d = e, bx = ex, by = ey;
      }
    if (d < best.d1) {
      // The old nearest distance moves down to second place. Each point enters once, by its
      // nearest copy, so d2 always belongs to a different point than d1.
      best = {d, best.d1, i, px, py, bx, by};
    } else if (d < best.d2) {
      best.d2 = d;
    }
  }
  return best;
}

Rgb ramp(const std::vector<Rgb>& r, double v, int x, int y) {
  // Must come first: size() - 1 on an empty list would wrap to a huge number.
  if (r.empty()) return kBlack;
  double p = std::clamp(v, 0.0, 1.0) * (r.size() - 1);
  int i = static_cast<int>(std::floor(p));
  double f = p - i;
  // At v = 1, or with a single tone, there is no next tone to read.
  if (i >= static_cast<int>(r.size()) - 1) return r.back();
  static const double bayer[2][2] = {{0.2, 0.6}, {0.8, 0.4}};
  // Dithers between neighbouring tones instead of blending, so only palette colours come out. Of
  // five tones, v = 0.625 gives p = 2.5, and half the pixels of each 2 x 2 block take tone 3, the
  // others tone 2.
  return f > bayer[y & 1][x & 1] ? r[static_cast<size_t>(i) + 1] : r[static_cast<size_t>(i)];
}

// ---- Masks and painting ----------------------------------------------------

Mask Mask::of(const Image& img) {
  Mask m(img.w, img.h);
  // Emptiness is an exact match with kBlack, so a shape drawn in that colour does not become
  // solid.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) m.set(x, y, !(img.at(x, y) == kBlack));
  return m;
}

Mask& Mask::operator|=(const Mask& o) {
  // Only the overlap is merged, aligned at the top left; this mask keeps its size and loses no
  // pixels.
  for (int y = 0; y < std::min(h, o.h); ++y)
    for (int x = 0; x < std::min(w, o.w); ++x)
      if (o.at(x, y)) set(x, y);
  return *this;
}

Rgb fillAt(const Theme& t, int x, int y) {
  switch (t.material) {
    case Material::Meadow: return meadowFill(t, x, y);
    case Material::Dirt: return dirtFill(t, x, y);
    case Material::Marble: return marbleFill(t, x, y);
    case Material::Candy: return candyFill(t, x, y);
    case Material::Basalt: return basaltFill(t, x, y);
    case Material::Ice: return iceFill(t, x, y);
  }
  // Reached only if the material matches none of the cases above.
  return t.base;
}

Rgb materialAt(const Theme& t, int x, int y, Depth d) {
  Rgb col = fillAt(t, x, y);
  switch (t.material) {
    case Material::Meadow: return meadowSurface(t, x, y, d, col);
    case Material::Dirt: return dirtSurface(t, x, y, d, col);
    case Material::Marble: return marbleSurface(t, x, y, d, col);
    case Material::Candy: return candySurface(t, x, y, d, col);
    case Material::Basalt: return basaltSurface(t, x, y, d, col);
    case Material::Ice: return iceSurface(t, x, y, d, col);
  }
  return col;
}

std::vector<Depth> depthsOf(const Mask& m, Sides open) {
  std::vector<Depth> d(static_cast<size_t>(m.w) * m.h, Depth{0, 0, 0, 0});
  // Counts the solid pixels before each one along a line of n pixels from
  // (x0, y0) in steps (dx, dy); an open border counts as empty.
  auto run = [&](int x0, int y0, int dx, int dy, int n, bool openStart, int Depth::*field) {
    // A closed border starts at kFar, so a shape that continues past it gets no edge there. After
    // any gap the count restarts at 0.
    int count = openStart ? 0 : kFar;
    for (int i = 0; i < n; ++i) {
      int x = x0 + dx * i, y = y0 + dy * i;
      bool solid = m.at(x, y);
      // For solid, solid, empty, solid from an open border this stores 0, 1, 0, 0. Empty pixels
      // also hold 0, so check the mask before trusting a depth.
      d[static_cast<size_t>(y) * m.w + x].*field = solid ? count : 0;
      count = solid ? count + 1 : 0;
    }
  };
  for (int x = 0; x < m.w; ++x) {
    run(x, 0, 0, 1, m.h, open.top, &Depth::up);
    run(x, m.h - 1, 0, -1, m.h, open.bottom, &Depth::down);
  }
  for (int y = 0; y < m.h; ++y) {
    run(0, y, 1, 0, m.w, open.left, &Depth::left);
    run(m.w - 1, y, -1, 0, m.w, open.right, &Depth::right);
  }
  return d;
}

// ox and oy shift the texture but not the depths, so pieces painted separately line up when each
// is given its own position.
Image paintMaterial(const Theme& t, const Mask& m, Sides open, int ox, int oy) {
  Image img(m.w, m.h);
  auto d = depthsOf(m, open);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.at(x, y)) img.set(x, y, materialAt(t, x + ox, y + oy, d[static_cast<size_t>(y) * m.w + x]));
  return img;
}
