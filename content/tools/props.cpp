// Props and set pieces of each style, and the old decorations repainted.
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "draw.h"
#include "terrain.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Literal colours go through snap here, so a new colour should be written as c(...) and not as a
// raw Rgb.
Rgb c(int r, int g, int b) { return snap(r, g, b); }

// Paints every pixel of the mask with f(x, y); pixels f leaves black get the
// fallback so the silhouette stays exactly the mask.
template <class F>
Image within(const Mask& m, F f, Rgb fallback) {
  // The image starts out unpainted, and unpainted means kBlack throughout this code; over and the
  // fence rails depend on that to tell holes from paint.
  Image img(m.w, m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.at(x, y)) {
        // f is called only for pixels inside the mask, so a painter may index a small table by x
        // or y as long as the mask is no larger than the table.
        Rgb col = f(x, y);
        // A black result would read as a hole when the image is later laid over another, so it is
        // swapped for the fallback.
        img.set(x, y, col == kBlack ? fallback : col);
      }
  return img;
}

// Trims a free-hand painting to the mask. Strokes that ran outside it are dropped, and mask pixels
// that were left unpainted or lie beyond the image take the fallback.
Image clip(const Image& img, const Mask& m, Rgb fallback) {
  return within(m, [&](int x, int y) { return img.in(x, y) ? img.at(x, y) : kBlack; }, fallback);
}

// The ramps run from dark to light. Code below picks entries directly, with 0 for cracks and
// shadow and 4 for highlights, so a ramp must keep five entries in this order.
const std::vector<Rgb> kBark = {c(58, 36, 24), c(84, 54, 34), c(112, 76, 46), c(142, 100, 62), c(170, 126, 80)};
const std::vector<Rgb> kLeaves = {c(26, 78, 36), c(40, 108, 42), c(62, 140, 50), c(94, 174, 62), c(142, 208, 90)};
const std::vector<Rgb> kGrey = {c(72, 70, 76), c(100, 98, 104), c(132, 128, 132), c(166, 162, 160), c(204, 200, 192)};
const std::vector<Rgb> kMarble = {c(150, 142, 132), c(190, 182, 170), c(222, 216, 202), c(240, 236, 226), c(255, 252, 246)};
const std::vector<Rgb> kSnow = {c(120, 160, 216), c(168, 200, 240), c(208, 228, 250), c(236, 246, 255), c(255, 255, 255)};
const std::vector<Rgb> kIce = {c(48, 96, 184), c(80, 140, 220), c(128, 184, 244), c(180, 220, 255), c(232, 248, 255)};
// Fractional part in [0, 1), also below zero: -0.25 gives 0.75, where std::fmod would keep the
// minus sign.
double wrapUnit(double v) { return v - std::floor(v); }

const std::vector<Rgb> kBasalt = {c(30, 26, 34), c(46, 40, 50), c(64, 56, 68), c(86, 78, 90), c(112, 104, 114)};

// Bark: a cylinder across the given columns with wandering grooves.
Rgb bark(int x, int y, int x0, int w, uint32_t seed) {
  // The cylinder shading is placed by x0 and w, but the grooves below use the plain x, so moving a
  // trunk sideways also changes its groove pattern.
  Rgb col = cylinder(kBark, x, x0, w, y);
  // The inner sine bends the phase with y, which makes a groove drift sideways as it goes down;
  // the x inside it keeps neighbouring columns from bending in step.
  double g = std::sin(x * 2.2 + std::sin(y * 0.45 + x) * 1.4 + seed);
  // Only the extremes of the wave change the shading: its crests become dark grooves and its
  // troughs, with a slightly stricter limit, light ridges.
  if (g > 0.82) col = kBark[0];
  else if (g < -0.9) col = kBark[4];
  return col;
}

// Foliage: a lit body with leaf-sized speckles.
void foliage(Image& img, const Mask& m, uint32_t seed, int ox = 0, int oy = 0, bool berries = false) {
  // The body has to be painted first, since the speckles below read the colour back and lighten or
  // darken it. The mask stays in its own coordinates; ox and oy only shift where the image is
  // touched.
  pillow(img, m, kLeaves, ox, oy, 0.8);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      if (!m.at(x, y)) continue;
      // Halving x and y gives each 2x2 block one hash value, so a speckle is a small leaf and not
      // a lone pixel.
      double h = hashUnit(x / 2, y / 2, seed);
      Rgb cur = img.at(x + ox, y + oy);
      // Light speckles cover just the two diagonal pixels of a block, through the checkerboard
      // test, while the dark ones below fill the whole block.
      if (h < 0.18 && ((x + y) & 1)) img.set(x + ox, y + oy, mix(cur, kLeaves[4], 0.45));
      else if (h > 0.86) img.set(x + ox, y + oy, shade(cur, 0.75));
      // Berries are drawn per pixel with their own seed and come last, so they sit on top of light
      // and dark leaves alike.
      if (berries && hashUnit(x, y, seed + 1) < 0.025) img.set(x + ox, y + oy, c(220, 48, 64));
    }
}

}  // namespace

