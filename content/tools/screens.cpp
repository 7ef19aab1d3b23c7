#include "screens.h"

#include <algorithm>
#include <cmath>

#include "draw.h"
#include "material.h"
#include "sheet.h"
#include "terrain.h"

namespace {

constexpr double kPi = 3.14159265358979;

// A colour given in real-valued channels, ordered-dithered to the 16-bit grid
// so smooth gradients show no bands.
Rgb dither(double r, double g, double b, int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  double d = (bayer[y & 3][x & 3] + 0.5) / 16.0 * 8.0 - 4.0;
  return snap(static_cast<int>(std::lround(r + d)), static_cast<int>(std::lround(g + d)), static_cast<int>(std::lround(b + d)));
}

Rgb blend(Rgb a, Rgb b, double t, int x, int y) {
  return dither(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, x, y);
}

// Dithered two-colour gradient so the 16-bit display shows no banding.
void skyGradient(Image& img, Rgb top, Rgb mid, Rgb bottom, int y1) {
  for (int y = 0; y < y1; ++y) {
    double t = double(y) / y1;
    for (int x = 0; x < img.w; ++x)
      img.set(x, y, t < 0.55 ? blend(top, mid, t / 0.55, x, y) : blend(mid, bottom, (t - 0.55) / 0.45, x, y));
  }
}

void hills(Image& img, int base, int amp, double scale, uint32_t seed, Rgb c, Rgb edge) {
  for (int x = 0; x < img.w; ++x) {
    int top = base - static_cast<int>(amp * fbm(x / scale, 0.3, seed, 4));
    for (int y = std::max(0, top); y < img.h; ++y) img.set(x, y, y == top ? edge : c);
  }
}

void paste(Image& dst, const Image& src, int x, int y) {
  Rgb skip = kBlack;
  dst.blit(src, x, y, &skip);
}

Image crop(const Image& img) {
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (!(img.at(x, y) == kBlack)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return x1 < 0 ? Image(1, 1) : img.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void clouds(Image& img, int y0, int y1, uint32_t seed, Rgb c, double density) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.w; ++x) {
      double n = fbm(x / 60.0, y / 22.0, seed, 4);
      if (n > 1.0 - density) img.set(x, y, mix(img.at(x, y), c, std::min(1.0, (n - (1.0 - density)) * 6)));
    }
}

// A landscape at level scale doubled, as the game shows terrain.
void ground(Image& img, int top, const Theme& t, uint32_t seed) {
  Image band = terrainBand(t, img.w / 2, (img.h - top) / 2, seed).scaled(2);
  paste(img, band, 0, top);
}

}  // namespace

Image drawTitle(const StandardArt& art) {
  Image img(640, 480);
  skyGradient(img, snap(40, 56, 136), snap(112, 136, 216), snap(248, 200, 160), 400);
  clouds(img, 30, 260, 5, snap(248, 240, 248), 0.28);
  hills(img, 330, 90, 140, 7, snap(96, 128, 184), snap(136, 160, 208));
  hills(img, 370, 70, 90, 8, snap(72, 136, 112), snap(104, 168, 128));
  ground(img, 360, themeOf(Material::Meadow), 21);
  // The title in the game's own font, enlarged, with a drop shadow.
  Image word = renderText(art, "PIBBETS").scaled(4);
  Image shadow = word;
  for (auto& p : shadow.px)
    if (!(p == kBlack)) p = snap(24, 24, 64);
  int wx = (640 - word.w) / 2;
  paste(img, shadow, wx + 6, 86);
  paste(img, word, wx, 80);
  Image sub = renderText(art, "A PUZZLE OF SMALL SPROUTS");
  paste(img, sub, (640 - sub.w) / 2, 170);
  Image click = renderText(art, "Click to choose a level");
  paste(img, click, (640 - click.w) / 2, 444);
  // A few pibbets at home on the hill.
  const Showcase who[] = {Showcase::Wave, Showcase::Walk, Showcase::Block, Showcase::Think, Showcase::Build};
  const int xs[] = {70, 150, 470, 540, 300};
  for (int i = 0; i < 5; ++i) {
    Image p = crop(drawShowcase(art.pal, who[i], i % 3)).scaled(3);
    int gx = (xs[i] + p.w / 2) / 2;
    double top = 60 * 0.35 + 60 * 0.3 * (fbm(gx / 70.0, 0.5, 21, 3) - 0.5) * 2;
    int gy = 360 + 2 * static_cast<int>(std::ceil(top));
    paste(img, p, xs[i], gy - p.h + 2);
  }
  return img;
}

