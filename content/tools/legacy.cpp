/*
 * Computes the pixel masks of one theme's terrain pieces as a list whose order is the piece index.
 * legacyShapes appends ten plain blocks, ten shapes, the theme's decorations and four steel
 * blocks, so decorations begin at index 20 and steel follows them. Curved and sloped outlines come
 * from a test per pixel, with noise and generator draws seeded from the theme's seed. Changing a
 * formula, a seed offset, the order of draws or the order of the add calls changes solid pixels or
 * indices.
 */
#include "legacy.h"

#include <cmath>

namespace {

// The grass of the meadow once grew one pixel above the tops of its shapes,
// in every column where a draw of the generator seeded with the shape's seed
// came up; those pixels are part of the shapes.
Mask withBlades(const Theme& t, Mask m, uint32_t seed) {
  if (t.material != Material::Meadow) return m;
  Mask src = m;
  Lcg r(seed);
  for (int x = 0; x < m.w; ++x) {
    int y = 0;
    while (y < m.h && !src.at(x, y)) ++y;
    // The order of the tests matters: a column that is empty or solid up to row 0 takes no draw,
    // so it does not shift the draws of later columns. A draw of 0 out of 0..2 adds the pixel.
    if (y >= m.h || y == 0 || r.range(3) != 0) continue;
    m.set(x, y - 1);
  }
  return m;
}

Mask rounded(int w, int h, uint32_t seed) {
  return Mask::from(w, h, [=](int x, int y) {
    double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    double a = std::atan2(dy, dx);
    // Reading the noise along a circle around (3, 3) makes the wobble meet itself where the angle
    // jumps from pi to -pi. It moves the limit by at most 0.06 either way.
    double wob = 0.12 * (valueNoise(std::cos(a) * 2 + 3, std::sin(a) * 2 + 3, seed) - 0.5);
    return std::pow(std::fabs(dx), 4.0) + std::pow(std::fabs(dy), 4.0) <= 1.0 + wob;
  });
}

Mask rock(int w, int h, uint32_t seed) {
  return Mask::from(w, h, [=](int x, int y) {
    double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    double a = std::atan2(dy, dx);
    // With this wobble the limit below runs from 0.675 to 1.025, far rougher than in rounded.
    double wob = 0.35 * (fbm(std::cos(a) * 1.5 + 5, std::sin(a) * 1.5 + 5, seed, 3) - 0.5);
    return dx * dx + dy * dy <= 0.85 + wob;
  });
}

Mask slope(int w, int h, bool rising) {
  return Mask::from(w, h, [=](int x, int y) {
    int xx = rising ? x : w - 1 - x;
    // Integer division makes the steps: rising at 32 by 16, column 0 has only row 15 and column 31
    // is solid from row 0.
    return y >= h - 1 - (xx * h) / w;
  });
}

Mask arch(int w, int h) {
  return Mask::from(w, h, [=](int x, int y) {
    // The hole is half an ellipse standing on the bottom edge. At 48 by 32 it leaves feet five
    // pixels wide and six solid rows above its middle. The width must exceed 10 and the height 6.
    double dx = (x + 0.5 - w / 2.0) / (w / 2.0 - 5), dy = (y + 0.5 - h) / (h - 6.0);
    return !(dx * dx + dy * dy < 1.0);
  });
}

std::vector<Mask> decorations(const Theme& t) {
  std::vector<Mask> d;
  uint32_t s = t.seed + 100;
  const Rgb on = kWhite;
  switch (t.material) {
    case Material::Meadow: {
      d.push_back(Mask::from(12, 40, [](int x, int y) { return x >= 2 + (y < 4 ? 2 : 0) && x < 10 - (y < 4 ? 2 : 0); }));
      Image bush(28, 16);
      bush.ellipse(9, 9, 8, 7, on);
      bush.ellipse(18, 8, 9, 8, on);
      bush.ellipse(14, 5, 6, 5, on);
      d.push_back(Mask::of(bush));
      Image flowers(24, 8);
      for (int i = 0; i < 4; ++i) {
        int x = 2 + i * 6;
        flowers.fill(x, 3, 1, 5, on);
        flowers.fill(x - 1, 1, 3, 2, on);
      }
      d.push_back(Mask::of(flowers));
      break;
    }
    case Material::Dirt: {
      Image mush(14, 14);
      mush.fill(5, 6, 4, 8, on);
      mush.ellipse(7, 5, 7, 5, on);
      d.push_back(Mask::of(mush));
      // The cast cuts the sine offset to -1, 0 or 1, so the five-pixel band stays within rows 2 to
      // 8.
      d.push_back(Mask::from(40, 10, [](int x, int y) { return std::abs(y - 5 - static_cast<int>(2 * std::sin(x * 0.3))) <= 2; }));
      d.push_back(rock(24, 14, s + 1));
      break;
    }
    case Material::Marble: {
      for (auto [cw, ch] : {std::pair{16, 48}, std::pair{16, 32}, std::pair{12, 64}}) d.push_back(Mask(cw, ch, true));
      d.push_back(Mask::from(24, 8, [](int x, int y) { return y >= 2 || (x >= 2 && x < 22); }));
      d.push_back(Mask::from(24, 6, [](int x, int y) { return y >= 3 || (x >= 3 && x < 21); }));
      break;
    }
    case Material::Candy: {
      Image lolly(16, 32);
      lolly.fill(7, 14, 2, 18, on);
      lolly.disc(8, 8, 7.5, on);
      for (int a = 0; a < 40; ++a) {
        double r = a * 0.18, ang = a * 0.45;
        lolly.set(static_cast<int>(8 + r * std::cos(ang)), static_cast<int>(8 + r * std::sin(ang)), on);
      }
      d.push_back(Mask::of(lolly));
      d.push_back(Mask::from(16, 14, [](int x, int y) {
        // Rows count downwards, so Y is negated to put the lobes of the heart curve at the top.
        double X = (x - 7.5) / 7.0, Y = -(y - 6.0) / 6.5;
        double q = X * X + Y * Y - 1;
        return q * q * q - X * X * Y * Y * Y <= 0;
      }));
      // Doubling x keeps the centre between columns 5 and 6 in integers. Row 0 is empty, row 1 has
      // two pixels, and rows from 11 on are full.
      d.push_back(Mask::from(12, 24, [](int x, int y) { return std::abs(x * 2 - 11) <= y; }));
      break;
    }
    case Material::Basalt: {
      d.push_back(Mask::from(14, 32, [](int x, int y) { return std::abs(x * 2 - 13) <= y / 2 + 1; }));
      d.push_back(Mask::from(10, 20, [](int x, int y) { return std::abs(x * 2 - 9) <= (19 - y) / 2 + 1; }));
      d.push_back(rock(28, 18, s + 2));
      break;
    }
    case Material::Ice: {
      d.push_back(Mask::from(10, 24, [](int x, int y) { return std::abs(x * 2 - 9) <= (23 - y) * 9 / 23 + 1; }));
      Image snowy(32, 12);
      // The centre lies on the bottom edge, so only the upper half lands on the canvas.
      snowy.ellipse(16, 12, 16, 10, on);
      snowy.ellipse(12, 11, 7, 6, on);
      d.push_back(Mask::of(snowy));
      // Widest in rows 9 and 10, where columns 1 to 12 are solid; the first and last rows keep two
      // pixels.
      d.push_back(Mask::from(14, 20, [](int x, int y) { return std::abs(x * 2 - 13) <= std::min(y, 19 - y) + 2; }));
      break;
    }
  }
  return d;
}

}  // namespace

