/*
 * Turns a theme into the ordered list of terrain pieces and also draws steel and landscape strips.
 * drawTerrain first walks the legacy shapes, taking names and uses from the tables below by
 * running counters, so the tables must stay in the order legacyShapes delivers. It then adds a
 * fixed kit for the tile grid and finally the theme's props. Terrain goes through paintMaterial
 * with a mask and a set of open sides, while steel paints its own pixels in fixed colours that
 * ignore the theme.
 */
#include "terrain.h"

#include <cmath>

#include "legacy.h"

namespace {

struct BlockLook {
  const char* name;
  const char* use;
  // The order is top, bottom, left, right, as the kit in drawTerrain shows: "top 32" sets just the
  // first, "left side" just the third.
  Sides open;
};

// The old rectangles, in order; each gets the borders open that suit how it
// is laid: fill blocks join on every side, slabs in rows, walls in columns.
const BlockLook kBlocks[] = {
    {"block 16", "block", kAllOpen},
    {"slab 32x16", "ledge", {true, true, false, false}},
    {"fill 32", "fill", kNoneOpen},
    {"block 48x24", "block", kAllOpen},
    {"slab 64x12", "ledge", {true, true, false, false}},
    {"block 8", "block", kAllOpen},
    {"thin ledge 48x5", "ledge", {true, true, false, false}},
    {"thin ledge 24x4", "ledge", kAllOpen},
    {"post 10x48", "wall", kAllOpen},
    {"wall 16x64", "wall", {false, false, true, true}},
};

// Position matters here: entries 0 to 4 are rocks, 5 to 8 slopes and 9 the arch, and drawTerrain
// derives the use from that.
const char* const kShapes[] = {"rounded block 40x24", "rounded block 24x16", "rock 56x36", "rock 32x22", "rock 16x12",
                               "slope up 32x16", "slope down 32x16", "slope up 24x24", "slope down 24x24", "arch 48x32"};
const char* const kSteel[] = {"steel 16", "steel 32x16", "steel 16x32", "steel 48x8"};

}  // namespace

Image steel(int w, int h) {
  const Rgb face = snap(156, 164, 180), hi = snap(228, 234, 244), lo = snap(84, 92, 108), rivet = snap(236, 240, 248);
  Image img(w, h, face);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double brushed = std::sin(y * 2.1 + std::sin(x * 0.35) * 0.6) * 0.035;
      // A diagonal highlight centred on x = 0.3w + 0.8y, so it moves right going down. The + 4
      // keeps it from getting too narrow on slim pieces.
      double sheen = std::exp(-std::pow((x - y * 0.8 - w * 0.3) / (w * 0.35 + 4), 2)) * 0.16;
      img.set(x, y, shade(face, 1.0 + brushed + sheen - 0.14 * double(y) / h));
    }
  img.fill(0, 0, w, 1, hi);
  img.fill(0, 0, 1, h, hi);
  // The dark edges come after the light ones and so win the two corners they share, bottom left
  // and top right.
  img.fill(0, h - 1, w, 1, lo);
  img.fill(w - 1, 0, 1, h, lo);
  if (w >= 8 && h >= 8) {
    img.fill(1, h - 2, w - 2, 1, shade(face, 0.8));
    img.fill(w - 2, 1, 1, h - 2, shade(face, 0.8));
  }
  // A bolt covers 2x2 pixels from its top left corner, lit there and darkest diagonally opposite.
  auto bolt = [&](int x, int y) {
    img.set(x, y, rivet);
    img.set(x + 1, y, shade(face, 0.9));
    img.set(x, y + 1, shade(face, 0.9));
    img.set(x + 1, y + 1, lo);
  };
  if (w >= 8 && h >= 8) {
    // Spreads bolts about 12 or more pixels apart. For w = 64, 58 / 12 gives 4 gaps of 14, so x is
    // 3, 17, 31, 45 and 59. The inner max avoids dividing by zero when w is below 18.
    for (int x = 3; x + 4 <= w; x += std::max(8, (w - 6) / std::max(1, (w - 6) / 12)))
      for (int y : {2, h - 4}) bolt(x, y);
    // Side bolts need a height of at least 20; at h = 32 they sit at y = 10 and 20.
    for (int y = 10; y + 10 <= h; y += 10)
      for (int x : {2, w - 4}) bolt(x, y);
  } else {
    for (int x = 3; x + 3 < w; x += 10) bolt(x, (h - 2) / 2);
  }
  return img;
}