// Repaints one decoration inside a silhouette fixed by the caller. The material picks the family
// and index the item; the last block of each case takes any index not tested before it. Many
// painters use fixed coordinates, so a mask of another size would put details in the wrong place
// or run past a row table.
TerrainPiece paintDecoration(const Theme& t, int index, const Mask& m) {
  const int w = m.w, h = m.h;
  switch (t.material) {
    case Material::Meadow:
      if (index == 0) {
        Image img = within(m, [&](int x, int y) {
          // Row 0 is the lit rim, rows 1 and 2 the pale wood and row 3 a dark line that parts the
          // cut face from the bark below.
          if (y < 4) return y == 0 ? c(214, 176, 116) : (y == 3 ? kBark[1] : c(186, 146, 92));  // the cut top
          return bark(x, y, 2, 8, t.seed);
        }, kBark[2]);
        return {img, false, "tree trunk", "prop"};
      }
      if (index == 1) {
        Image img(w, h);
        foliage(img, m, t.seed + 3, 0, 0, true);
        // Clipping to the same mask fills pixels the foliage may have left black, so the bush
        // keeps its full outline.
        return {clip(img, m, kLeaves[2]), false, "berry bush", "prop"};
      }
      {
        const Rgb petals[] = {c(248, 120, 168), c(255, 224, 80), c(250, 250, 250), c(176, 128, 240)};
        Image img = within(m, [&](int x, int y) {
          // Each flower owns six columns, with its stem at fx. For x = 9, i is 1 and fx is 8, so
          // the pixel belongs to the second flower; the clamp keeps wider masks from reading past
          // the four petal colours.
          int i = std::clamp((x + 1 - 1) / 6, 0, 3);
          int fx = 2 + i * 6;
          // From row 3 down there is only green. The stem column alternates two darker leaf tones
          // below row 3 so that it shows against the leaves.
          if (y >= 3) return y == 3 || x != fx ? kLeaves[2] : kLeaves[1 + (y & 1)];
          if (x == fx && y == 2) return c(255, 176, 48);
          return y == 1 ? petals[i] : shade(petals[i], 0.82);
        }, kLeaves[2]);
        return {img, false, "flowers", "prop"};
      }
    case Material::Dirt:
      if (index == 0) {
        Mask cap = ellipseMask(w, h, 7, 5, 7, 5);
        Image img(w, h);
        // The stem is whatever the mask holds outside the cap ellipse, so changing the cap also
        // changes how much stem shows.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (m.at(x, y) && !cap.at(x, y)) img.set(x, y, cylinder({c(168, 150, 124), c(212, 196, 168), c(240, 230, 206)}, x, 5, 4, y));
        pillow(img, cap, {c(120, 24, 24), c(164, 40, 32), c(204, 60, 44), c(232, 92, 64)});
        // Each spot is a bright pixel with a dimmer one to its right. Only the second is tested
        // against the cap; the final clip removes a first pixel that falls outside the mask.
        for (auto [sx, sy] : {std::pair{4, 3}, {9, 2}, {10, 5}, {6, 1}, {2, 6}}) {
          img.set(sx, sy, c(250, 244, 232));
          if (cap.at(sx + 1, sy)) img.set(sx + 1, sy, c(224, 214, 200));
        }
        for (int x = 1; x < 13; ++x)
          if (cap.at(x, 9) && !cap.at(x, 10)) img.set(x, 9, c(96, 40, 36));  // gills
        return {clip(img, m, c(200, 180, 150)), false, "toadstool", "prop"};
      }
      if (index == 1) {
        // Depths are stored row by row at the mask's width, hence the index y * w + x. From up and
        // down the painter learns how far a pixel is from the upper and lower edge.
        auto d = depthsOf(m);
        Image img = within(m, [&](int x, int y) {
          const Depth& e = d[static_cast<size_t>(y) * w + x];
          // The upper edge is tested before the lower one, so where the root is a single pixel
          // thick it gets the highlight and not the shadow.
          if (e.up == 0) return kBark[4];
          if (e.down == 0) return kBark[0];
          return (x * 3 + y * 5) % 11 == 0 ? kBark[1] : kBark[e.up == 1 ? 3 : 2];
        }, kBark[2]);
        return {img, false, "root", "prop"};
      }
      {
        Image img(w, h);
        pillow(img, m, kGrey);
        auto d = depthsOf(m);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            if (!m.at(x, y)) continue;
            // The hash uses x alone, so both moss rows of a column agree and the moss hangs in
            // short vertical tufts. Roughly six columns in ten get it.
            if (d[static_cast<size_t>(y) * w + x].up < 2 && hashUnit(x, 0, t.seed) < 0.6) img.set(x, y, c(112, 140, 64));  // moss
            else if (hashUnit(x, y, t.seed + 2) < 0.06) img.set(x, y, kGrey[0]);
          }
        return {clip(img, m, kGrey[2]), false, "boulder", "prop"};
      }
    case Material::Marble:
      if (index <= 2) {
        // One name for each index from 0 to 2; the test above keeps the lookup in range, so both
        // must change together.
        static const char* names[] = {"column 16x48", "column 16x32", "column 12x64"};
        Image img = within(m, [&](int x, int y) {
          if (y < 3 || y >= h - 3) {  // astragal rings at both ends
            // r counts rows from the nearer end, which mirrors the rings. With h = 48, y = 1 and y
            // = 46 both give r = 1 and the brightest marble.
            int r = y < 3 ? y : h - 1 - y;
            return r == 1 ? kMarble[4] : (r == 0 ? kMarble[2] : kMarble[1]);
          }
          Rgb col = cylinder(kMarble, x, 0, w, y);
          // A flute falls on every fourth column, at 2, 6, 10 and 14 for a width of 16. The
          // outermost columns are left out so the outline keeps its cylinder shading.
          if (x % 4 == 2 && x > 0 && x < w - 1) col = shade(col, 0.84);  // flutes
          return col;
        }, kMarble[2]);
        return {img, false, names[index], "prop"};
      }
      if (index == 3) {
        Image img = within(m, [&](int x, int y) {
          // Eight rows, read with rows[y] below, so the capital's mask may not be taller than
          // eight.
          static const Rgb rows[] = {c(255, 252, 246), c(200, 192, 180), c(240, 236, 226), c(226, 220, 206),
                                     c(214, 206, 192), c(200, 192, 178), c(180, 172, 160), c(150, 142, 132)};
          // Volutes curl at both ends.
          int vx = x < 5 ? x : (x > 18 ? 23 - x : -1);
          // vx folds the right end onto the left: x = 19 becomes 4 and x = 23 becomes 0, so one
          // spiral centred at (2, 4.5) serves both. It assumes a capital 24 pixels wide, and -1
          // marks the plain middle.
          if (vx >= 0 && y >= 3 && y <= 6) {
            double dx = vx - 2, dy = y - 4.5;
            double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            // Adding the radius to the angle winds the dark band outwards into a spiral. kPi
            // shifts the angle to zero or above, since fmod of a negative number would stay
            // negative and always pass the test.
            return std::fmod(a + kPi + r * 1.8, 2 * kPi) < 2.4 ? c(150, 142, 132) : c(236, 232, 222);
          }
          return rows[y];
        }, kMarble[2]);
        return {img, false, "capital", "prop"};
      }
      {
        Image img = within(m, [&](int x, int y) {
          // One colour per row for six rows, so the base may not be taller than six.
          static const Rgb rows[] = {c(240, 236, 226), c(200, 192, 180), c(250, 246, 238), c(226, 220, 206), c(204, 196, 184),
                                     c(150, 142, 132)};
          Rgb col = rows[y];
          // Light edges on the left and their mirror columns darkened on the right give the flat
          // row colours a light from the left.
          if (x == 0 || x == 3) col = mix(col, kWhite, 0.4);
          if (x == w - 1 || x == w - 4) col = shade(col, 0.8);
          return col;
        }, kMarble[2]);
        return {img, false, "column base", "prop"};
      }
    case Material::Candy:
      if (index == 0) {
        Image img = within(m, [&](int x, int y) {
          double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
          double r = std::hypot(dx, dy);
          // The stick must be settled before the swirl. It takes mask pixels in the lower rows
          // that lie outside the sweet's radius.
          if (y >= 14 && r > 7.4) return x == 7 ? c(255, 255, 255) : c(216, 216, 224);  // the stick
          double a = std::atan2(dy, dx);
          // Three arms wind round the centre, and r / 2.5 twists them. The 10 keeps the sum
          // positive, as the angle term can reach -1.5. With a = -kPi/2 and r = 5 the sum is -0.75
          // + 2 + 10 = 11.25, so s is 0.25 and the pixel is red.
          double s = std::fmod(a / (2 * kPi) * 3 + r / 2.5 + 10, 1.0);
          Rgb col = s < 0.33 ? c(240, 56, 112) : (s < 0.66 ? c(255, 244, 250) : c(112, 200, 240));
          // Brightness falls along the diagonal from 1.15 at the upper left to 0.85 at the lower
          // right; the rim is then dimmed by a further fifth.
          double l = 0.85 + 0.3 * std::clamp(0.5 - (dx + dy) / 14, 0.0, 1.0);
          if (r > 6.6) l *= 0.8;
          return shade(col, l);
        }, c(240, 120, 170));
        return {img, false, "lollipop", "prop"};
      }
      if (index == 1) {
        Image img(w, h);
        pillow(img, m, {c(150, 16, 56), c(196, 32, 72), c(232, 56, 96), c(250, 104, 136)}, 0, 0, 0.8);
        // The glint is placed at fixed pixels, so it only sits right on a heart of the expected
        // size; the clip drops it where the mask has no pixel.
        img.set(4, 3, kWhite);
        img.set(5, 3, kWhite);
        img.set(4, 4, c(255, 200, 216));
        return {clip(img, m, c(220, 48, 88)), false, "candy heart", "prop"};
      }
      {
        Image img = within(m, [&](int x, int y) {
          Rgb col = y < 8 ? c(255, 250, 236) : (y < 16 ? c(248, 144, 40) : c(255, 212, 56));
          if (2 * x < y / 2 + 6 - 3) col = mix(col, kWhite, 0.3);
          // Picks the slanted sides, which spread by about half a pixel on each side per row. At y
          // = 5 it holds for x up to 3 and from 8 on; only the right side is darkened, as the
          // factor on the left is 1.0.
          if (std::abs(x * 2 - 11) >= y - 1) col = shade(col, x > 5 ? 0.8 : 1.0);
          return col;
        }, c(248, 160, 48));
        return {img, false, "candy corn", "prop"};
      }
    case Material::Basalt:
      if (index == 0 || index == 1) {
        bool up = index == 0;
        Image img = within(m, [&](int x, int y) {
          Rgb col = cylinder(kBasalt, x, 0, w, y);
          // Measures rows from the top for the stalagmite and from the bottom for the stalactite,
          // so the seam pattern is the same one turned over.
          int ty = up ? y : h - 1 - y;
          // In the middle column the test holds for two rows out of every five, which breaks the
          // seam into dashes.
          if (x == w / 2 && (ty * 7 + x) % 5 < 2) col = c(200, 72, 28);  // a glowing seam
          // The drip comes after the seam so that it covers it in the last three rows.
          if (!up && y >= h - 3) col = y == h - 1 ? c(255, 220, 96) : c(255, 140, 40);  // molten drip
          return col;
        }, kBasalt[2]);
        return {img, false, up ? "stalagmite" : "dripping stalactite", "prop"};
      }
      {
        Image img = paintMaterial(t, m);
        Image shadeImg(w, h);
        pillow(shadeImg, m, kBasalt);
        // The painter reads img while within builds a separate image; the assignment happens only
        // once that is done, so each pixel still sees the material as first painted.
        img = within(m, [&](int x, int y) {
          Rgb a = img.at(x, y), b = shadeImg.at(x, y);
          // Strongly red pixels count as glowing and keep their full colour. The rest are blended
          // half and half with the pillow shading, which gives the flat material a rounded body.
          return (a.r > 140) ? a : mix(a, b, 0.5);
        }, kBasalt[2]);
        return {img, false, "lava boulder", "prop"};
      }
    case Material::Ice:
      if (index == 0) {
        Image img = within(m, [&](int x, int y) {
          Rgb col = cylinder(kIce, x, 0, w, y);
          // The glint stops six rows above the bottom, before the tapering tip.
          if (x == 3 && y < h - 6) col = kIce[4];
          return col;
        }, kIce[2]);
        return {img, false, "icicle", "prop"};
      }
      if (index == 1) {
        Image img(w, h);
        pillow(img, m, kSnow, 0, 0, 0.9);
        return {clip(img, m, kSnow[3]), false, "snowdrift", "prop"};
      }
      {
        Image img = within(m, [&](int x, int y) {
          bool left = x * 2 < 13, upper = y < 10;
          // Four flat facets, split at column 6/7 and row 10, with the left and upper ones
          // lighter.
          Rgb col = upper ? (left ? kIce[4] : kIce[2]) : (left ? kIce[3] : kIce[1]);
          // The allowed width grows with the distance from the nearer tip, so this finds the
          // slanted edges at both ends. It assumes a crystal 14 wide and 20 tall.
          if (std::abs(x * 2 - 13) >= std::min(y, 19 - y) + 1) col = left ? kIce[3] : kIce[0];
          // The doubled x picks columns 6 and 7, the two on either side of the centre line, as the
          // bright ridge.
          if (x * 2 == 13 - 1 || x * 2 == 13 + 1) col = mix(col, kWhite, 0.4);
          return col;
        }, kIce[2]);
        return {img, false, "ice crystal", "prop"};
      }
  }
  // Reached only when the material matches none of the cases, since each case returns for any
  // index.
  return {paintMaterial(t, m), false, "decoration", "prop"};
}

