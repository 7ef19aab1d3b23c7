#include "terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Mask = std::function<bool(int x, int y)>;

// Colour of the material at (x, y) of a piece w x h.
Rgb material(const Theme& t, int x, int y, int w, int h, uint32_t seed) {
  double n = fbm(x / 6.0, y / 6.0, seed, 3);
  double fine = valueNoise(x * 0.9, y * 0.9, seed + 5);
  switch (t.material) {
    case Material::Meadow:
    case Material::Dirt: {
      double band = std::sin((y + n * 8) * (t.material == Material::Dirt ? 0.55 : 0.3));
      Rgb c = band > 0.4 ? t.light : (band < -0.6 ? t.dark : t.base);
      c = mix(c, t.base, 0.45);
      if (fine > 0.86) c = t.dark;
      if (fine < 0.08) c = mix(t.light, Rgb{232, 224, 208}, 0.3);  // pebbles
      if (t.material == Material::Dirt && std::fabs(fbm(x / 10.0, y / 3.0, seed + 9, 2) - 0.5) < 0.025)
        c = t.accent;  // pale roots
      return c;
    }
    case Material::Marble: {
      double v = std::sin(x * 0.25 + y * 0.12 + n * 6);
      Rgb c = mix(t.base, t.light, 0.4 + 0.3 * n);
      if (std::fabs(v) < 0.08) c = t.dark;
      else if (std::fabs(v) < 0.2) c = mix(c, t.dark, 0.35);
      return c;
    }
    case Material::Candy: {
      double v = std::sin((x + y) * 0.45 + n * 2);
      Rgb c = v > 0.3 ? t.light : (v < -0.5 ? t.dark : t.base);
      c = mix(c, t.base, 0.3);
      if (fine > 0.93) c = (static_cast<int>(fine * 1000) % 2) ? t.accent : t.accent2;  // sprinkles
      return c;
    }
    case Material::Basalt: {
      double r = std::fabs(fbm(x / 9.0, y / 9.0, seed + 3, 3) - 0.5);
      Rgb c = mix(t.dark, t.base, 0.3 + n * 0.9);
      if (r < 0.02) c = t.accent2;
      else if (r < 0.045) c = t.accent;
      else if (fine > 0.9) c = t.light;
      return c;
    }
    case Material::Ice: {
      Rgb c = mix(t.light, t.base, std::clamp(0.3 + 0.7 * double(y) / std::max(1, h) + (n - 0.5), 0.0, 1.0));
      double streak = std::sin((x - y * 0.6) * 0.35 + n * 3);
      if (streak > 0.93) c = t.top;
      if (fine > 0.97) c = kWhite;
      (void)w;
      return c;
    }
  }
  return t.base;
}

Image fromMask(const Theme& t, int w, int h, const Mask& m, uint32_t seed, bool grassTop = true) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (m(x, y)) img.set(x, y, material(t, x, y, w, h, seed));
  // Edges: light where open above or to the left, dark below or right.
  Image src = img;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (src.at(x, y) == kBlack) continue;
      auto empty = [&](int xx, int yy) { return !src.in(xx, yy) || src.at(xx, yy) == kBlack; };
      if (empty(x, y - 1)) {
        img.set(x, y, t.top);
        if (grassTop && (t.material == Material::Meadow || t.material == Material::Ice) && !empty(x, y + 1))
          img.set(x, y + 1, mix(t.top, t.base, 0.35));
      } else if (empty(x + 1, y) || empty(x, y + 1)) {
        img.set(x, y, t.dark);
      } else if (empty(x - 1, y)) {
        img.set(x, y, t.light);
      }
    }
  // Grass blades on the meadow.
  if (grassTop && t.material == Material::Meadow) {
    Lcg r(seed);
    for (int x = 0; x < w; ++x) {
      int y = 0;
      while (y < h && src.at(x, y) == kBlack) ++y;
      if (y >= h || y == 0 || r.range(3) != 0) continue;
      img.set(x, y - 1, mix(t.top, kWhite, 0.15));
    }
  }
  return img;
}

Image block(const Theme& t, int w, int h, uint32_t seed) {
  return fromMask(t, w, h, [](int, int) { return true; }, seed);
}