namespace {

// A pibbet pose from the showcase, three times the level scale, standing
// with its feet on (x, groundY); facing left when mirrored.
void pibbet(Image& img, const Palette& pal, Showcase what, int frame, int x, int groundY, bool mirror = false) {
  Image p = crop(drawShowcase(pal, what, frame)).scaled(3);
  if (mirror) p = p.mirrored();
  paste(img, p, x - p.w / 2, groundY - p.h);
}

void stars(Image& img, int y0, int y1, uint32_t seed, int count, const Rgb& glow) {
  Lcg r(seed);
  for (int i = 0; i < count; ++i) {
    int x = r.range(img.w), y = y0 + r.range(y1 - y0);
    double b = r.unit();
    Rgb c = mix(img.at(x, y), b > 0.85 ? snap(255, 244, 200) : kWhite, 0.55 + 0.45 * b);
    img.set(x, y, c);
    if (b > 0.93) {  // a few bright ones twinkle in a cross
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) img.set(x + dx, y + dy, mix(img.at(std::clamp(x + dx, 0, img.w - 1), std::clamp(y + dy, 0, img.h - 1)), glow, 0.5));
    }
  }
}

// Land in the meadow's material at the game's scale (each pixel doubled),
// its top following top(x) in picture pixels.
template <class F>
void land(Image& img, int y0, int y1, F top, const Theme& t, double dim = 1.0) {
  int w = img.w / 2, h = (y1 - y0 + 1) / 2;
  Mask m = Mask::from(w, h, [&](int x, int y) { return y0 + 2 * y >= top(2 * x); });
  Image band = paintMaterial(t, m, {true, false, false, false}).scaled(2);
  if (dim < 1)
    for (auto& p : band.px)
      if (!(p == kBlack)) p = shade(p, dim);
  paste(img, band, 0, y0);
}

// A soft disc of light added over what is there.
void glow(Image& img, double cx, double cy, double r, Rgb c, double strength) {
  for (int y = std::max(0, static_cast<int>(cy - r)); y < std::min(img.h, static_cast<int>(cy + r) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r)); x < std::min(img.w, static_cast<int>(cx + r) + 1); ++x) {
      double d = std::hypot(x - cx, y - cy) / r;
      if (d >= 1) continue;
      Rgb o = img.at(x, y);
      double f = strength * (1 - d) * (1 - d);
      img.set(x, y, dither(o.r + (c.r - o.r) * f, o.g + (c.g - o.g) * f, o.b + (c.b - o.b) * f, x, y));
    }
}

// A grassy field seen across, from its far edge top(x) down to the bottom:
// paler and finer far away, richer with bigger tufts and flowers near by.
template <class F>
void field(Image& img, F top, uint32_t seed, double dim = 1.0) {
  const Rgb far = snap(150, 200, 96), nearc = snap(56, 136, 48);
  const Rgb flowers[] = {snap(255, 240, 120), snap(255, 255, 255), snap(248, 128, 168), snap(176, 136, 240)};
  for (int x = 0; x < img.w; ++x)
    for (int y = std::max(0, top(x)); y < img.h; ++y) {
      double d = std::clamp(double(y - top(x)) / (img.h - top(x) + 1), 0.0, 1.0);
      double n = fbm(x / (6 + 20 * (1 - d)), y / (3 + 6 * (1 - d)), seed, 3);
      double r = far.r + (nearc.r - far.r) * d, g = far.g + (nearc.g - far.g) * d, b = far.b + (nearc.b - far.b) * d;
      double v = (n - 0.5) * 60;
      img.set(x, y, dither((r + v) * dim, (g + v * 1.2) * dim, (b + v * 0.5) * dim, x, y));
      if (y == top(x)) img.set(x, y, shade(far, 1.1 * dim));
      double h = hashUnit(x / 2, y / 2, seed + 3);
      if (h < 0.004 + 0.01 * d) img.set(x, y, shade(flowers[static_cast<int>(h * 1000) % 4], dim));
    }
}

