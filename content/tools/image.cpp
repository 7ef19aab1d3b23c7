/*
 * Quantises colours, draws clipped primitives into a row-major pixel canvas and computes
 * repeatable noise. mix and shade work out raw channels and hand them to snap, while the drawing
 * methods store colours exactly as given. Writes go through set or through loops already limited
 * to the canvas, so shapes may hang over an edge; at checks nothing, so readers must stay inside.
 * fbm sums valueNoise, which blends hashUnit at four lattice points.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds to one of 32 levels, then repeats the top bits in the low ones: 100 gives q = 12 and 96 |
// 3 = 99. Level 30 gives 247 and level 31 gives 255, so 248 cannot come out and a snapped colour
// cannot equal kKey.
int ch5(int v) {
  v = std::clamp(v, 0, 255);
  int q = (v * 31 + 127) / 255;
  return (q << 3) | (q >> 2);
}
}  // namespace

Rgb snap(int r, int g, int b) {
  Rgb c{static_cast<uint8_t>(ch5(r)), static_cast<uint8_t>(ch5(g)), static_cast<uint8_t>(ch5(b))};
  if (c == kBlack) return c;
  // Anything that would quantise to 0 must stay visible: lift its brightest channel.
  if (c.r < 16 && c.g < 16 && c.b < 16) {
    // Channels below 16 can only be 0 or 8 here. Ties go to red, then green, so (8, 8, 0) becomes
    // (16, 8, 0).
    if (c.r >= c.g && c.r >= c.b) c.r = 16;
    else if (c.g >= c.b) c.g = 16;
    else c.b = 16;
  }
  return c;
}

Rgb mix(Rgb a, Rgb b, double t) {
  return snap(static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
              static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
              static_cast<int>(std::lround(a.b + (b.b - a.b) * t)));
}

Rgb shade(Rgb c, double f) {
  return snap(static_cast<int>(std::lround(c.r * f)), static_cast<int>(std::lround(c.g * f)),
              static_cast<int>(std::lround(c.b * f)));
}

uint16_t to565(Rgb c) {
  return static_cast<uint16_t>(((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3));
}

Image::Image(int iw, int ih, Rgb fillc) : w(iw), h(ih), px(static_cast<size_t>(iw) * ih, fillc) {}

void Image::fill(int x, int y, int fw, int fh, Rgb c) {
  for (int j = std::max(0, y); j < std::min(h, y + fh); ++j)
    for (int i = std::max(0, x); i < std::min(w, x + fw); ++i) px[static_cast<size_t>(j) * w + i] = c;
}

void Image::line(int x0, int y0, int x1, int y1, Rgb c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    // Both tests use the same e2, so one pass can step in x and y together: (0, 0) to (2, 1) goes
    // through (1, 1).
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Image::rect(int x, int y, int fw, int fh, Rgb c) {
  fill(x, y, fw, 1, c);
  fill(x, y + fh - 1, fw, 1, c);
  fill(x, y, 1, fh, c);
  fill(x + fw - 1, y, 1, fh, c);
}

void Image::ellipse(double cx, double cy, double rx, double ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // The half tests pixel centres, so a whole-number cx lies between two columns and the shape
      // comes out symmetric.
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) set(x, y, c);
    }
}

void Image::blit(const Image& src, int x, int y, const Rgb* skip, bool mirror) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      Rgb c = src.at(mirror ? src.w - 1 - i : i, j);
      if (skip && c == *skip) continue;
      set(x + i, y + j, c);
    }
}

Image Image::crop(int x, int y, int cw, int ch) const {
  Image out(cw, ch);
  for (int j = 0; j < ch; ++j)
    for (int i = 0; i < cw; ++i)
      if (in(x + i, y + j)) out.set(i, j, at(x + i, y + j));
  return out;
}

Image Image::scaled(int f) const {
  Image out(w * f, h * f);
  for (int j = 0; j < out.h; ++j)
    for (int i = 0; i < out.w; ++i) out.px[static_cast<size_t>(j) * out.w + i] = at(i / f, j / f);
  return out;
}

Image Image::mirrored() const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.set(i, j, at(w - 1 - i, j));
  return out;
}

Image Image::flipped() const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.set(i, j, at(i, h - 1 - j));
  return out;
}

void Image::outline(Rgb empty, Rgb c, bool diagonal) {
  // Neighbours are read from a copy, so pixels set here do not spread the outline. Colour c does
  // not count as a neighbour either, so a second call with c adds no second ring.
  Image src = *this;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!(src.at(x, y) == empty)) continue;
      bool touch = false;
      for (int dy = -1; dy <= 1 && !touch; ++dy)
        for (int dx = -1; dx <= 1 && !touch; ++dx) {
          if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0)) continue;
          int nx = x + dx, ny = y + dy;
          if (src.in(nx, ny) && !(src.at(nx, ny) == empty) && !(src.at(nx, ny) == c)) touch = true;
        }
      if (touch) set(x, y, c);
    }
}

void Image::replace(Rgb from, Rgb to) {
  for (auto& p : px)
    if (p == from) p = to;
}

double hashUnit(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps, so negative coordinates are valid input.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double valueNoise(double x, double y, uint32_t seed) {
  // floor, unlike a cast, keeps negative input continuous: -0.25 gives cell -1 and fx = 0.75.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  double fx = x - xi, fy = y - yi;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = hashUnit(xi, yi, seed), b = hashUnit(xi + 1, yi, seed);
  double c = hashUnit(xi, yi + 1, seed), d = hashUnit(xi + 1, yi + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double fbm(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * valueNoise(x, y, seed + static_cast<uint32_t>(o) * 1013u);
    norm += amp;
    amp *= 0.5;
    x *= 2;
    y *= 2;
  }
  // Dividing by the summed weights, 0.9375 for four octaves, keeps the result in 0..1; octaves
  // must be at least 1.
  return sum / norm;
}
