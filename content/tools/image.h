// RGB canvases for drawing content, with colours snapped to what a 16-bit
// 5-6-5 page stores, and the few primitives the drawing code needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Rounds a colour to the nearest one that survives 5-6-5 and 5-5-5 storage
// unchanged (5 bits per channel, low bits replicated) and lifts near-black
// colours above the quantisation threshold unless they are pure black.
Rgb snap(int r, int g, int b);
inline Rgb snap(Rgb c) { return snap(c.r, c.g, c.b); }
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b; result snapped
Rgb shade(Rgb c, double f);       // scales the channels; result snapped
uint16_t to565(Rgb c);

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kKey{248, 0, 248};  // sheet background, used nowhere else

struct Image {
  Image() = default;
  Image(int w, int h, Rgb fill = kBlack);

  int w = 0, h = 0;
  std::vector<Rgb> px;

  bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Rgb at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  void set(int x, int y, Rgb c) {
    if (in(x, y)) px[static_cast<size_t>(y) * w + x] = c;
  }
  void fill(int x, int y, int fw, int fh, Rgb c);
  void fillAll(Rgb c) { fill(0, 0, w, h, c); }
  void line(int x0, int y0, int x1, int y1, Rgb c);
  void rect(int x, int y, int fw, int fh, Rgb c);  // outline
  void ellipse(double cx, double cy, double rx, double ry, Rgb c);  // filled
  void disc(double cx, double cy, double r, Rgb c) { ellipse(cx, cy, r, r, c); }
  // Copies src with its top-left at (x, y); pixels equal to skip are not copied.
  void blit(const Image& src, int x, int y, const Rgb* skip = nullptr, bool mirror = false);
  Image crop(int x, int y, int cw, int ch) const;
  Image scaled(int factor) const;
  Image mirrored() const;
  Image flipped() const;
  // Every pixel equal to empty that touches (4-neighbour) a pixel not equal to
  // empty becomes c.
  void outline(Rgb empty, Rgb c, bool diagonal = false);
  void replace(Rgb from, Rgb to);
};

// Small deterministic generator for textures and layouts.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
  uint32_t next() {
    s_ = s_ * 1103515245u + 12345u;
    return (s_ >> 8) & 0xFFFFFF;
  }
  int range(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
  double unit() { return next() / double(0x1000000); }

 private:
  uint32_t s_;
};

// A hash of a lattice point in 0..1.
double hashUnit(int x, int y, uint32_t seed);
// Smooth value noise in 0..1, deterministic per seed.
double valueNoise(double x, double y, uint32_t seed);
double fbm(double x, double y, uint32_t seed, int octaves = 4);