namespace {

// Pillow shading on a fresh image of the mask's size. What lies outside the mask stays black, so
// the result can be laid straight onto a scene with over.
Image shaded(const Mask& m, const std::vector<Rgb>& r, double rim = 0.75) {
  Image img(m.w, m.h);
  pillow(img, m, r, 0, 0, rim);
  return img;
}

// Paints src over dst where src is not black.
void over(Image& dst, const Image& src, int x = 0, int y = 0) {
  // Black acts as the transparent colour, so a source cannot paint true black; dark details here
  // use near-black tones instead.
  Rgb skip = kBlack;
  dst.blit(src, x, y, &skip);
}

// A mask of the union of a few ellipses (cx, cy, rx, ry).
Mask blobs(int w, int h, std::initializer_list<std::array<double, 4>> e) {
  Mask m(w, h);
  for (const auto& b : e) m |= ellipseMask(w, h, b[0], b[1], b[2], b[3]);
  return m;
}

// ---- Meadow ----------------------------------------------------------------

std::vector<TerrainPiece> meadowProps(const Theme& t) {
  std::vector<TerrainPiece> p;
  const std::vector<Rgb> wood = {c(96, 62, 36), c(134, 92, 54), c(170, 124, 76), c(204, 160, 104)};
  {  // A rail fence: pointed posts and two rails.
    Image img(40, 14);
    for (int px : {1, 13, 25, 37}) {
      for (int y = 0; y < 14; ++y)
        for (int x = px; x < px + 3; ++x) {
          // In the top row only the middle pixel of the three is drawn, which gives the post its
          // point.
          if (y == 0 && x != px + 1) continue;
          img.set(x, y, x == px ? wood[3] : (x == px + 2 ? wood[0] : wood[2]));
        }
    }
    // Rails fill only pixels that are still black. They have to come after the posts, which then
    // appear to stand in front.
    for (int ry : {3, 8})
      for (int x = 0; x < 40; ++x)
        for (int y = ry; y < ry + 2; ++y)
          if (img.at(x, y) == kBlack) img.set(x, y, y == ry ? wood[2] : wood[1]);
    p.push_back({img, false, "fence", "prop"});
  }
  {  // A tree stump with flaring roots and growth rings on top.
    Mask m = Mask::from(20, 12, [](int x, int y) {
      // The trunk is 12 pixels wide down to row 7, then each side gains 1.1 pixels a row. At y =
      // 11 the half width is 10.4, enough to fill all 20 columns.
      double half = 6 + (y > 7 ? (y - 7) * 1.1 : 0);
      return std::fabs(x + 0.5 - 10) <= half;
    });
    Image img = within(m, [&](int x, int y) {
      if (y < 3) {
        // Squashing x and stretching y turns the distance into flat ovals, and its whole part, odd
        // or even, picks the light or dark ring. The outer pixels of row 0 are bark, which rounds
        // the rim.
        double r = std::hypot((x + 0.5 - 10) / 1.6, (y - 1.0) * 1.5);
        return y == 0 && std::fabs(x + 0.5 - 10) > 5 ? kBark[2] : (static_cast<int>(r) % 2 ? c(214, 174, 116) : c(186, 142, 90));
      }
      return bark(x, y, 3, 14, t.seed);
    }, kBark[2]);
    p.push_back({img, false, "tree stump", "prop"});
  }
  {  // A log lying on its side, its cut end to the left.
    // Only the first four columns are shaped, by an ellipse that rounds the cut end; from x = 4 on
    // the log fills its whole height.
    Mask m = Mask::from(40, 12, [](int x, int y) {
      double dy = (y + 0.5 - 6) / 6;
      return x >= 0 && dy * dy <= 1.0 && (x > 3 || std::pow((x + 0.5 - 4) / 4.0, 2) + dy * dy <= 1.0);
    });
    Image img = within(m, [&](int x, int y) {
      double dy = (y + 0.5 - 6) / 6;
      // The cut face uses a narrower ellipse than the outline, 3.0 against 4.0, which leaves a
      // thin rim of bark at the left.
      if (x < 6 && std::pow((x + 0.5 - 4) / 3.0, 2) + dy * dy <= 1.0) {
        double r = std::hypot((x + 0.5 - 4) * 1.6, (y + 0.5 - 6));
        return static_cast<int>(r * 0.9) % 2 ? c(218, 180, 120) : c(180, 136, 84);
      }
      // dy runs from about -0.92 to 0.92, so the ramp value falls from roughly 0.82 at the top to
      // 0.08 underneath.
      Rgb col = ramp(kBark, 0.85 - (dy + 1) * 0.4, x, y);
      if ((x * 7 + y * 3) % 13 == 0) col = kBark[0];
      return col;
    }, kBark[2]);
    for (int x = 14; x < 20; ++x) img.set(x, 0, kLeaves[2]);  // a little moss
    p.push_back({clip(img, m, kBark[2]), false, "log", "prop"});
  }
  {  // A mossy rock.
    Mask m = blobs(24, 16, {{12, 10, 11.5, 6.5}, {9, 7, 7, 6}});
    Image img = shaded(m, kGrey);
    // Moss depth follows the upper outline. The hash is keyed on x, so each column gets a fixed
    // thickness of two or three pixels, with the topmost one lighter.
    auto d = depthsOf(m);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x)
        if (m.at(x, y) && d[static_cast<size_t>(y) * 24 + x].up < 2 + static_cast<int>(hashUnit(x, 1, t.seed) * 2))
          img.set(x, y, d[static_cast<size_t>(y) * 24 + x].up == 0 ? kLeaves[3] : kLeaves[2]);
    p.push_back({img, false, "mossy rock", "prop"});
  }
  {  // A clump of mushrooms.
    Image img(16, 12);
    const std::vector<Rgb> cap = {c(120, 64, 32), c(160, 92, 48), c(196, 128, 72), c(224, 168, 112)};
    // sh is the stem's height from the bottom row, so 12 - sh is both its top and the cap's
    // centre. The cap goes on after the stem and hides its upper end, and the taller second
    // mushroom overlaps the first.
    for (auto [sx, sw, sh, cx, crx, cry] : {std::tuple{3, 2, 7, 4.0, 4.0, 2.6}, std::tuple{10, 2, 9, 11.0, 5.0, 3.0}}) {
      img.fill(sx, 12 - sh, sw, sh, c(232, 220, 196));
      img.fill(sx + sw - 1, 12 - sh, 1, sh, c(196, 184, 160));
      over(img, shaded(ellipseMask(16, 12, cx, 12.0 - sh, crx, cry), cap));
    }
    p.push_back({img, false, "mushrooms", "prop"});
  }
  {  // Set piece: a big tree with a broad crown (the crown is solid too).
    const int w = 80, h = 120;
    // The crown reaches below row 40, where the trunk mask begins, so the trunk's cut-off top is
    // hidden behind leaves.
    Mask crown = blobs(w, h, {{40, 30, 30, 24}, {20, 42, 18, 14}, {60, 42, 18, 14}, {40, 14, 20, 13}, {28, 22, 14, 11}, {54, 24, 14, 11}});
    Mask trunk = Mask::from(w, h, [](int x, int y) {
      if (y < 40) return false;
      // The foot widens with the square of the depth below row 100: at y = 119 flare is 1 and the
      // half width 15, against 6 along most of the stem.
      double flare = y > 100 ? (y - 100) / 19.0 : 0;
      double half = 6 + flare * flare * 9 + (y < 56 ? (56 - y) * 0.1 : 0);
      bool stem = std::fabs(x + 0.5 - 40) <= half;
      // A branch is a band within 2.5 pixels of a slanted line that climbs away from the trunk;
      // near the trunk it sits at about y = 52, at x = 25 near 45.
      bool branchL = y > 44 && y < 52 && x > 24 && x < 40 && std::fabs(y - (52 - (40 - x) * 0.45)) < 2.5;
      bool branchR = y > 46 && y < 56 && x > 40 && x < 58 && std::fabs(y - (56 - (x - 40) * 0.5)) < 2.5;
      return stem || branchL || branchR;
    });
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (trunk.at(x, y)) img.set(x, y, bark(x, y, 33, 14, t.seed));
    // The leaves get their own image because foliage reads colours back while it speckles; over
    // then lays the finished crown on the trunk.
    Image leaves(w, h);
    foliage(leaves, crown, t.seed + 8, 0, 0, false);
    over(img, leaves);
    // Apples.
    for (auto [ax, ay] : {std::pair{30, 30}, {52, 20}, {18, 44}, {60, 46}, {42, 40}}) {
      img.set(ax, ay, c(220, 48, 48));
      img.set(ax + 1, ay, c(190, 32, 40));
      img.set(ax, ay + 1, c(190, 32, 40));
      img.set(ax + 1, ay + 1, c(150, 24, 32));
    }
    p.push_back({img, false, "big tree", "set piece"});
  }
  {  // Set piece: a grassy hill, flat enough at its foot to join the ground.
    const int w = 160, h = 56;
    Mask m = Mask::from(w, h, [&](int x, int y) {
      double u = (x + 0.5) / w;
      // The sine is close to zero at both ends, so the top sits near h - 1 there and the hill
      // thins out to about a single row. In the middle it rises to about row 12, and the second
      // sine makes the two slopes uneven.
      double top = h - 1 - (h - 4) * std::pow(std::sin(u * kPi), 1.6) * (0.9 + 0.1 * std::sin(u * 11));
      return y >= top;
    });
    Image img = paintMaterial(t, m, {true, false, false, false});
    p.push_back({img, false, "grassy hill", "set piece"});
  }
  {  // Set piece: a natural arch of earth, grass on top, roots below.
    const int w = 128, h = 64;
    Mask m = Mask::from(w, h, [&](int x, int y) {
      // The opening is a half circle of radius 44 centred on the middle of the bottom edge. It
      // runs from x = 20 to 108 at the foot and reaches up to row 20.
      double dx = (x + 0.5 - w / 2.0) / 44, dy = (y + 0.5 - h) / 44;
      // The cubed distance from the centre leaves the top nearly level over the opening and lowers
      // it by up to 10 rows at the ends.
      double top = 6 + 4 * std::sin(x * 0.07) + 10 * std::pow(std::fabs(x + 0.5 - w / 2.0) / (w / 2.0), 3);
      return y >= top && dx * dx + dy * dy > 1.0;
    });
    p.push_back({paintMaterial(t, m, {true, false, true, true}), false, "earth arch", "set piece"});
  }
  return p;
}