void house(Image& img, int x, int y, int w, const Rgb& wall, const Rgb& roof, bool lit) {
  // A round sprout hut: a dome of a roof with a leaf on top, a lit window.
  int h = w * 3 / 4;
  img.fill(x, y - h / 2, w, h / 2, wall);
  img.fill(x, y - h / 2, 2, h / 2, shade(wall, 1.15));
  img.fill(x + w - 2, y - h / 2, 2, h / 2, shade(wall, 0.75));
  img.ellipse(x + w / 2.0, y - h / 2.0, w / 2.0 + 3, h / 2.0, roof);
  img.ellipse(x + w / 2.0 - 3, y - h / 2.0 - h / 6.0, w / 4.0, h / 6.0, shade(roof, 1.2));
  img.fill(x + w / 2 - 1, y - h - 6, 2, 6, snap(72, 120, 48));
  img.ellipse(x + w / 2.0 + 4, y - h - 6, 4, 2, snap(112, 192, 72));
  Rgb win = lit ? snap(255, 216, 120) : snap(60, 60, 84);
  img.fill(x + w / 4, y - h / 3, w / 5, w / 6, win);
  img.fill(x + w * 3 / 5, y - h / 2 + 2, w / 4, h / 2 - 2, snap(96, 60, 36));
  if (lit) glow(img, x + w / 4 + w / 10.0, y - h / 3.0 + w / 12.0, w / 2.0, snap(255, 200, 120), 0.35);
}

}  // namespace

Image drawIntro(const StandardArt& art) {
  // Dusk over a lake: the pibbets wait on a hill on the right; the texts sit
  // on the calm sky and water.
  Image img(640, 480);
  skyGradient(img, snap(20, 22, 64), snap(76, 58, 128), snap(220, 132, 104), 252);
  stars(img, 0, 170, 41, 150, snap(200, 200, 255));
  // A crescent moon.
  for (int y = 20; y < 70; ++y)
    for (int x = 570; x < 630; ++x) {
      double a = std::hypot(x - 600, y - 44), b = std::hypot(x - 609, y - 39);
      if (a < 16 && b > 14) img.set(x, y, mix(snap(255, 248, 220), snap(232, 220, 180), (a / 16) * 0.5));
    }
  glow(img, 598, 44, 60, snap(160, 150, 220), 0.25);
  clouds(img, 150, 235, 43, snap(236, 150, 150), 0.18);
  hills(img, 238, 36, 120, 44, snap(58, 52, 104), snap(80, 72, 132));
  hills(img, 250, 22, 70, 45, snap(40, 46, 82), snap(56, 64, 104));
  // The far shore with a lit hut.
  house(img, 268, 240, 20, snap(120, 96, 104), snap(72, 92, 72), true);
  // The lake: the sky mirrored, darker, broken by ripples.
  for (int y = 252; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int my = std::clamp(2 * 252 - y - 6, 0, 251);
      double rip = std::sin(y * 0.9 + std::sin(x * 0.05 + y * 0.2) * 2.5);
      Rgb m = img.at(std::clamp(x + static_cast<int>(rip * 2), 0, 639), my);
      double depth = (y - 252) / 228.0;
      double k = 0.55 - 0.3 * depth;
      Rgb deep = snap(16, 20, 48);
      double r = deep.r + (m.r - deep.r) * k, g = deep.g + (m.g - deep.g) * k, b = deep.b + (m.b - deep.b) * k;
      if (rip > 0.96 && depth < 0.6) r += 18, g += 16, b += 24;
      img.set(x, y, dither(r, g, b, x, y));
    }
  img.fill(0, 252, 640, 1, snap(150, 110, 130));
  // The hill on the right: a rock ledge at y 138 for one pibbet, a grassy
  // top at y 158 for the other.
  const Theme& meadow = themeOf(Material::Meadow);
  auto hillTop = [](int x) {
    auto ease = [](double t) { return t * t * (3 - 2 * t); };
    if (x < 330) return 1000;
    if (x < 402) return 254 - static_cast<int>(116 * ease((x - 330) / 72.0));
    if (x < 466) return 138;
    if (x < 500) return 138 + static_cast<int>(20 * ease((x - 466) / 34.0));
    if (x < 604) return 158;
    return 158 - static_cast<int>(10 * ease((x - 604) / 36.0));
  };
  land(img, 136, 262, hillTop, meadow, 0.72);
  // Its reflection.
  for (int y = 253; y < 330; ++y)
    for (int x = 330; x < 640; ++x) {
      int sy = 2 * 253 - y;
      Rgb s = img.at(x, std::clamp(sy, 0, 479));
      if (sy < hillTop(x) || sy >= 253) continue;
      img.set(x, y, mix(img.at(x, y), shade(s, 0.5), 0.5));
    }
  // Reeds at the water's edge and fireflies over the hill.
  for (int i = 0; i < 10; ++i) {
    int x = 300 + i * 4 + (i % 3), h = 10 + (i * 7) % 13;
    for (int y = 0; y < h; ++y) img.set(x + (y > h - 3 ? 1 : 0), 256 - y, snap(40, 72, 48));
    if (i % 4 == 1) img.fill(x, 256 - h - 4, 2, 5, snap(96, 64, 40));
  }
  Lcg r(47);
  for (int i = 0; i < 16; ++i) {
    int x = 390 + r.range(240), y = 96 + r.range(60);
    img.set(x, y, snap(255, 255, 170));
    glow(img, x, y, 5, snap(255, 255, 160), 0.4);
  }
  (void)art;
  return img;
}

