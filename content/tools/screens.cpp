#include "screens.h"

#include <algorithm>
#include <cmath>

#include "sheet.h"
#include "terrain.h"

namespace {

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

Image drawIntro(const StandardArt& art) {
  Image img(640, 480);
  // Calm night blue with soft clouds and a vignette, dithered.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      double n = fbm(x / 90.0, y / 90.0, 31, 3);
      double dx = (x - 320) / 320.0, dy = (y - 240) / 240.0;
      double v = std::clamp(1.0 - 0.4 * (dx * dx + dy * dy), 0.5, 1.0);
      double r = (26 + 26 * n) * v, g = (32 + 14 * n) * v, b = (76 + 30 * n) * v;
      img.set(x, y, dither(r, g, b, x, y));
    }
  img.rect(0, 0, 640, 480, snap(112, 120, 184));
  img.fill(0, 250, 640, 1, snap(80, 88, 152));
  (void)art;
  return img;
}

Image drawWon(const StandardArt& art) {
  Image img(640, 480);
  skyGradient(img, snap(56, 72, 168), snap(152, 112, 200), snap(248, 184, 120), 480);
  // A rainbow on the right.
  const Rgb bow[] = {snap(232, 72, 72), snap(248, 160, 64), snap(248, 232, 96), snap(112, 200, 96), snap(96, 144, 232), snap(152, 96, 200)};
  for (int y = 0; y < 480; ++y)
    for (int x = 300; x < 640; ++x) {
      double r = std::hypot(x - 620.0, y - 470.0);
      int band = static_cast<int>((r - 230) / 9);
      if (band >= 0 && band < 6) img.set(x, y, mix(img.at(x, y), bow[band], 0.45));
    }
  clouds(img, 20, 140, 11, snap(255, 240, 232), 0.2);
  hills(img, 440, 40, 100, 12, snap(80, 112, 96), snap(120, 160, 120));
  ground(img, 440, themeOf(Material::Meadow), 33);
  (void)art;
  return img;
}

Image drawLost(const StandardArt& art) {
  Image img(640, 480);
  skyGradient(img, snap(32, 40, 56), snap(64, 72, 96), snap(96, 96, 112), 480);
  clouds(img, 0, 200, 17, snap(120, 128, 144), 0.45);
  hills(img, 430, 50, 110, 18, snap(48, 56, 72), snap(72, 80, 96));
  Theme dim = themeOf(Material::Meadow);
  dim.top = snap(80, 120, 80);
  ground(img, 436, dim, 44);
  // Rain.
  Lcg r(99);
  for (int i = 0; i < 420; ++i) {
    int x = r.range(660), y = r.range(480);
    for (int k = 0; k < 6; ++k) img.set(x - k / 2, y + k, mix(img.at(std::clamp(x - k / 2, 0, 639), std::min(479, y + k)), snap(160, 176, 208), 0.6));
  }
  (void)art;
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