// ---- Dirt -----------------------------------------------------------------

std::vector<TerrainPiece> dirtProps(const Theme& t) {
  std::vector<TerrainPiece> p;
  const std::vector<Rgb> timber = {c(70, 44, 26), c(104, 68, 40), c(140, 96, 58), c(176, 130, 84)};
  {  // Mine timbers: two posts under a beam; the way between stays open.
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        bool beam = y < 5, post = (x >= 2 && x < 6) || (x >= 26 && x < 30);
        if (!beam && !post) continue;
        // The beam is chosen before the posts, so it runs unbroken across their tops. Each post
        // passes its own left edge, 2 or 26, so that both are rounded in the same way.
        Rgb col = beam ? ramp(timber, y == 0 ? 1.0 : (y == 4 ? 0.0 : 0.6), x, y) : cylinder(timber, x, x < 16 ? 2 : 26, 4, y);
        if (beam && (x * 5 + y * 3) % 17 == 0) col = timber[0];
        img.set(x, y, col);
      }
    for (int x : {3, 27}) img.set(x, 2, c(200, 200, 210));  // nails
    p.push_back({img, false, "mine timbers", "prop"});
  }
  {  // A mine cart on two wheels.
    Image img(28, 18);
    // This fill only lays down the silhouette. The loop below recolours whatever is not black, so
    // the fill colour itself never shows.
    fillPoly(img, {{0, 0}, {28, 0}, {25, 13}, {3, 13}}, c(120, 84, 56));
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 28; ++x)
        if (!(img.at(x, y) == kBlack)) {
          Rgb col = (x % 7 == 3) ? c(96, 66, 42) : ramp(timber, 0.7 - y * 0.04, x, y);
          // The metal rim overrides planks and seams, and row 0 then overrides row 1's tone with a
          // brighter one.
          if (y < 2) col = c(150, 150, 160);
          if (y == 0) col = c(200, 204, 214);
          img.set(x, y, col);
        }
    for (int cx : {7, 20}) {
      // Wheels come after the body so that they overlap its lower edge. Their centres, 7.5 and
      // 20.5, lie evenly about the middle of the 28 pixels.
      img.disc(cx + 0.5, 14.5, 3.5, c(60, 60, 70));
      img.disc(cx + 0.5, 14.5, 1.5, c(150, 150, 160));
    }
    p.push_back({img, false, "mine cart", "prop"});
  }
  {  // A bone half buried.
    Image img(24, 8);
    const std::vector<Rgb> bone = {c(168, 156, 132), c(206, 196, 172), c(236, 228, 208), c(252, 248, 236)};
    Mask m = blobs(24, 8, {{3, 2.5, 2.6, 2.4}, {3, 5.5, 2.6, 2.4}, {21, 2.5, 2.6, 2.4}, {21, 5.5, 2.6, 2.4}});
    // The shaft joins the same mask as the four knobs, so the shading treats the bone as one body
    // with no edges where the parts meet.
    for (int y = 2; y < 6; ++y)
      for (int x = 3; x < 21; ++x) m.set(x, y);
    over(img, shaded(m, bone, 0.85));
    p.push_back({img, false, "old bone", "prop"});
  }
  {  // A geode: a rock split open on violet crystals.
    Mask m = blobs(20, 16, {{10, 9, 9.5, 7}});
    Image img = shaded(m, kGrey);
    Mask hollow = ellipseMask(20, 16, 10, 9, 5.5, 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        if (hollow.at(x, y)) {
          // Two crossing sets of diagonals make the facets. x - y may be negative, but a remainder
          // of zero does not depend on the sign, so the pattern runs on unbroken.
          bool facet = (x + y) % 3 == 0;
          img.set(x, y, facet ? c(236, 200, 255) : ((x - y) % 4 == 0 ? c(120, 64, 184) : c(168, 104, 224)));
        }
    p.push_back({img, false, "geode", "prop"});
  }
  {  // Roots hanging from a ceiling.
    Image img(24, 20);
    for (int i = 0; i < 6; ++i) {
      // Roots start four pixels apart with up to two pixels of jitter, and the length of 8 to 19
      // rows always fits the height of 20.
      double x = 2 + i * 4 + hashUnit(i, 1, t.seed) * 2;
      int len = 8 + static_cast<int>(hashUnit(i, 2, t.seed) * 12);
      for (int y = 0; y < len; ++y) {
        double xx = x + std::sin(y * 0.5 + i) * 1.2;
        Rgb col = y == len - 1 ? c(232, 214, 170) : (i % 2 ? c(196, 170, 120) : c(170, 140, 96));
        img.set(static_cast<int>(xx), y, col);
        // The first four rows get a second, darker pixel so that the roots look thicker where they
        // leave the ceiling.
        if (y < 4) img.set(static_cast<int>(xx) + 1, y, c(120, 88, 56));
      }
    }
    img.fill(0, 0, 24, 1, c(120, 88, 56));
    p.push_back({img, false, "hanging roots", "prop"});
  }
  {  // Set piece: a cave arch with teeth of rock hanging inside.
    const int w = 144, h = 72;
    Mask m = Mask::from(w, h, [&](int x, int y) {
      double dx = (x + 0.5 - w / 2.0) / 56, dy = (y + 0.5 - h) / 54;
      bool solid = dx * dx + dy * dy > 1.0;
      if (!solid) {  // stalactites along the inner curve
        // edge is the height of the arch's inner curve in this column; teeth grow down from it.
        double edge = h - 54 * std::sqrt(std::max(0.0, 1 - dx * dx));
        // Negative sine values are cut to zero, which leaves gaps between the teeth. x / 8 gives
        // eight columns in a row the same hash, so a tooth's length, at most 11, changes in steps
        // and not per pixel.
        double tooth = std::max(0.0, std::sin(x * 0.42 + 1.2)) * (6 + 5 * hashUnit(x / 8, 3, t.seed));
        // Teeth shrink towards the sides and vanish once |dx| passes about 0.91, which keeps the
        // feet of the arch clear.
        solid = y < edge + tooth * std::max(0.0, 1 - std::fabs(dx) * 1.1);
      }
      // The wavy upper edge is cut last.
      return solid && y >= 2 + static_cast<int>(3 * std::sin(x * 0.05));
    });
    p.push_back({paintMaterial(t, m, {true, false, true, true}), false, "cave arch", "set piece"});
  }
  {  // Set piece: a heap of boulders bedded in earth.
    const int w = 112, h = 56;
    Mask earth = Mask::from(w, h, [&](int x, int y) { return y >= h - 12 - 10 * std::sin((x + 0.5) / w * kPi); });
    Image img = paintMaterial(t, earth, {true, false, true, true});
    struct B {
      double x, y, rx, ry;
    };
    // Drawn in list order, so later boulders cover earlier ones; the two with the smallest y come
    // after the lower three and rest on top of them.
    for (B b : {B{22, 40, 16, 12}, B{52, 36, 20, 16}, B{84, 42, 18, 12}, B{38, 23, 13, 10}, B{68, 19, 14, 11}, B{97, 35, 10, 8}}) {
      Mask m = Mask::from(w, h, [&](int x, int y) {
        double dx = (x + 0.5 - b.x) / b.rx, dy = (y + 0.5 - b.y) / b.ry;
        double a = std::atan2(dy, dx);
        // The noise is sampled along a circle, so the outline closes without a jump where atan2
        // wraps from kPi to -kPi. For noise from 0 to 1 the limit runs from 0.725 to 0.975 and
        // dents the ellipse; b.x in the seed makes each boulder different.
        return dx * dx + dy * dy <= 0.85 + 0.25 * (tileNoise(std::cos(a) * 8 + 8, std::sin(a) * 8 + 8, 32, 4, t.seed + static_cast<uint32_t>(b.x)) - 0.5);
      });
      over(img, shaded(m, kGrey));
      // Specks go on before the next boulder is laid, so they vanish wherever that one covers this
      // one.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (m.at(x, y) && hashUnit(x, y, t.seed + 5) < 0.05) img.set(x, y, kGrey[0]);
    }
    p.push_back({img, false, "boulder heap", "set piece"});
  }
  return p;
}