Image drawWon(const StandardArt& art) {
  // A sunny valley with the pibbets' village. Along the top runs a bridge:
  // the screen's walkers parade over it while others are tossed for joy.
  Image img(640, 480);
  skyGradient(img, snap(80, 144, 232), snap(160, 200, 248), snap(255, 224, 168), 300);
  // The sun and its rays, low on the right.
  for (int y = 0; y < 300; ++y)
    for (int x = 300; x < 640; ++x) {
      double a = std::atan2(y - 210.0, x - 540.0), d = std::hypot(x - 540.0, y - 210.0);
      if (std::sin(a * 14) > 0.55 && d > 40 && d < 300) img.set(x, y, mix(img.at(x, y), snap(255, 244, 200), 0.18 * (1 - d / 300)));
    }
  glow(img, 540, 210, 110, snap(255, 250, 210), 0.55);
  img.disc(540, 210, 26, snap(255, 248, 200));
  img.disc(540, 210, 22, snap(255, 255, 232));
  clouds(img, 90, 200, 11, snap(255, 255, 255), 0.16);
  hills(img, 286, 40, 150, 12, snap(104, 160, 136), snap(136, 192, 152));
  hills(img, 318, 36, 90, 13, snap(84, 152, 92), snap(112, 184, 104));
  field(img, [](int x) { return 300 + static_cast<int>(6 * std::sin(x * 0.012) + 4 * std::sin(x * 0.041)); }, 19);
  // The village on a hill to the right, above the lines of the rhyme.
  auto villageHill = [](int x) {
    double u = (x - 520) / 150.0;
    return x < 330 ? 1000 : 266 + static_cast<int>(40 * u * u);
  };
  field(img, villageHill, 21);
  // A stream winding down the valley below the texts.
  for (int y = 300; y < 480; ++y) {
    double cx = 130 + 50 * std::sin(y * 0.035) + (y - 300) * 1.1;
    double half = 3 + (y - 300) * 0.09;
    for (int x = static_cast<int>(cx - half); x < cx + half; ++x)
      if (x >= 0 && x < 640 && y >= villageHill(x)) continue;
      else if (x >= 0 && x < 640) img.set(x, y, dither(96 + (x + y) % 7, 156, 232, x, y));
  }
  house(img, 430, 276, 36, snap(232, 208, 168), snap(200, 96, 64), true);
  house(img, 500, 270, 44, snap(240, 220, 180), snap(120, 168, 72), true);
  house(img, 584, 276, 34, snap(228, 200, 160), snap(200, 136, 64), false);
  const Rgb flags[] = {snap(232, 64, 72), snap(255, 208, 64), snap(96, 176, 240), snap(136, 208, 96)};
  for (int seg = 0; seg < 2; ++seg) {
    int x0 = seg ? 522 : 448, x1 = seg ? 600 : 522;
    for (int x = x0; x < x1; ++x) {
      double t = double(x - x0) / (x1 - x0);
      int y = 228 + static_cast<int>(12 * std::sin(t * kPi)) + seg * 4;
      img.set(x, y, snap(96, 72, 56));
      if ((x - x0) % 10 == 0)
        for (int i = 0; i < 6; ++i) img.fill(x - 3 + i / 2, y + i, 6 - i, 1, flags[((x - x0) / 10 + seg) % 4]);
    }
  }
  // Pibbets at home cheer and wave; more are coming up the valley.
  pibbet(img, art.pal, Showcase::Cheer, 0, 476, 290);
  pibbet(img, art.pal, Showcase::Wave, 0, 556, 290, true);
  pibbet(img, art.pal, Showcase::Cheer, 1, 616, 294, true);
  pibbet(img, art.pal, Showcase::Walk, 2, 330, 446);
  pibbet(img, art.pal, Showcase::Walk, 5, 380, 450);
  pibbet(img, art.pal, Showcase::Cheer, 0, 560, 448);
  pibbet(img, art.pal, Showcase::Build, 0, 612, 446, true);
  // The bridge across the top: planks at y 61 carry the parade.
  for (int x = 0; x < 640; ++x) {
    int plank = x % 9;
    for (int y = 61; y < 66; ++y) img.set(x, y, plank == 0 ? snap(96, 60, 36) : (y == 61 ? snap(214, 170, 112) : snap(168, 116, 68)));
  }
  for (int post = 0; post <= 640; post += 160) {
    img.fill(post - 2, 30, 4, 36, snap(120, 80, 48));
    img.fill(post - 2, 30, 1, 36, snap(176, 128, 80));
  }
  for (int x = 0; x < 640; ++x) {
    double t = (x % 160) / 160.0;
    int sag = static_cast<int>(34 + 14 * std::sin(t * kPi));
    img.set(x, sag, snap(200, 168, 120));
    if (x % 16 == 8) img.fill(x, sag, 1, 61 - sag, snap(176, 144, 104));
  }
  return img;
}