std::vector<TerrainPiece> drawTerrain(const Theme& t) {
  std::vector<TerrainPiece> p;
  // Each counter moves only with its own role, so legacyShapes may yield at most 10 blocks, 10
  // shapes and 4 steel pieces.
  int block = 0, shape = 0, steelN = 0;
  for (const LegacyShape& s : legacyShapes(t)) {
    switch (s.role) {
      case LegacyRole::Block: {
        const BlockLook& b = kBlocks[block++];
        p.push_back({paintMaterial(t, s.mask, b.open), false, b.name, b.use});
        break;
      }
      case LegacyRole::Shape: {
        const char* name = kShapes[shape++];
        // The counter has already moved on, so entry 5 is tested as 6 and the arch, entry 9, as
        // 10.
        p.push_back({paintMaterial(t, s.mask), false, name, shape > 5 && shape < 10 ? "slope" : (shape == 10 ? "arch" : "rock")});
        break;
      }
      case LegacyRole::Decoration: p.push_back(paintDecoration(t, s.decoration, s.mask)); break;
      case LegacyRole::Steel: {
        // Only the size of the mask is used; steel fills the whole rectangle.
        p.push_back({steel(s.mask.w, s.mask.h), true, kSteel[steelN++], "metal"});
        break;
      }
    }
  }

  // The kit for building on the tile grid: fill, its surfaces and corners.
  auto rect = [&](const char* name, const char* use, int w, int h, Sides open, int ox = 0, int oy = 0) {
    p.push_back({paintMaterial(t, Mask(w, h, true), open, ox, oy), false, name, use});
  };
  const Sides top{true, false, false, false}, bottom{false, true, false, false};
  rect("fill 64x32", "fill", 64, 32, kNoneOpen);
  rect("fill 64x64", "fill", 64, 64, kNoneOpen);
  rect("top 32", "top", 32, 32, top);
  rect("top 64x32", "top", 64, 32, top);
  rect("top-left corner", "corner", 32, 32, {true, false, true, false});
  rect("top-right corner", "corner", 32, 32, {true, false, false, true});
  rect("left side", "side", 32, 32, {false, false, true, false});
  rect("right side", "side", 32, 32, {false, false, false, true});
  rect("underside", "bottom", 32, 32, bottom);
  rect("underside left corner", "corner", 32, 32, {false, true, true, false});
  rect("underside right corner", "corner", 32, 32, {false, true, false, true});
  rect("ledge 64x16", "ledge", 64, 16, {true, true, false, false});
  rect("ledge left end", "ledge", 32, 16, {true, true, true, false});
  rect("ledge right end", "ledge", 32, 16, {true, true, false, true});
  rect("wall 32", "wall", 32, 32, {false, false, true, true});
  rect("wall top", "wall", 32, 32, {true, false, true, true});
  auto slopePiece = [&](const char* name, int w, int h, bool rising) {
    Mask m = Mask::from(w, h, [=](int x, int y) {
      int xx = rising ? x : w - 1 - x;
      // The surface climbs from the bottom row. At 64x32, columns 0 and 1 start at y = 31, columns
      // 2 and 3 at 30, and column 63 at 0. Falling slopes mirror the column first.
      return y >= h - 1 - (xx * h) / w;
    });
    p.push_back({paintMaterial(t, m, top), false, name, "slope"});
  };
  slopePiece("slope up 32", 32, 32, true);
  slopePiece("slope down 32", 32, 32, false);
  slopePiece("gentle slope up 64x32", 64, 32, true);
  slopePiece("gentle slope down 64x32", 64, 32, false);
  // Trims repaint the border of fill already laid, without adding terrain.
  rect("top trim 32x8", "trim", 32, 8, top);
  // The offset kTile - 6 is where the last 6 rows of a tile begin; the right trim does the same
  // with 4 columns.
  rect("underside trim 32x6", "trim", 32, 6, bottom, 0, kTile - 6);
  rect("left trim 4x32", "trim", 4, 32, {false, false, true, false});
  rect("right trim 4x32", "trim", 4, 32, {false, false, false, true}, kTile - 4, 0);
  p.push_back({steel(64, 8), true, "steel girder 64x8", "metal"});
  p.push_back({steel(32, 32), true, "steel plate 32", "metal"});
  p.push_back({steel(8, 32), true, "steel post 8x32", "metal"});
  for (auto& e : propsOf(t)) p.push_back(std::move(e));
  return p;
}

Image terrainBand(const Theme& t, int w, int h, uint32_t seed) {
  Mask m = Mask::from(w, h, [=](int x, int y) {
    // The height depends on x and the seed alone, so the ground has no overhangs. Noise of 0.5
    // puts it at 0.35h, and each 0.1 more lowers it by 0.06h.
    double top = h * 0.35 + h * 0.3 * (fbm(x / 70.0, 0.5, seed, 3) - 0.5) * 2;
    return y >= top;
  });
  return paintMaterial(t, m, {true, false, false, false});
}