Image rounded(const Theme& t, int w, int h, uint32_t seed) {
  return fromMask(t, w, h, [=](int x, int y) {
    double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    double a = std::atan2(dy, dx);
    double wob = 0.12 * (valueNoise(std::cos(a) * 2 + 3, std::sin(a) * 2 + 3, seed) - 0.5);
    double p = 4.0;
    return std::pow(std::fabs(dx), p) + std::pow(std::fabs(dy), p) <= 1.0 + wob;
  }, seed);
}

Image rock(const Theme& t, int w, int h, uint32_t seed) {
  return fromMask(t, w, h, [=](int x, int y) {
    double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    double a = std::atan2(dy, dx);
    double wob = 0.35 * (fbm(std::cos(a) * 1.5 + 5, std::sin(a) * 1.5 + 5, seed, 3) - 0.5);
    return dx * dx + dy * dy <= 0.85 + wob;
  }, seed);
}

Image slope(const Theme& t, int w, int h, bool rising, uint32_t seed) {
  return fromMask(t, w, h, [=](int x, int y) {
    int xx = rising ? x : w - 1 - x;
    return y >= h - 1 - (xx * h) / w;
  }, seed);
}

Image arch(const Theme& t, int w, int h, uint32_t seed) {
  return fromMask(t, w, h, [=](int x, int y) {
    double dx = (x + 0.5 - w / 2.0) / (w / 2.0 - 5), dy = (y + 0.5 - h) / (h - 6.0);
    return !(dx * dx + dy * dy < 1.0);
  }, seed);
}

Image steel(int w, int h) {
  const Rgb face = snap(160, 168, 184), hi = snap(224, 232, 240), lo = snap(88, 96, 112), rivet = snap(240, 240, 248);
  Image img(w, h, face);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = std::sin((x + y) * 0.4) * 0.06;
      img.set(x, y, shade(face, 1.0 + s - 0.15 * double(y) / h));
    }
  img.fill(0, 0, w, 1, hi);
  img.fill(0, 0, 1, h, hi);
  img.fill(0, h - 1, w, 1, lo);
  img.fill(w - 1, 0, 1, h, lo);
  for (int y = 3; y < h - 2; y += 10)
    for (int x = 3; x < w - 2; x += 10) {
      img.set(x, y, rivet);
      img.set(x + 1, y + 1, lo);
    }
  return img;
}