Image drawLost(const StandardArt& art) {
  // Rain at nightfall. A lone pibbet waits under its umbrella by a lamp.
  Image img(640, 480);
  skyGradient(img, snap(26, 30, 44), snap(52, 58, 78), snap(84, 86, 102), 400);
  clouds(img, 0, 220, 17, snap(110, 116, 132), 0.5);
  clouds(img, 0, 140, 18, snap(70, 74, 92), 0.35);
  hills(img, 392, 50, 110, 18, snap(40, 46, 62), snap(56, 62, 80));
  field(img, [](int x) { return 412 + static_cast<int>(5 * std::sin(x * 0.02)); }, 23, 0.42);
  // Puddles on the ground, lit by the lamp.
  for (auto [px, pw] : {std::pair{470, 70}, {560, 46}, {330, 40}})
    for (int y = 428; y < 440; ++y)
      for (int x = px; x < px + pw; ++x) {
        double e = std::pow((x - px - pw / 2.0) / (pw / 2.0), 2) + std::pow((y - 434) / 6.0, 2);
        if (e <= 1) img.set(x, y, dither(70 + 30 * (1 - e), 80 + 30 * (1 - e), 110 + 30 * (1 - e), x, y));
      }
  // The lamp post and its cone of light.
  const int lx = 540;
  img.fill(lx - 2, 300, 4, 122, snap(40, 40, 48));
  img.fill(lx - 1, 300, 1, 122, snap(72, 72, 84));
  img.fill(lx - 6, 414, 12, 8, snap(40, 40, 48));
  fillPoly(img, {{lx - 10.0, 292}, {lx + 10.0, 292}, {lx + 6.0, 284}, {lx - 6.0, 284}}, snap(56, 56, 64));
  img.fill(lx - 7, 292, 14, 8, snap(255, 220, 140));
  img.fill(lx - 1, 292, 2, 8, snap(255, 250, 220));
  img.fill(lx - 8, 300, 16, 2, snap(56, 56, 64));
  for (int y = 302; y < 424; ++y)
    for (int x = lx - 70; x < lx + 70; ++x) {
      double half = (y - 296) * 0.5;
      if (std::fabs(x - lx) > half) continue;
      double f = 0.36 * (1 - std::fabs(x - lx) / half) * (1 - (y - 302) / 150.0);
      Rgb o = img.at(x, y);
      img.set(x, y, dither(o.r + (255 - o.r) * f, o.g + (224 - o.g) * f, o.b + (150 - o.b) * f, x, y));
    }
  glow(img, lx, 297, 40, snap(255, 220, 140), 0.45);
  pibbet(img, art.pal, Showcase::Float, 1, 506, 424);
  pibbet(img, art.pal, Showcase::Think, 0, 430, 426, true);
  // Rain, slanting, brighter in the lamplight.
  Lcg r(99);
  for (int i = 0; i < 520; ++i) {
    int x = r.range(680), y = r.range(480);
    bool lit = std::fabs(x - lx) < (y - 296) * 0.5 && y > 300 && y < 424;
    Rgb drop = lit ? snap(255, 236, 190) : snap(150, 166, 200);
    for (int k = 0; k < 7; ++k) {
      int xx = x - k / 2, yy = y + k;
      if (xx < 0 || xx >= 640 || yy >= 480) continue;
      img.set(xx, yy, mix(img.at(xx, yy), drop, lit ? 0.7 : 0.45));
    }
  }
  // Rings where the drops hit the puddles.
  for (int i = 0; i < 12; ++i) {
    int x = 475 + r.range(60), y = 430 + r.range(8);
    img.set(x - 1, y, snap(160, 170, 200));
    img.set(x + 1, y, snap(160, 170, 200));
  }
  return img;
}

