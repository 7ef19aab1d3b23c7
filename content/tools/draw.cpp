/*
 * Rasterises polygons, thick lines and ellipses into masks or images, and shades bodies with
 * colour ramps. Two private templates find the covered pixels and pass each to a callback, so a
 * Mask and an Image get the same shape. Coverage is decided at pixel centres, x + 0.5 and y + 0.5.
 * Shading turns position into a brightness that ramp converts to a colour.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace {
bool inside(const Poly& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    auto [xi, yi] = p[i];
    auto [xj, yj] = p[j];
    // Even-odd rule: each edge crossed to the right of the point flips the answer. The half-open
    // test skips horizontal edges, so yj - yi is never zero in the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

template <class F>
void forPoly(const Poly& p, int w, int h, F f) {
  if (p.size() < 3) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (inside(p, x + 0.5, y + 0.5)) f(x, y);
}

template <class F>
void forLine(double x0, double y0, double x1, double y1, double width, int w, int h, F f) {
  double r = width / 2;
  int xa = static_cast<int>(std::floor(std::min(x0, x1) - r)), xb = static_cast<int>(std::ceil(std::max(x0, x1) + r));
  int ya = static_cast<int>(std::floor(std::min(y0, y1) - r)), yb = static_cast<int>(std::ceil(std::max(y0, y1) + r));
  // The floor on len2 admits a zero-length line: dx and dy are 0, so t is 0 and a disc of radius r
  // is drawn.
  double dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-9, dx * dx + dy * dy);
  for (int y = std::max(0, ya); y <= std::min(h - 1, yb); ++y)
    for (int x = std::max(0, xa); x <= std::min(w - 1, xb); ++x) {
      double px = x + 0.5, py = y + 0.5;
      double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0);
      double ex = x0 + dx * t - px, ey = y0 + dy * t - py;
      if (ex * ex + ey * ey <= r * r) f(x, y);
    }
}
}  // namespace

void fillPoly(Mask& m, const Poly& p) {
  forPoly(p, m.w, m.h, [&](int x, int y) { m.set(x, y); });
}

void fillPoly(Image& img, const Poly& p, Rgb c) {
  forPoly(p, img.w, img.h, [&](int x, int y) { img.set(x, y, c); });
}

Mask ellipseMask(int w, int h, double cx, double cy, double rx, double ry) {
  return Mask::from(w, h, [=](int x, int y) {
    double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  });
}

void thickLine(Image& img, double x0, double y0, double x1, double y1, double width, Rgb c) {
  forLine(x0, y0, x1, y1, width, img.w, img.h, [&](int x, int y) { img.set(x, y, c); });
}

void thickLine(Mask& m, double x0, double y0, double x1, double y1, double width) {
  forLine(x0, y0, x1, y1, width, m.w, m.h, [&](int x, int y) { m.set(x, y); });
}

void pillow(Image& img, const Mask& m, const std::vector<Rgb>& r, int ox, int oy, double rim) {
  auto d = depthsOf(m);
  const double R = 4;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      if (!m.at(x, y)) continue;
      const Depth& e = d[static_cast<size_t>(y) * m.w + x];
      double a = (std::min<double>(e.down, R) - std::min<double>(e.up, R)) / R;
      double b = (std::min<double>(e.right, R) - std::min<double>(e.left, R)) / R;
      // With down and right at 4 or more and up and left at 0, v is 1.0; the opposite corner gives
      // 0 and equal depths give 0.5.
      double v = 0.5 + 0.3 * a + 0.2 * b;
      Rgb c = ramp(r, v, x + ox, y + oy);
      if (e.down == 0 || e.right == 0) c = shade(c, rim);
      img.set(x + ox, y + oy, c);
    }
}

Rgb cylinder(const std::vector<Rgb>& r, int x, int x0, int w, int y) {
  double u = (x - x0 + 0.5) / w;  // 0..1 across
  // Brightest at u = 0.3. With w = 20 the first column has u = 0.025 and v = 0.56.
  double v = std::clamp(1.0 - std::fabs(u - 0.3) * 1.6, 0.0, 1.0);
  if (u > 0.85) v *= 0.6;
  return ramp(r, v, x, y);
}