std::vector<LegacyShape> legacyShapes(const Theme& t) {
  std::vector<LegacyShape> out;
  uint32_t s = t.seed;
  auto add = [&](Mask m, LegacyRole role, int deco = -1) { out.push_back({std::move(m), role, deco}); };
  for (auto [w, h] : {std::pair{16, 16}, {32, 16}, {32, 32}, {48, 24}, {64, 12}, {8, 8}, {48, 5}, {24, 4}, {10, 48}, {16, 64}})
    add(Mask(w, h, true), LegacyRole::Block);
  add(withBlades(t, rounded(40, 24, s + 11), s + 11), LegacyRole::Shape);
  add(withBlades(t, rounded(24, 16, s + 12), s + 12), LegacyRole::Shape);
  add(withBlades(t, rock(56, 36, s + 13), s + 13), LegacyRole::Shape);
  add(withBlades(t, rock(32, 22, s + 14), s + 14), LegacyRole::Shape);
  add(withBlades(t, rock(16, 12, s + 15), s + 15), LegacyRole::Shape);
  // Slopes and the arch use no noise, so their seed only drives the blades.
  add(withBlades(t, slope(32, 16, true), s + 16), LegacyRole::Shape);
  add(withBlades(t, slope(32, 16, false), s + 17), LegacyRole::Shape);
  add(withBlades(t, slope(24, 24, true), s + 18), LegacyRole::Shape);
  add(withBlades(t, slope(24, 24, false), s + 19), LegacyRole::Shape);
  add(withBlades(t, arch(48, 32), s + 20), LegacyRole::Shape);
  auto deco = decorations(t);
  // The count differs by material, so the first steel index does too: 23 for Meadow, 25 for
  // Marble.
  for (size_t i = 0; i < deco.size(); ++i) add(std::move(deco[i]), LegacyRole::Decoration, static_cast<int>(i));
  for (auto [w, h] : {std::pair{16, 16}, {32, 16}, {16, 32}, {48, 8}}) add(Mask(w, h, true), LegacyRole::Steel);
  return out;
}