// ---- Columns ----------------------------------------------------------------

Rgb fluted(int x, int x0, int w, int y) {
  // Flutes are counted from x0 and not from the image's edge, so columns of equal width look the
  // same wherever they stand. With x0 = 18 and w = 12 the dark ones are 20, 24 and 28.
  Rgb col = cylinder(kMarble, x, x0, w, y);
  if ((x - x0) % 4 == 2 && x > x0 && x < x0 + w - 1) col = shade(col, 0.84);
  return col;
}

std::vector<TerrainPiece> columnProps(const Theme& t) {
  std::vector<TerrainPiece> p;
  {  // A broken column with a jagged top.
    // The sine makes the teeth of the break, and the two side terms tilt it: one row higher at the
    // far left, two rows lower on the right.
    Mask m = Mask::from(16, 28, [&](int x, int y) { return y >= 4 + 3 * std::sin(x * 1.3) + (x > 9 ? 2 : 0) - (x < 4 ? 1 : 0); });
    auto d = depthsOf(m);
    Image img = within(m, [&](int x, int y) {
      if (y >= 25) return y == 25 ? kMarble[4] : kMarble[1];
      // The first two pixels below the break are plain light stone, so the fracture shows as a
      // fresh edge and the flutes begin beneath it.
      return d[static_cast<size_t>(y) * 16 + x].up < 2 ? kMarble[3] : fluted(x, 0, 16, y);
    }, kMarble[2]);
    p.push_back({img, false, "broken column", "prop"});
  }
  {  // An amphora.
    Mask m = Mask::from(16, 22, [](int x, int y) {
      double u = std::fabs(x + 0.5 - 8);
      // From top to bottom these are lip, neck, belly and foot. The belly peaks at a half width of
      // about 7.47 in rows 12 and 13, which covers columns 1 to 14, the same span the cylinder
      // shading below is given.
      double half = y < 2 ? 4 : (y < 6 ? 2.2 : (y < 20 ? 2.5 + 5 * std::sin((y - 5) / 15.0 * kPi) : 3.5));
      return u <= half;
    });
    Image img = within(m, [&](int x, int y) {
      Rgb col = cylinder({c(120, 56, 32), c(168, 84, 44), c(204, 112, 60), c(232, 150, 92)}, x, 1, 14, y);
      if (y == 10 || y == 14) col = c(40, 28, 24);            // painted bands
      // Bars on every third column fill the rows between the two bands.
      if (y > 10 && y < 14 && (x % 3 == 0)) col = c(40, 28, 24);
      return col;
    }, c(180, 96, 52));
    p.push_back({img, false, "amphora", "prop"});
  }
  {  // A pedestal with mouldings.
    Image img(24, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        bool inset = y >= 3 && y < 13;
        // The middle part is two pixels narrower on each side, leaving columns 2 to 21, which
        // match the cylinder's start of 2 and width of 20.
        if (inset && (x < 2 || x > 21)) continue;
        Rgb col = inset ? cylinder(kMarble, x, 2, 20, y) : (y == 0 || y == 13 ? kMarble[4] : (y == 2 || y == 15 ? kMarble[0] : kMarble[2]));
        img.set(x, y, col);
      }
    p.push_back({img, false, "pedestal", "prop"});
  }
  {  // A column drum lying on its side.
    Image img(24, 14);
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 24; ++x) {
        Rgb col = ramp(kMarble, 1.0 - std::fabs(y + 0.5 - 5) / 8.0, x, y);
        // The drum lies on its side, so its flutes run along it as dark rows and not as columns.
        if (y % 4 == 2) col = shade(col, 0.85);
        // The end rims replace the flute shading, so this must stay after it.
        if (x < 2 || x > 21) col = x == 0 ? kMarble[4] : (x == 23 ? kMarble[0] : kMarble[2]);
        img.set(x, y, col);
      }
    p.push_back({img, false, "fallen drum", "prop"});
  }
  {  // An obelisk with a gilded cap.
    Mask m = Mask::from(12, 48, [](int x, int y) {
      // The cap widens by 0.9 a row on each side, to 4.95 at row 5. The shaft starts at 4.5 and
      // gains only 0.035 a row, reaching about 5.9 at the foot.
      double half = y < 6 ? (y + 0.5) * 0.9 : 4.5 + (y - 6) * 0.035;
      return std::fabs(x + 0.5 - 6) <= half;
    });
    Image img = within(m, [&](int x, int y) {
      if (y < 6) return x < 6 ? c(255, 224, 120) : c(200, 152, 56);
      Rgb col = x < 6 ? kMarble[3] : kMarble[1];
      // The cap has already returned, so the signs fall on rows 13, 22, 31 and 40, each four
      // pixels wide.
      if (y % 9 == 4 && x > 3 && x < 8) col = c(150, 142, 132);  // carved signs
      return col;
    }, kMarble[2]);
    p.push_back({img, false, "obelisk", "prop"});
  }
  {  // Set piece: a temple front on three steps.
    const int w = 160, h = 100;
    Image img(w, h);
    // Paints one block of the style's material straight onto the temple. x1 and y1 are exclusive,
    // so blocks that share a bound meet without overlap or gap.
    auto band = [&](int x0, int x1, int y0, int y1, Sides s) {
      Mask m = Mask::from(w, h, [&](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
      over(img, paintMaterial(t, m, s));
    };
    // Each step is six pixels shorter at both ends than the one below. The top one starts at row
    // 80, exactly where the column loop stops.
    band(0, 160, 92, 100, kAllOpen);
    band(6, 154, 86, 92, kAllOpen);
    band(12, 148, 80, 86, kAllOpen);
    for (int i = 0; i < 5; ++i) {
      // Columns start at 18, 44, 70, 96 and 122. The shafts fill rows 30 to 79, and the capitals
      // above them, rows 27 to 29, stick out two pixels on each side.
      int x0 = 18 + i * 26;
      for (int y = 30; y < 80; ++y)
        for (int x = x0; x < x0 + 12; ++x) {
          Rgb col = (y < 33 || y >= 77) ? (y == 30 || y == 77 ? kMarble[4] : kMarble[1]) : fluted(x, x0, 12, y);
          img.set(x, y, col);
        }
      for (int x = x0 - 2; x < x0 + 14; ++x)
        for (int y = 27; y < 30; ++y) img.set(x, y, y == 27 ? kMarble[4] : kMarble[2]);
    }
    // Rows 18 to 26 rest on the capitals, and row 18 is also the foot of the pediment.
    band(8, 152, 18, 27, {true, true, true, true});
    Mask ped = Mask(w, h);
    fillPoly(ped, {{4, 18}, {80, 0}, {156, 18}});
    Image pi(w, h);
    pillow(pi, ped, kMarble, 0, 0, 0.8);
    Mask tymp(w, h);
    // The inner triangle is painted flat over the shaded pediment, so the lit marble stays visible
    // as a frame. It is drawn on pi first, and both then go onto the temple together.
    fillPoly(tymp, {{22, 15}, {80, 4}, {138, 15}});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (tymp.at(x, y)) pi.set(x, y, ramp({c(196, 188, 176), c(214, 208, 196)}, 0.5, x, y));
    over(img, pi);
    p.push_back({img, false, "temple front", "set piece"});
  }
  {  // Set piece: an aqueduct of two arches.
    const int w = 128, h = 64;
    Mask m = Mask::from(w, h, [&](int x, int y) {
      for (int a = 0; a < 2; ++a) {
        double cx = 32 + a * 64, dx = (x + 0.5 - cx) / 22;
        // The width test must come first: it stops the square root from getting a negative number.
        // Each opening is 44 wide, with its crown near row 22 and its curve starting at about row
        // 44, and a pier 20 pixels wide is left between the two.
        if (std::fabs(dx) < 1 && y > 36 - 22 * std::sqrt(1 - dx * dx) + 8 && y >= 22) return false;
      }
      return true;
    });
    p.push_back({paintMaterial(t, m, {true, false, true, true}), false, "aqueduct", "set piece"});
  }
  return p;
}

// ---- Pink -------------------------------------------------------------------

std::vector<TerrainPiece> candyProps(const Theme& t) {
  std::vector<TerrainPiece> p;
  const Rgb red = c(232, 40, 72), white = c(255, 246, 248);
  {  // A candy cane, hooked at the top.
    Image img(14, 40);
    Mask m(14, 40);
    thickLine(m, 9.5, 10, 9.5, 40, 4);
    for (int a = 0; a <= 18; ++a) {
      double ang = kPi * a / 18;
      // The hook is a half circle about (6, 10) from the staff at x = 9.5 to the tip at 2.5. A
      // piece spans 0.2 radians but the angle advances only about 0.17, so the pieces overlap and
      // leave no gaps.
      thickLine(m, 6 + 3.5 * std::cos(ang), 6 - 3.5 * std::sin(ang) + 4, 6 + 3.5 * std::cos(ang + 0.2), 6 - 3.5 * std::sin(ang + 0.2) + 4, 4);
    }
    thickLine(m, 2.5, 10, 2.5, 13, 4);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 14; ++x)
        if (m.at(x, y)) {
          // x + y is constant along a diagonal, so dividing by 3 gives slanted stripes three
          // pixels wide.
          Rgb col = ((x + y) / 3) % 2 ? red : white;
          if (x == 8 || (y < 8 && m.at(x, y - 1) == false)) col = mix(col, kWhite, 0.5);
          // Shading the right edge comes after the highlight, so it dims whatever colour the pixel
          // has by then.
          if (!m.at(x + 1, y)) col = shade(col, 0.8);
          img.set(x, y, col);
        }
    p.push_back({img, false, "candy cane", "prop"});
  }
  {  // A cupcake with a cherry.
    Image img(20, 22);
    fillPoly(img, {{2, 12}, {18, 12}, {16, 22}, {4, 22}}, c(120, 200, 232));
    // The plain case marks the shape and is then recoloured in pleats of three columns: dark,
    // light and middle.
    for (int y = 12; y < 22; ++y)
      for (int x = 0; x < 20; ++x)
        if (!(img.at(x, y) == kBlack)) img.set(x, y, x % 3 == 0 ? c(80, 160, 208) : (x % 3 == 1 ? c(144, 216, 240) : c(112, 192, 228)));
    // Three stacked ellipses, each narrower than the one below, are shaded as one swirl and hide
    // the top edge of the case.
    Mask cream = blobs(20, 22, {{10, 11, 9, 3.5}, {10, 8, 7, 3}, {10, 5.5, 4.5, 2.5}});
    over(img, shaded(cream, {c(232, 176, 200), c(248, 208, 224), c(255, 232, 242), c(255, 250, 252)}, 0.9));
    img.disc(10, 2.5, 2.5, red);
    img.set(9, 1, kWhite);
    p.push_back({img, false, "cupcake", "prop"});
  }
  {  // Three gumdrops.
    Image img(28, 12);
    struct G {
      double x, r;
      Rgb a, b;
    };
    for (G g : {G{6, 6, c(120, 208, 96), c(184, 240, 160)}, G{15, 7, c(240, 176, 48), c(255, 224, 128)}, G{23, 5.5, c(176, 96, 224), c(216, 168, 248)}}) {
      Mask m = Mask::from(28, 12, [&](int x, int y) {
        // The ellipse is centred on the bottom edge, so only its upper half shows, as a dome 1.7
        // times as high as its radius: about 10 rows for r = 6.
        double dx = (x + 0.5 - g.x) / g.r, dy = (y + 0.5 - 12) / (g.r * 1.7);
        return dx * dx + dy * dy <= 1.0;
      });
      // The four-step ramp is derived from the two given colours, with a darker shadow and a paler
      // light added at the ends.
      Image gi = shaded(m, {shade(g.a, 0.7), g.a, g.b, mix(g.b, kWhite, 0.5)}, 0.85);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 28; ++x)
          if (m.at(x, y) && hashUnit(x, y, t.seed + 3) < 0.1) gi.set(x, y, kWhite);  // sugar
      over(img, gi);
    }
    p.push_back({img, false, "gumdrops", "prop"});
  }
  {  // A sweet in a twisted wrapper.
    Image img(28, 12);
    fillPoly(img, {{0, 1}, {7, 5}, {7, 7}, {0, 11}}, c(96, 200, 232));
    fillPoly(img, {{28, 1}, {21, 5}, {21, 7}, {28, 11}}, c(96, 200, 232));
    // Stripes are put on the two wrapper ends before the sweet is drawn, so they cannot run across
    // its body.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 28; ++x)
        if (!(img.at(x, y) == kBlack) && (y % 3 == 0)) img.set(x, y, c(176, 232, 248));
    Mask body = ellipseMask(28, 12, 14, 6, 8, 6);
    Image bi = shaded(body, {c(168, 24, 88), c(216, 48, 120), c(244, 96, 160), c(255, 176, 208)}, 0.85);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 28; ++x)
        if (body.at(x, y) && (x + y) % 5 == 0) bi.set(x, y, c(255, 220, 236));
    over(img, bi);
    p.push_back({img, false, "wrapped sweet", "prop"});
  }
  {  // A ring doughnut, iced and sprinkled.
    Mask ring = Mask::from(24, 16, [](int x, int y) {
      double dx = (x + 0.5 - 12) / 12, dy = (y + 0.5 - 8) / 8;
      double ix = (x + 0.5 - 12) / 4.5, iy = (y + 0.5 - 8) / 3;
      // Inside the outer ellipse and outside the inner one; the hole measures 9 by 6.
      return dx * dx + dy * dy <= 1 && ix * ix + iy * iy > 1;
    });
    Image img = shaded(ring, {c(136, 80, 40), c(176, 112, 56), c(208, 148, 80), c(232, 184, 120)});
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        // The cast cuts towards zero, so the icing's lower edge moves between rows 8 and 10 and
        // looks as if it had run. Below it the bare dough stays.
        if (!ring.at(x, y) || y > 9 + static_cast<int>(std::sin(x * 0.9) * 1.5)) continue;
        Rgb col = y < 3 ? c(255, 200, 224) : c(248, 160, 200);
        double hs = hashUnit(x, y, t.seed + 4);
        // About one pixel in eight is a sprinkle, and the same hash value splits them into three
        // equal shares of 0.04 per colour.
        if (hs < 0.12) col = hs < 0.04 ? c(255, 240, 96) : (hs < 0.08 ? c(112, 216, 232) : kWhite);
        img.set(x, y, col);
      }
    p.push_back({img, false, "doughnut", "prop"});
  }
  {  // Set piece: a three-tier cake with cherries on top.
    const int w = 128, h = 84;
    Image img(w, h);
    struct Tier {
      int x0, x1, y0, y1;
    };
    // The row ranges meet exactly, 6 to 28, 28 to 52 and 52 to 84, and each tier is 16 pixels
    // narrower on both sides than the one below.
    for (Tier tr : {Tier{0, 128, 52, 84}, Tier{16, 112, 28, 52}, Tier{32, 96, 6, 28}}) {
      Mask m = Mask::from(w, h, [&](int x, int y) { return x >= tr.x0 && x < tr.x1 && y >= tr.y0 && y < tr.y1; });
      Image ti = paintMaterial(t, m, kAllOpen, 0, 0);
      // A band of cream round the middle of each tier.
      int mid = (tr.y0 + tr.y1) / 2 + 3;
      // The band follows the tier's own bounds. For the lowest, mid is (52 + 84) / 2 + 3 = 71, so
      // cream covers rows 71 to 73; it goes onto ti before the tier joins the cake.
      for (int x = tr.x0; x < tr.x1; ++x)
        for (int y = mid; y < mid + 3; ++y) ti.set(x, y, y == mid ? c(255, 250, 236) : c(248, 228, 200));
      over(img, ti);
    }
    for (int i = 0; i < 4; ++i) {
      double cx = 40 + i * 16;
      // The cherries fill the rows above the top tier, which begins at row 6, and dip slightly
      // into it; the dark strip at row 6 marks the underside.
      img.disc(cx, 3.5, 3.5, red);
      img.set(static_cast<int>(cx) - 1, 1, kWhite);
      img.fill(static_cast<int>(cx), 6, 2, 1, c(160, 24, 48));
    }
    p.push_back({img, false, "layer cake", "set piece"});
  }
  {  // Set piece: a grove of giant lollipops.
    const int w = 112, h = 104;
    Image img(w, h);
    struct L {
      double x, y, r;
      Rgb a;
    };
    for (L l : {L{22, 36, 18, c(240, 56, 112)}, L{58, 20, 20, c(96, 200, 240)}, L{92, 44, 16, c(160, 96, 232)}}) {
      // The stick runs from the sweet's centre to the ground, and the disc painted next covers its
      // upper part, so no exact joint has to be worked out.
      img.fill(static_cast<int>(l.x) - 2, static_cast<int>(l.y), 4, h - static_cast<int>(l.y), c(236, 236, 244));
      img.fill(static_cast<int>(l.x) + 1, static_cast<int>(l.y), 1, h - static_cast<int>(l.y), c(196, 196, 212));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double dx = x + 0.5 - l.x, dy = y + 0.5 - l.y, r = std::hypot(dx, dy);
          if (r > l.r) continue;
          // Four arms in two colours. The angle term goes down to -2, and the 10 keeps fmod's
          // argument positive.
          double s = std::fmod(std::atan2(dy, dx) / (2 * kPi) * 4 + r / 4.0 + 10, 1.0);
          Rgb col = s < 0.5 ? l.a : white;
          // The light is scaled by the radius, so sweets of different sizes get the same fall from
          // upper left to lower right.
          double li = 0.85 + 0.3 * std::clamp(0.5 - (dx + dy) / (2.5 * l.r), 0.0, 1.0);
          img.set(x, y, shade(col, r > l.r - 1.2 ? li * 0.8 : li));
        }
    }
    p.push_back({img, false, "lollipop grove", "set piece"});
  }
  return p;
}