// Decorations that give each material its character.
std::vector<Image> decorations(const Theme& t) {
  std::vector<Image> d;
  uint32_t s = t.seed + 100;
  switch (t.material) {
    case Material::Meadow: {
      // A tree trunk and a bush.
      d.push_back(fromMask(t, 12, 40, [](int x, int y) { return x >= 2 + (y < 4 ? 2 : 0) && x < 10 - (y < 4 ? 2 : 0); }, s, false));
      Image bush(28, 16);
      bush.ellipse(9, 9, 8, 7, shade(t.top, 0.8));
      bush.ellipse(18, 8, 9, 8, t.top);
      bush.ellipse(14, 5, 6, 5, mix(t.top, kWhite, 0.25));
      d.push_back(bush);
      Image flowers(24, 8);
      for (int i = 0; i < 4; ++i) {
        int x = 2 + i * 6;
        flowers.fill(x, 3, 1, 5, shade(t.top, 0.8));
        flowers.fill(x - 1, 1, 3, 2, i % 2 ? t.accent : t.accent2);
      }
      d.push_back(flowers);
      break;
    }
    case Material::Dirt: {
      Image mush(14, 14);
      mush.fill(5, 6, 4, 8, t.accent);
      mush.ellipse(7, 5, 7, 5, snap(200, 72, 56));
      mush.set(4, 3, kWhite);
      mush.set(9, 2, kWhite);
      mush.set(10, 5, kWhite);
      d.push_back(mush);
      d.push_back(fromMask(t, 40, 10, [](int x, int y) { return std::abs(y - 5 - static_cast<int>(2 * std::sin(x * 0.3))) <= 2; }, s, false));
      d.push_back(rock(t, 24, 14, s + 1));
      break;
    }
    case Material::Marble: {
      // Fluted columns of three heights, capital, base.
      for (auto [cw, ch] : std::vector<std::pair<int, int>>{{16, 48}, {16, 32}, {12, 64}}) {
        Image col = fromMask(t, cw, ch, [](int, int) { return true; }, s + static_cast<uint32_t>(ch), false);
        for (int y = 1; y < ch - 1; ++y)
          for (int x = 2; x < cw - 1; x += 4) col.set(x, y, mix(t.dark, t.base, 0.4));
        d.push_back(col);
      }
      d.push_back(fromMask(t, 24, 8, [](int x, int y) { return y >= 2 || (x >= 2 && x < 22); }, s + 1));
      d.push_back(fromMask(t, 24, 6, [](int x, int y) { return y >= 3 || (x >= 3 && x < 21); }, s + 2));
      break;
    }
    case Material::Candy: {
      Image lolly(16, 32);
      lolly.fill(7, 14, 2, 18, kWhite);
      lolly.disc(8, 8, 7.5, t.base);
      for (int a = 0; a < 40; ++a) {
        double r = a * 0.18, ang = a * 0.45;
        lolly.set(static_cast<int>(8 + r * std::cos(ang)), static_cast<int>(8 + r * std::sin(ang)), t.light);
      }
      d.push_back(lolly);
      Image heart(16, 14);
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 16; ++x) {
          double X = (x - 7.5) / 7.0, Y = -(y - 6.0) / 6.5;
          double q = X * X + Y * Y - 1;
          if (q * q * q - X * X * Y * Y * Y <= 0) heart.set(x, y, y < 5 ? t.light : t.base);
        }
      d.push_back(heart);
      d.push_back(fromMask(t, 12, 24, [](int x, int y) { return std::abs(x * 2 - 11) <= y; }, s, false));
      break;
    }
    case Material::Basalt: {
      d.push_back(fromMask(t, 14, 32, [](int x, int y) { return std::abs(x * 2 - 13) <= y / 2 + 1; }, s, false));
      d.push_back(fromMask(t, 10, 20, [](int x, int y) { return std::abs(x * 2 - 9) <= (19 - y) / 2 + 1; }, s + 1, false));
      d.push_back(rock(t, 28, 18, s + 2));
      break;
    }
    case Material::Ice: {
      d.push_back(fromMask(t, 10, 24, [](int x, int y) { return std::abs(x * 2 - 9) <= (23 - y) * 9 / 23 + 1; }, s, false));
      Image snowy(32, 12);
      snowy.ellipse(16, 12, 16, 10, kWhite);
      snowy.ellipse(12, 11, 7, 6, t.top);
      d.push_back(snowy);
      Image crystal(14, 20);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 14; ++x)
          if (std::abs(x * 2 - 13) <= std::min(y, 19 - y) + 2) crystal.set(x, y, x < 7 ? t.light : t.base);
      d.push_back(crystal);
      break;
    }
  }
  return d;
}

}  // namespace

std::vector<TerrainPiece> drawTerrain(const Theme& t) {
  std::vector<TerrainPiece> p;
  uint32_t s = t.seed;
  auto add = [&](Image img, bool metal = false) { p.push_back({std::move(img), metal}); };
  // Blocks and slabs.
  add(block(t, 16, 16, s + 1));
  add(block(t, 32, 16, s + 2));
  add(block(t, 32, 32, s + 3));
  add(block(t, 48, 24, s + 4));
  add(block(t, 64, 12, s + 5));
  add(block(t, 8, 8, s + 6));
  // Ledges and pillars.
  add(block(t, 48, 5, s + 7));
  add(block(t, 24, 4, s + 8));
  add(block(t, 10, 48, s + 9));
  add(block(t, 16, 64, s + 10));
  // Organic shapes.
  add(rounded(t, 40, 24, s + 11));
  add(rounded(t, 24, 16, s + 12));
  add(rock(t, 56, 36, s + 13));
  add(rock(t, 32, 22, s + 14));
  add(rock(t, 16, 12, s + 15));
  // Slopes and an arch.
  add(slope(t, 32, 16, true, s + 16));
  add(slope(t, 32, 16, false, s + 17));
  add(slope(t, 24, 24, true, s + 18));
  add(slope(t, 24, 24, false, s + 19));
  add(arch(t, 48, 32, s + 20));
  // Decorations.
  for (auto& d : decorations(t)) add(d);
  // Steel, marked as metal.
  add(steel(16, 16), true);
  add(steel(32, 16), true);
  add(steel(16, 32), true);
  add(steel(48, 8), true);
  return p;
}

Image terrainBand(const Theme& t, int w, int h, uint32_t seed) {
  return fromMask(t, w, h, [=](int x, int y) {
    double top = h * 0.35 + h * 0.3 * (fbm(x / 70.0, 0.5, seed, 3) - 0.5) * 2;
    return y >= top;
  }, seed);
}