namespace {
// Crops a group of frames to their common bounds so an animation does not jitter.
std::vector<Image> cropGroup(const std::vector<Image>& frames, int scale) {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (const auto& img : frames)
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        if (!(img.at(x, y) == kBlack)) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
  std::vector<Image> out;
  for (const auto& img : frames) out.push_back(img.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1).scaled(scale));
  return out;
}

AnimSheet sheetOf(const std::vector<Image>& sprites, int maxWidth) {
  SheetBuilder sb(maxWidth, kWhite);
  for (const auto& s : sprites) {
    Image w = s;
    w.replace(kBlack, kWhite);
    sb.add(w);
  }
  return {sb.build(), sb.rects()};
}
}  // namespace

AnimSheet drawTitleFallers(const Palette& pal) {
  std::vector<Image> a, b;
  for (int f = 0; f < 3; ++f) a.push_back(drawShowcase(pal, Showcase::Float, f));
  for (int f = 0; f < 3; ++f) b.push_back(drawShowcase(pal, Showcase::FallFast, f));
  std::vector<Image> s = cropGroup(a, 3);
  for (auto& i : cropGroup(b, 3)) s.push_back(i);
  return sheetOf(s, 400);
}

AnimSheet drawIntroAnim(const Palette& pal) {
  std::vector<Image> wave;
  for (int f = 0; f < 3; ++f) wave.push_back(drawShowcase(pal, Showcase::Wave, f));
  std::vector<Image> s = cropGroup(wave, 3);
  const Showcase rest[] = {Showcase::Cheer, Showcase::Build, Showcase::Dig, Showcase::Block, Showcase::Climb, Showcase::Think};
  for (auto w : rest) s.push_back(crop(drawShowcase(pal, w, 0)).scaled(3));
  return sheetOf(s, 600);
}

AnimSheet drawWonAnim(const Palette& pal) {
  std::vector<Image> s;
  s.push_back(crop(drawShowcase(pal, Showcase::Thrown, 0)).scaled(3));
  std::vector<Image> walk;
  for (int f = 0; f < 8; ++f) walk.push_back(drawShowcase(pal, Showcase::Walk, f));
  for (auto& i : cropGroup(walk, 3)) s.push_back(i);
  s.push_back(crop(drawShowcase(pal, Showcase::Thrown, 1)).scaled(3));
  s.push_back(crop(drawShowcase(pal, Showcase::Thrown, 2)).scaled(3));
  return sheetOf(s, 700);
}