// ---- Fire -------------------------------------------------------------------

// Columnar basalt: prisms of the given tops, lit from the left, hex-cut caps.
Image basaltColumns(int w, int h, const std::vector<int>& tops, int colW) {
  Image img(w, h);
  for (size_t i = 0; i < tops.size(); ++i) {
    // tops[i] is the first painted row of prism i, so a smaller number means a taller column. The
    // list should hold w / colW entries, such as 4 for 32 pixels at 8 each; with fewer, the right
    // side stays empty.
    int x0 = static_cast<int>(i) * colW;
    for (int y = tops[i]; y < h; ++y)
      for (int x = x0; x < std::min(w, x0 + colW); ++x) {
        int u = x - x0;
        // With colW = 8 the light face takes u = 0 and 1, the middle one 2 to 4 and the dark one 5
        // to 7. Column 0 is then blackened to part the prism from its neighbour.
        Rgb col = u < colW / 3 ? kBasalt[3] : (u < colW * 2 / 3 ? kBasalt[2] : kBasalt[1]);
        if (u == 0) col = kBasalt[0];
        // The order of these tests matters: the cap covers the dark left edge, joints come every
        // 11 rows counted from the prism's own top, and the glow on the right edge overrides them
        // all.
        if (y - tops[i] < 3) col = y == tops[i] ? kBasalt[4] : kBasalt[3];  // the flat top
        if ((y - tops[i]) % 11 == 10) col = kBasalt[0];                     // joints
        if (u == colW - 1 && (y * 3 + x) % 7 == 0) col = c(200, 64, 24);
        img.set(x, y, col);
      }
  }
  return img;
}

