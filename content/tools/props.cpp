// Props and set pieces of each style, and the old decorations repainted.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "terrain.h"

namespace {

constexpr double kPi = 3.14159265358979;

Rgb c(int r, int g, int b) { return snap(r, g, b); }

// Paints every pixel of the mask with f(x, y); pixels f leaves black get the
// fallback so the silhouette stays exactly the mask.
template <class F>
Image within(const Mask& m, F f, Rgb fallback) {
  Image img(m.w, m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.at(x, y)) {
        Rgb col = f(x, y);
        img.set(x, y, col == kBlack ? fallback : col);
      }
  return img;
}

Image clip(const Image& img, const Mask& m, Rgb fallback) {
  return within(m, [&](int x, int y) { return img.in(x, y) ? img.at(x, y) : kBlack; }, fallback);
}

const std::vector<Rgb> kBark = {c(58, 36, 24), c(84, 54, 34), c(112, 76, 46), c(142, 100, 62), c(170, 126, 80)};
const std::vector<Rgb> kLeaves = {c(26, 78, 36), c(40, 108, 42), c(62, 140, 50), c(94, 174, 62), c(142, 208, 90)};
const std::vector<Rgb> kGrey = {c(72, 70, 76), c(100, 98, 104), c(132, 128, 132), c(166, 162, 160), c(204, 200, 192)};
const std::vector<Rgb> kMarble = {c(150, 142, 132), c(190, 182, 170), c(222, 216, 202), c(240, 236, 226), c(255, 252, 246)};
const std::vector<Rgb> kSnow = {c(120, 160, 216), c(168, 200, 240), c(208, 228, 250), c(236, 246, 255), c(255, 255, 255)};
const std::vector<Rgb> kIce = {c(48, 96, 184), c(80, 140, 220), c(128, 184, 244), c(180, 220, 255), c(232, 248, 255)};
const std::vector<Rgb> kBasalt = {c(30, 26, 34), c(46, 40, 50), c(64, 56, 68), c(86, 78, 90), c(112, 104, 114)};

// Bark: a cylinder across the given columns with wandering grooves.
Rgb bark(int x, int y, int x0, int w, uint32_t seed) {
  Rgb col = cylinder(kBark, x, x0, w, y);
  double g = std::sin(x * 2.2 + std::sin(y * 0.45 + x) * 1.4 + seed);
  if (g > 0.82) col = kBark[0];
  else if (g < -0.9) col = kBark[4];
  return col;
}

// Foliage: a lit body with leaf-sized speckles.
void foliage(Image& img, const Mask& m, uint32_t seed, int ox = 0, int oy = 0, bool berries = false) {
  pillow(img, m, kLeaves, ox, oy, 0.8);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      if (!m.at(x, y)) continue;
      double h = hashUnit(x / 2, y / 2, seed);
      Rgb cur = img.at(x + ox, y + oy);
      if (h < 0.18 && ((x + y) & 1)) img.set(x + ox, y + oy, mix(cur, kLeaves[4], 0.45));
      else if (h > 0.86) img.set(x + ox, y + oy, shade(cur, 0.75));
      if (berries && hashUnit(x, y, seed + 1) < 0.025) img.set(x + ox, y + oy, c(220, 48, 64));
    }
}

}  // namespace