std::vector<TerrainPiece> fireProps(const Theme& t) {
  std::vector<TerrainPiece> p;
  p.push_back({basaltColumns(32, 40, {10, 0, 16, 6}, 8), false, "basalt columns", "prop"});
  {  // A vent: a little cone with a glowing mouth.
    // Row 0 is six pixels wide, columns 9 to 14, which is the span the glowing mouth below is
    // painted over.
    Mask m = Mask::from(24, 12, [](int x, int y) { return std::fabs(x + 0.5 - 12) <= 3 + y; });
    Image img = shaded(m, kBasalt);
    for (int y = 0; y < 4; ++y)
      for (int x = 9; x < 15; ++x)
        if (m.at(x, y)) img.set(x, y, y == 0 ? c(255, 232, 120) : c(255, 140, 40));
    p.push_back({img, false, "vent", "prop"});
  }
  {  // An obsidian shard.
    Image img(12, 24);
    fillPoly(img, {{6, 0}, {12, 10}, {9, 24}, {2, 24}, {0, 12}}, c(28, 22, 40));
    Image shine(12, 24);
    // Shares the left outline of the shard and stops short of its right side, so laying it on top
    // leaves a dark strip there as the shadowed face.
    fillPoly(shine, {{6, 0}, {8, 10}, {5, 24}, {2, 24}, {0, 12}}, c(64, 52, 96));
    over(img, shine);
    thickLine(img, 3, 12, 5, 4, 1, c(168, 152, 224));
    p.push_back({img, false, "obsidian shard", "prop"});
  }
  {  // A charred tree with embers in its cracks.
    Mask m(24, 40);
    // Trunk and branches are gathered in one mask before shading, so no shaded edges appear where
    // they fork.
    thickLine(m, 12, 40, 12, 8, 5);
    thickLine(m, 12, 22, 3, 10, 2.5);
    thickLine(m, 12, 18, 21, 6, 2.5);
    thickLine(m, 12, 12, 8, 2, 2);
    thickLine(m, 3, 10, 1, 4, 1.5);
    thickLine(m, 21, 6, 23, 1, 1.5);
    Image img = shaded(m, {c(24, 20, 24), c(40, 34, 38), c(58, 50, 54), c(78, 70, 72)});
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 24; ++x)
        if (m.at(x, y) && hashUnit(x, y, t.seed + 6) < 0.05) img.set(x, y, c(255, 128, 40));
    p.push_back({img, false, "charred tree", "prop"});
  }
  {  // Ember rocks.
    Mask m = blobs(24, 14, {{7, 9, 7, 5}, {16, 8, 8, 6}, {12, 5, 4, 4}});
    Image img = paintMaterial(t, m);
    p.push_back({img, false, "ember rocks", "prop"});
  }
  {  // Set piece: a volcano with a glowing crater and lava runs.
    const int w = 160, h = 96;
    Mask m = Mask::from(w, h, [&](int x, int y) {
      double u = std::fabs(x + 0.5 - w / 2.0);
      // Within 18 pixels of the centre the top sinks to 14.5, forming the crater. Outside it the
      // slope steepens with the power 1.3 and reaches row 96 at u = 80, the picture's edge.
      double top = u < 18 ? 10 + (18 - u) * 0.25 : 10 + std::pow((u - 18) / 62.0, 1.3) * 86;
      top += 2 * std::sin(x * 0.3);
      return y >= top;
    });
    Image img = paintMaterial(t, m, {true, false, true, true});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Lava is painted only on the mountain itself; without this the crater's glow would also
        // colour the air above the rim.
        if (!m.at(x, y)) continue;
        double u = x + 0.5 - w / 2.0;
        if (std::fabs(u) < 16 && y < 16) img.set(x, y, y < 13 ? c(255, 196, 64) : c(255, 120, 32));  // the crater
        for (double run : {-1.0, 1.0}) {
          // One stream runs down each side. It moves outwards 0.55 pixels a row and sways by up to
          // 5: at y = 54 it lies about 32 pixels from the centre, give or take the sway.
          double path = run * (10 + (y - 14) * 0.55 + 5 * std::sin(y * 0.15 + run));
          // The stream narrows as it descends. Its half width falls below 0.6 after row 90, so
          // only the bright core is left at the foot.
          if (y > 12 && std::fabs(u - path) < 1.6 - y / 90.0) img.set(x, y, std::fabs(u - path) < 0.6 ? c(255, 228, 112) : c(240, 96, 28));
        }
      }
    p.push_back({img, false, "volcano", "set piece"});
  }
  {  // Set piece: a crag of basalt columns of many heights.
    // Fourteen prisms of 8 pixels fill the width of 112 exactly; the 0 is the peak, which touches
    // the top edge.
    Image img = basaltColumns(112, 80, {40, 28, 34, 12, 0, 8, 22, 30, 18, 44, 52, 60, 48, 56}, 8);
    p.push_back({img, false, "basalt crag", "set piece"});
  }
  return p;
}

// ---- Blue -------------------------------------------------------------------

std::vector<TerrainPiece> iceProps(const Theme& t) {
  std::vector<TerrainPiece> p;
  {  // A pine under snow.
    Image img(24, 40);
    img.fill(10, 32, 4, 8, kBark[2]);
    img.fill(13, 32, 1, 8, kBark[1]);
    for (int tier = 0; tier < 4; ++tier) {
      // A tier is 13 rows high but starts only 8 below the last, so each lower tier is painted
      // over the bottom five rows of the one above.
      int y0 = tier * 8, y1 = y0 + 13;
      double half = 4 + tier * 2.6;
      Mask m(24, 40);
      fillPoly(m, {{12, static_cast<double>(y0)}, {12 + half, static_cast<double>(y1)}, {12 - half, static_cast<double>(y1)}});
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 24; ++x)
          if (m.at(x, y)) {
            // Snow gets deeper away from the middle, following the slope of the tier, and the last
            // row is white as a fringe.
            bool snowy = y < y0 + 3 + std::fabs(x + 0.5 - 12) * 0.35 || y == y1 - 1;
            img.set(x, y, snowy ? (x < 12 ? kWhite : kSnow[2]) : (x < 12 ? c(40, 112, 80) : c(24, 80, 64)));
          }
    }
    p.push_back({img, false, "snowy pine", "prop"});
  }
  {  // A snowman.
    Image img(16, 28);
    // Built from the bottom up so that each smaller ball overlaps the one under it; face, buttons
    // and scarf must follow the balls or they would be covered.
    over(img, shaded(ellipseMask(16, 28, 8, 21, 7, 6.5), kSnow, 0.9));
    over(img, shaded(ellipseMask(16, 28, 8, 11.5, 5, 4.5), kSnow, 0.9));
    over(img, shaded(ellipseMask(16, 28, 8, 4.5, 3.6, 3.6), kSnow, 0.9));
    img.set(7, 4, c(32, 32, 40));
    img.set(9, 4, c(32, 32, 40));
    img.set(10, 5, c(248, 128, 32));
    img.set(11, 5, c(248, 128, 32));
    for (int y : {10, 13, 19}) img.set(8, y, c(32, 32, 40));
    img.fill(3, 8, 10, 1, c(200, 40, 48));  // scarf
    p.push_back({img, false, "snowman", "prop"});
  }
  {  // A block of clear ice.
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        Rgb col = ramp(kIce, 0.35 + 0.3 * (1 - (x + y) / 30.0), x, y);
        if (x == 0 || y == 0) col = kIce[4];
        // Dark edges are set after the light ones, so they win in the corners where the two meet,
        // at (15, 0) and (0, 15).
        if (x == 15 || y == 15) col = kIce[0];
        if (x - y == 6 || x - y == 8) col = mix(col, kWhite, 0.45);
        img.set(x, y, col);
      }
    p.push_back({img, false, "ice block", "prop"});
  }
  {  // A cluster of crystals.
    Image img(24, 20);
    struct Cr {
      Poly shape;
    };
    // The crystals are painted straight onto the picture in this order, so the second covers part
    // of the first and the later ones overlap those before them.
    for (const Poly& sh : {Poly{{4, 8}, {8, 2}, {11, 8}, {11, 20}, {4, 20}}, Poly{{10, 4}, {14, 0}, {18, 4}, {18, 20}, {10, 20}},
                           Poly{{17, 10}, {21, 6}, {24, 10}, {24, 20}, {17, 20}}, Poly{{0, 14}, {3, 11}, {6, 14}, {6, 20}, {0, 20}}}) {
      Mask m(24, 20);
      fillPoly(m, sh);
      double mx = 0;
      // The average x of the corners sets where the facets change. For the first crystal it is 38
      // / 5 = 7.6, so columns up to 7 are brightest, 8 and 9 a little darker and the rest in
      // shadow.
      for (auto& q : sh) mx += q.first / sh.size();
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
          if (m.at(x, y)) img.set(x, y, x < mx ? kIce[4] : (x < mx + 2 ? kIce[3] : kIce[1]));
    }
    p.push_back({img, false, "crystal cluster", "prop"});
  }
  {  // A rock with a cap of snow.
    Mask m = blobs(24, 14, {{12, 9, 11.5, 5.5}, {9, 6, 7, 5}});
    Image img = shaded(m, kGrey);
    // Snow takes the first three pixels below the upper outline of each column; the third is
    // bluish, as the shaded underside of the cap.
    auto d = depthsOf(m);
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 24; ++x)
        if (m.at(x, y) && d[static_cast<size_t>(y) * 24 + x].up < 3) img.set(x, y, d[static_cast<size_t>(y) * 24 + x].up == 2 ? kSnow[1] : kWhite);
    p.push_back({img, false, "snowy rock", "prop"});
  }
  {  // Set piece: an ice cavern arch hung with icicles.
    const int w = 144, h = 72;
    Mask m = Mask::from(w, h, [&](int x, int y) {
      double dx = (x + 0.5 - w / 2.0) / 56, dy = (y + 0.5 - h) / 52;
      if (dx * dx + dy * dy > 1.0) return y >= 3 + static_cast<int>(2 * std::sin(x * 0.08));
      double edge = h - 52 * std::sqrt(std::max(0.0, 1 - dx * dx));
      // Three columns form one slot, and about 45 in 100 slots hold an icicle of 3 to 15 rows. The
      // factor is 0 for a slot's first column and about 0.67 for the other two, so neighbours keep
      // a one-pixel gap. Presence and length use different hash keys, so they vary independently.
      double ic = hashUnit(x / 3, 5, t.seed) < 0.45 ? (3 + 12 * hashUnit(x / 3, 6, t.seed)) * (1 - std::fabs(wrapUnit(x / 3.0) - 0.5) * 2) : 0;
      // Icicles shorten towards the sides and vanish past |dx| of about 0.91, which keeps the feet
      // of the arch open.
      return y < edge + ic * std::max(0.0, 1 - std::fabs(dx) * 1.1);
    });
    p.push_back({paintMaterial(t, m, {true, false, true, true}), false, "ice cavern", "set piece"});
  }
  {  // Set piece: a frozen waterfall over a mound of ice.
    const int w = 48, h = 120;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The fall widens slowly to 20 on each side of the centre at row 100, then quickly; near
        // the bottom it passes 24 and fills the whole width as the mound.
        double half = 14 + y * 0.06 + (y > 100 ? (y - 100) * 0.5 : 0);
        if (std::fabs(x + 0.5 - w / 2.0) > half) continue;
        // The wave runs mostly across x, which gives upright streaks, and the slow inner sine lets
        // them drift a little on the way down.
        double streak = std::sin(x * 1.7 + std::sin(y * 0.05) * 2);
        Rgb col = ramp(kIce, 0.45 + 0.3 * streak - (x > w / 2 ? 0.15 : 0), x, y);
        if (streak > 0.92) col = kIce[4];
        // Snow replaces ice and streaks below row 108, so this has to come after both.
        if (y > 108) col = ramp(kSnow, 0.8 - (y - 108) * 0.03, x, y);
        img.set(x, y, col);
      }
    p.push_back({img, false, "frozen waterfall", "set piece"});
  }
  return p;
}

}  // namespace

// Builds the whole set for a style anew on each call. These pieces bring their own sizes and
// silhouettes, unlike paintDecoration, which fills a mask it is given. A new material needs a case
// here, or it ends up with the empty list below.
std::vector<TerrainPiece> propsOf(const Theme& t) {
  switch (t.material) {
    case Material::Meadow: return meadowProps(t);
    case Material::Dirt: return dirtProps(t);
    case Material::Marble: return columnProps(t);
    case Material::Candy: return candyProps(t);
    case Material::Basalt: return fireProps(t);
    case Material::Ice: return iceProps(t);
  }
  return {};
}