TerrainPiece paintDecoration(const Theme& t, int index, const Mask& m) {
  const int w = m.w, h = m.h;
  switch (t.material) {
    case Material::Meadow:
      if (index == 0) {
        Image img = within(m, [&](int x, int y) {
          if (y < 4) return y == 0 ? c(214, 176, 116) : (y == 3 ? kBark[1] : c(186, 146, 92));  // the cut top
          return bark(x, y, 2, 8, t.seed);
        }, kBark[2]);
        return {img, false, "tree trunk", "prop"};
      }
      if (index == 1) {
        Image img(w, h);
        foliage(img, m, t.seed + 3, 0, 0, true);
        return {clip(img, m, kLeaves[2]), false, "berry bush", "prop"};
      }
      {
        const Rgb petals[] = {c(248, 120, 168), c(255, 224, 80), c(250, 250, 250), c(176, 128, 240)};
        Image img = within(m, [&](int x, int y) {
          int i = std::clamp((x + 1 - 1) / 6, 0, 3);
          int fx = 2 + i * 6;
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
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (m.at(x, y) && !cap.at(x, y)) img.set(x, y, cylinder({c(168, 150, 124), c(212, 196, 168), c(240, 230, 206)}, x, 5, 4, y));
        pillow(img, cap, {c(120, 24, 24), c(164, 40, 32), c(204, 60, 44), c(232, 92, 64)});
        for (auto [sx, sy] : {std::pair{4, 3}, {9, 2}, {10, 5}, {6, 1}, {2, 6}}) {
          img.set(sx, sy, c(250, 244, 232));
          if (cap.at(sx + 1, sy)) img.set(sx + 1, sy, c(224, 214, 200));
        }
        for (int x = 1; x < 13; ++x)
          if (cap.at(x, 9) && !cap.at(x, 10)) img.set(x, 9, c(96, 40, 36));  // gills
        return {clip(img, m, c(200, 180, 150)), false, "toadstool", "prop"};
      }
      if (index == 1) {
        auto d = depthsOf(m);
        Image img = within(m, [&](int x, int y) {
          const Depth& e = d[static_cast<size_t>(y) * w + x];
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
            if (d[static_cast<size_t>(y) * w + x].up < 2 && hashUnit(x, 0, t.seed) < 0.6) img.set(x, y, c(112, 140, 64));  // moss
            else if (hashUnit(x, y, t.seed + 2) < 0.06) img.set(x, y, kGrey[0]);
          }
        return {clip(img, m, kGrey[2]), false, "boulder", "prop"};
      }
    case Material::Marble:
      if (index <= 2) {
        static const char* names[] = {"column 16x48", "column 16x32", "column 12x64"};
        Image img = within(m, [&](int x, int y) {
          if (y < 3 || y >= h - 3) {  // astragal rings at both ends
            int r = y < 3 ? y : h - 1 - y;
            return r == 1 ? kMarble[4] : (r == 0 ? kMarble[2] : kMarble[1]);
          }
          Rgb col = cylinder(kMarble, x, 0, w, y);
          if (x % 4 == 2 && x > 0 && x < w - 1) col = shade(col, 0.84);  // flutes
          return col;
        }, kMarble[2]);
        return {img, false, names[index], "prop"};
      }
      if (index == 3) {
        Image img = within(m, [&](int x, int y) {
          static const Rgb rows[] = {c(255, 252, 246), c(200, 192, 180), c(240, 236, 226), c(226, 220, 206),
                                     c(214, 206, 192), c(200, 192, 178), c(180, 172, 160), c(150, 142, 132)};
          // Volutes curl at both ends.
          int vx = x < 5 ? x : (x > 18 ? 23 - x : -1);
          if (vx >= 0 && y >= 3 && y <= 6) {
            double dx = vx - 2, dy = y - 4.5;
            double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            return std::fmod(a + kPi + r * 1.8, 2 * kPi) < 2.4 ? c(150, 142, 132) : c(236, 232, 222);
          }
          return rows[y];
        }, kMarble[2]);
        return {img, false, "capital", "prop"};
      }
      {
        Image img = within(m, [&](int x, int y) {
          static const Rgb rows[] = {c(240, 236, 226), c(200, 192, 180), c(250, 246, 238), c(226, 220, 206), c(204, 196, 184),
                                     c(150, 142, 132)};
          Rgb col = rows[y];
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
          if (y >= 14 && r > 7.4) return x == 7 ? c(255, 255, 255) : c(216, 216, 224);  // the stick
          double a = std::atan2(dy, dx);
          double s = std::fmod(a / (2 * kPi) * 3 + r / 2.5 + 10, 1.0);
          Rgb col = s < 0.33 ? c(240, 56, 112) : (s < 0.66 ? c(255, 244, 250) : c(112, 200, 240));
          double l = 0.85 + 0.3 * std::clamp(0.5 - (dx + dy) / 14, 0.0, 1.0);
          if (r > 6.6) l *= 0.8;
          return shade(col, l);
        }, c(240, 120, 170));
        return {img, false, "lollipop", "prop"};
      }
      if (index == 1) {
        Image img(w, h);
        pillow(img, m, {c(150, 16, 56), c(196, 32, 72), c(232, 56, 96), c(250, 104, 136)}, 0, 0, 0.8);
        img.set(4, 3, kWhite);
        img.set(5, 3, kWhite);
        img.set(4, 4, c(255, 200, 216));
        return {clip(img, m, c(220, 48, 88)), false, "candy heart", "prop"};
      }
      {
        Image img = within(m, [&](int x, int y) {
          Rgb col = y < 8 ? c(255, 250, 236) : (y < 16 ? c(248, 144, 40) : c(255, 212, 56));
          if (2 * x < y / 2 + 6 - 3) col = mix(col, kWhite, 0.3);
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
          int ty = up ? y : h - 1 - y;
          if (x == w / 2 && (ty * 7 + x) % 5 < 2) col = c(200, 72, 28);  // a glowing seam
          if (!up && y >= h - 3) col = y == h - 1 ? c(255, 220, 96) : c(255, 140, 40);  // molten drip
          return col;
        }, kBasalt[2]);
        return {img, false, up ? "stalagmite" : "dripping stalactite", "prop"};
      }
      {
        Image img = paintMaterial(t, m);
        Image shadeImg(w, h);
        pillow(shadeImg, m, kBasalt);
        img = within(m, [&](int x, int y) {
          Rgb a = img.at(x, y), b = shadeImg.at(x, y);
          return (a.r > 140) ? a : mix(a, b, 0.5);
        }, kBasalt[2]);
        return {img, false, "lava boulder", "prop"};
      }
    case Material::Ice:
      if (index == 0) {
        Image img = within(m, [&](int x, int y) {
          Rgb col = cylinder(kIce, x, 0, w, y);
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
          Rgb col = upper ? (left ? kIce[4] : kIce[2]) : (left ? kIce[3] : kIce[1]);
          if (std::abs(x * 2 - 13) >= std::min(y, 19 - y) + 1) col = left ? kIce[3] : kIce[0];
          if (x * 2 == 13 - 1 || x * 2 == 13 + 1) col = mix(col, kWhite, 0.4);
          return col;
        }, kIce[2]);
        return {img, false, "ice crystal", "prop"};
      }
  }
  return {paintMaterial(t, m), false, "decoration", "prop"};
}

std::vector<TerrainPiece> propsOf(const Theme& t) {
  std::vector<TerrainPiece> p;
  (void)t;
  return p;
}
