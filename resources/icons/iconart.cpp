/*
 * Builds icons as ordered lists of simple shapes and turns such a list into either pixels or SVG
 * text. The list builders use small helpers for each kind of shape, and later shapes paint over
 * earlier ones, so the order of the push_back calls is part of the art. drawIcon() samples the
 * shapes through bounds(), contains() and colourAt(), while iconSvg() writes the same geometry
 * through element(). A change to what a shape's fields mean therefore has to be made on both
 * paths, and in grown(), which makes the outlines.
 */
#include "iconart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace icon {

namespace {

constexpr double kPi = 3.14159265358979;

// The bundled pibbet and Meadow colours.
constexpr Rgba kOut{32, 48, 48}, kBody{96, 200, 120}, kLight{168, 232, 160}, kDark{48, 136, 96};
constexpr Rgba kBelly{232, 240, 184}, kEye{255, 255, 248}, kPupil{24, 32, 56}, kFoot{248, 152, 56};
constexpr Rgba kFootDark{192, 96, 40}, kSprout{136, 224, 72}, kSproutDark{72, 160, 48};
constexpr Rgba kBlush{248, 160, 160}, kMouth{136, 40, 56};
constexpr Rgba kFrame{136, 112, 96}, kFrameLight{192, 176, 152}, kFrameDark{80, 64, 56};
constexpr Rgba kSlot{109, 90, 77}, kInside{40, 32, 40}, kDoor{212, 204, 124}, kHatchLine{48, 36, 32};
constexpr Rgba kSkyTop{88, 160, 232}, kSkyBottom{184, 228, 248}, kBorder{40, 64, 104};
constexpr Rgba kGrass{104, 200, 72}, kGrassDark{72, 160, 56}, kEarth{152, 104, 64}, kEarthDark{96, 64, 40};

// Equal y0 and y1 make gradient() false, so only the top colour is used.
Paint solid(Rgba c) { return {c, c, 0, 0}; }

Shape shape(Shape::Kind kind, Point a, double w, double h, double radius, Paint paint) {
  // Every member, in the order of the declaration.
  return {kind, a, {}, w, h, 0, radius, {}, paint, false, 0, 0};
}

// A positive angle turns clockwise on the canvas, whose y runs downwards, as rotate() does in SVG.
Shape ellipse(double cx, double cy, double rx, double ry, Rgba c, double angle = 0) {
  Shape s = shape(Shape::Ellipse, {cx, cy}, rx, ry, 0, solid(c));
  s.angle = angle;
  return s;
}

Shape capsule(Point a, Point b, double r, Rgba c) {
  Shape s = shape(Shape::Capsule, a, 0, 0, r, solid(c));
  s.b = b;
  return s;
}

Shape roundRect(double x, double y, double w, double h, double r, Paint p) {
  return shape(Shape::RoundRect, {x, y}, w, h, r, p);
}

Shape polygon(std::vector<Point> pts, Rgba c) {
  Shape s = shape(Shape::Polygon, {}, 0, 0, 0, solid(c));
  s.points = std::move(pts);
  return s;
}

// Takes and returns the shape by value, so it can wrap clipped() or another helper inside a
// push_back.
Shape only(Shape s, int minSize, int maxSize = 0) {
  s.minSize = minSize;
  s.maxSize = maxSize;
  return s;
}

Shape clipped(Shape s) {
  s.clipped = true;
  return s;
}

// Parts that share one outline round their union, as the sprites have: every
// part widened in the line colour first, then the parts themselves.
void outlined(std::vector<Shape>& out, Rgba line, double width, const std::vector<Shape>& parts) {
  // The widened copies keep the part's size limits and clipping, so an outline disappears together
  // with its part. All of them go in before the first part, so no line crosses a neighbouring
  // part.
  for (const Shape& p : parts) {
    Shape g = p.grown(width);
    g.paint = solid(line);
    out.push_back(g);
  }
  out.insert(out.end(), parts.begin(), parts.end());
}

double segmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // t is the position of the nearest point along a-b; clamping it to 0..1 gives the round ends. A
  // segment of no length uses t = 0 and so measures the distance to a.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct Box {
  double x0, y0, x1, y1;
};

Box bounds(const Shape& s) {
  switch (s.kind) {
    case Shape::Ellipse: {
      // The larger radius on both axes holds the ellipse at any angle, at the price of some extra
      // samples.
      const double r = std::max(s.w, s.h);
      return {s.a.x - r, s.a.y - r, s.a.x + r, s.a.y + r};
    }
    case Shape::Capsule:
      return {std::min(s.a.x, s.b.x) - s.radius, std::min(s.a.y, s.b.y) - s.radius,
              std::max(s.a.x, s.b.x) + s.radius, std::max(s.a.y, s.b.y) + s.radius};
    case Shape::RoundRect:
      return {s.a.x, s.a.y, s.a.x + s.w, s.a.y + s.h};
    case Shape::Polygon: {
      // Starts inside out, so that the first point sets all four sides.
      Box b{1e9, 1e9, -1e9, -1e9};
      for (const Point& p : s.points)
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
      return {b.x0 - s.radius, b.y0 - s.radius, b.x1 + s.radius, b.y1 + s.radius};
    }
  }
  return {0, 0, 0, 0};
}

Rgba colourAt(const Paint& p, double y) {
  if (!p.gradient()) return p.top;
  // Rows above y0 take the top colour and rows below y1 the bottom one. For the sky tile at y =
  // 108, t = (108 - 16) / 184 = 0.5, which gives 136, 194, 240.
  const double t = std::clamp((y - p.y0) / (p.y1 - p.y0), 0.0, 1.0);
  auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
  return {mix(p.top.r, p.bottom.r), mix(p.top.g, p.bottom.g), mix(p.top.b, p.bottom.b), mix(p.top.a, p.bottom.a)};
}

// The clip region of clipped shapes: the sky tile.
Shape tile() { return roundRect(10, 10, 236, 236, 42, {kSkyTop, kSkyBottom, 16, 200}); }

}  // namespace

bool Shape::contains(Point p) const {
  switch (kind) {
    case Ellipse: {
      const double t = angle * kPi / 180, dx = p.x - a.x, dy = p.y - a.y;
      // Turns the point back into the ellipse's own axes, so the plain equation with radii w and h
      // applies.
      const double u = dx * std::cos(t) + dy * std::sin(t), v = -dx * std::sin(t) + dy * std::cos(t);
      return (u / w) * (u / w) + (v / h) * (v / h) <= 1;
    }
    case Capsule:
      return segmentDistance(p, a, b) <= radius;
    case RoundRect: {
      // A radius above half the shorter side would make the corner arcs overlap, so it is limited
      // to that.
      const double r = std::min({radius, w / 2, h / 2});
      // qx and qy measure how far the point lies beyond the inner rectangle that holds the corner
      // centres. For the sky tile, with centre 128, half size 118 and radius 42, the point (12,
      // 128) gives qx = 40 and qy = -76, a distance of 40, inside. The point (12, 12) gives 40 and
      // 40, a distance of about 56.6, outside.
      const double qx = std::fabs(p.x - (a.x + w / 2)) - (w / 2 - r);
      const double qy = std::fabs(p.y - (a.y + h / 2)) - (h / 2 - r);
      const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
      return outside + std::min(std::max(qx, qy), 0.0) <= r;
    }
    case Polygon: {
      bool in = false;
      // Even-odd test: each edge that a ray to the right crosses flips the result. j starts at the
      // last point, so the closing edge is included; with no points the loop does not run.
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& pi = points[i];
        const Point& pj = points[j];
        // The first comparison must stay first: it is false for horizontal edges, for which the
        // division would be by zero. Using > for both ends counts a corner shared by two edges
        // only once.
        if ((pi.y > p.y) != (pj.y > p.y) && p.x < (pj.x - pi.x) * (p.y - pi.y) / (pj.y - pi.y) + pi.x) in = !in;
        if (radius > 0 && segmentDistance(p, pi, pj) <= radius) return true;
      }
      return in;
    }
  }
  return false;
}

Shape Shape::grown(double d) const {
  Shape s = *this;
  switch (kind) {
    case Ellipse:
      s.w += d;
      s.h += d;
      break;
    case RoundRect:
      // The corner moves out by d, so the size grows by twice that, and the larger corner radius
      // keeps the border equally wide round the bends.
      s.a = {a.x - d, a.y - d};
      s.w += 2 * d;
      s.h += 2 * d;
      s.radius += d;
      break;
    case Capsule:
    case Polygon:
      // Geometry stays as it is; contains(), bounds() and element() apply the radius round it. A
      // polygon with radius 0 grown by 4 thus gains a round-cornered rim of 4.
      s.radius += d;
      break;
  }
  return s;
}

std::vector<Shape> iconShapes() {
  std::vector<Shape> s;
  // The tile: a dark border round a sky that pales downwards.
  s.push_back(roundRect(4, 4, 248, 248, 48, solid(kBorder)));
  // Lies 6 units inside the border on each side, and its radius is 6 smaller (48 to 42), so the
  // border is even at the corners too.
  s.push_back(tile());

  // Meadow ground with a grass edge.
  s.push_back(clipped(roundRect(-20, 202, 296, 80, 0, solid(kEarth))));
  for (const Point& p : std::vector<Point>{{34, 232}, {70, 244}, {196, 236}, {226, 222}, {118, 246}})
    s.push_back(only(clipped(ellipse(p.x, p.y, 7, 4, kEarthDark)), 48));
  // Spans y 190 to 210 and so hides the top edge of the earth at 202.
  s.push_back(clipped(roundRect(-20, 190, 296, 20, 10, solid(kGrass))));
  // Twelve tufts, x from 12 to 254; their tops at 187 rise 3 units above the grass strip.
  for (int x = 12; x < 256; x += 22) s.push_back(only(clipped(ellipse(x, 192, 9, 5, kGrass)), 32));
  s.push_back(clipped(roundRect(-20, 204, 296, 5, 2, solid(kGrassDark))));

  // The hatch: a box on two posts, its trapdoors swung open.
  const double doorLen = 40, doorW = 12;
  auto door = [&](double hx, double side) {
    const double ang = 62 * kPi / 180;
    // Down and outwards from the hinge; the door's thickness lies inwards.
    const Point dir{side * std::cos(ang), std::sin(ang)};
    const Point across{-side * std::sin(ang) * doorW, std::cos(ang) * doorW};
    // The left door hangs from (66, 50) and ends near (47.2, 85.3); across is then about (10.6,
    // 5.6), to the right and so towards the opening.
    const Point h{hx, 50}, e{hx + dir.x * doorLen, 50 + dir.y * doorLen};
    return polygon({h, e, {e.x + across.x, e.y + across.y}, {h.x + across.x, h.y + across.y}}, kDoor);
  };
  std::vector<Shape> hatch = {
      roundRect(56, 46, 14, 24, 3, solid(kFrameDark)), roundRect(186, 46, 14, 24, 3, solid(kFrameDark)),
      door(66, -1), door(190, 1), roundRect(56, 16, 144, 32, 6, solid(kFrame))};
  // Set before outlined() runs, so that the outline copies get the same limit.
  for (Shape& h : hatch) h.minSize = 32;
  outlined(s, kHatchLine, 4, hatch);
  // Fits between the posts, which leave x 70 to 186 free, and covers the lower edge of the box
  // with its outline.
  s.push_back(only(roundRect(70, 46, 116, 12, 0, solid(kInside)), 32));
  s.push_back(only(roundRect(61, 20, 134, 6, 3, solid(kFrameLight)), 32));
  s.push_back(only(roundRect(61, 40, 134, 5, 2, solid(kFrameDark)), 32));
  s.push_back(only(roundRect(72, 29, 112, 8, 3, solid(kSlot)), 48));
  for (int x = 84; x <= 172; x += 22) s.push_back(only(ellipse(x, 33, 2.5, 2.5, kFrameLight), 64));

  // The pibbet: sprout, feet and arms behind a round body, one outline round all.
  outlined(s, kOut, 6,
           {capsule({127, 88}, {131, 58}, 5, kSproutDark), ellipse(112, 56, 17, 9, kSprout, -25),
            ellipse(147, 50, 19, 10, kSprout, 20), ellipse(98, 214, 24, 12, kFoot),
            ellipse(158, 214, 24, 12, kFoot), ellipse(64, 170, 11, 18, kDark, 25),
            ellipse(192, 170, 11, 18, kDark, -25), ellipse(128, 148, 66, 68, kDark)});
  s.push_back(ellipse(98, 219, 20, 6, kFootDark));
  s.push_back(ellipse(158, 219, 20, 6, kFootDark));
  s.push_back(ellipse(98, 210, 22, 8, kFoot));
  s.push_back(ellipse(158, 210, 22, 8, kFoot));
  // The same ellipse as the last one in the outlined list, drawn again because the foot colours
  // just added reach up to y 202 while the body comes down to 216.
  s.push_back(ellipse(128, 148, 66, 68, kDark));
  // Smaller and shifted up and to the right, which leaves the dark ellipse showing as shade: 14
  // units wide on the left and 12 at the bottom, but only 2 at the right and top.
  s.push_back(ellipse(134, 143, 58, 61, kBody));
  s.push_back(ellipse(150, 108, 26, 15, kLight, -30));
  s.push_back(ellipse(134, 178, 38, 28, kBelly));
  s.push_back(only(capsule({116, 55}, {106, 58}, 1.5, kSproutDark), 64));
  s.push_back(only(capsule({140, 51}, {153, 48}, 1.5, kSproutDark), 64));

  // The face: two eyes looking on, blush, a small open smile.
  // Below 32 pixels the eyes are dark dots.
  outlined(s, kPupil, 3, {only(ellipse(104, 126, 16, 20, kEye), 32), only(ellipse(152, 126, 16, 20, kEye), 32)});
  s.push_back(only(ellipse(108, 131, 9, 12, kPupil), 32));
  s.push_back(only(ellipse(156, 131, 9, 12, kPupil), 32));
  s.push_back(only(ellipse(112, 124, 4, 4, kEye), 32));
  s.push_back(only(ellipse(160, 124, 4, 4, kEye), 32));
  // The limit of 31 pairs with the 32 above, so any size gets exactly one kind of eyes. iconSvg()
  // leaves these dots out because they have a maxSize.
  s.push_back(only(ellipse(105, 128, 11, 16, kPupil), 0, 31));
  s.push_back(only(ellipse(151, 128, 11, 16, kPupil), 0, 31));
  s.push_back(ellipse(80, 158, 11, 7, kBlush));
  s.push_back(ellipse(176, 158, 11, 7, kBlush));
  std::vector<Point> smile;
  // Half a turn with y downwards: from (140, 158) through (128, 168) to (116, 158). The polygon's
  // closing edge makes the flat upper side.
  for (int i = 0; i <= 16; ++i) {
    const double t = kPi * i / 16;
    smile.push_back({128 + 12 * std::cos(t), 158 + 10 * std::sin(t)});
  }
  s.push_back(only(polygon(smile, kMouth), 24));
  return s;
}

std::vector<Shape> editorIconShapes() {
  std::vector<Shape> s = iconShapes();
  // A pencil lying across the lower right, its point at the ground.
  const Point tip{150, 236}, back{228, 120};
  const double dx = back.x - tip.x, dy = back.y - tip.y, len = std::hypot(dx, dy);
  // u points from the tip to the back end and n across it. at() uses them so that the pencil can
  // be laid out as if it were straight: at(0, 0) is the tip, at(len, 0) the back end and at(40, 0)
  // about (172.3, 202.8).
  const Point u{dx / len, dy / len}, n{-u.y, u.x};
  auto at = [&](double along, double across) {
    return Point{tip.x + u.x * along + n.x * across, tip.y + u.y * along + n.y * across};
  };
  const double half = 17;
  // The last part overlaps the first over the final 22 units and has to follow it to be seen.
  std::vector<Shape> pencil = {
      polygon({at(40, -half), at(len, -half), at(len, half), at(40, half)}, Rgba{244, 196, 48}),
      polygon({at(0, 0), at(40, -half), at(40, half)}, Rgba{236, 208, 160}),
      polygon({at(len - 22, -half), at(len, -half), at(len, half), at(len - 22, half)}, Rgba{232, 120, 140}),
  };
  outlined(s, kOut, 6, pencil);
  // At 14 along, the tapering part is 17 * 14 / 40, about 6, wide on either side, so this dark
  // point meets its edges.
  s.push_back(polygon({at(0, 0), at(14, -6), at(14, 6)}, kOut));
  s.push_back(only(polygon({at(40, -4), at(len - 22, -4), at(len - 22, 4), at(40, 4)}, Rgba{216, 160, 32}), 32));
  return s;
}

std::vector<Shape> fileIconShapes(FileIcon kind) {
  std::vector<Shape> s;
  // The sheet with its corner folded down.
  const Rgba line{72, 80, 96}, paper{250, 250, 246}, fold{214, 218, 226};
  std::vector<Shape> sheet = {polygon({{40, 12}, {176, 12}, {220, 56}, {220, 244}, {40, 244}}, paper)};
  outlined(s, line, 6, sheet);
  // Fills the triangle inside the corner that the sheet's outline cuts off from (176, 12) to (220,
  // 56).
  s.push_back(polygon({{176, 12}, {176, 56}, {220, 56}}, fold));
  const Rgba sky{120, 184, 240}, grass{104, 200, 72}, earth{152, 104, 64};
  // Positions are fractions of the given rectangle, so one drawing serves both the single emblem
  // and the smaller stacked ones. The grass, from 0.58 to 0.68 of the height, covers the seam
  // where the earth begins at 0.62.
  auto landscape = [&](double x, double y, double w, double h) {
    s.push_back(roundRect(x, y, w, h, 6, {sky, Rgba{200, 232, 250}, y, y + h}));
    s.push_back(roundRect(x, y + h * 0.62, w, h * 0.38, 0, solid(earth)));
    s.push_back(roundRect(x, y + h * 0.58, w, h * 0.1, 2, solid(grass)));
    s.push_back(roundRect(x + w * 0.18, y + h * 0.14, w * 0.3, h * 0.16, 3, solid(kFrame)));
    s.push_back(only(roundRect(x + w * 0.23, y + h * 0.3, w * 0.2, h * 0.06, 0, solid(kInside)), 32));
    // Both radii come from w, which keeps this a circle whatever the rectangle's proportions.
    s.push_back(ellipse(x + w * 0.7, y + h * 0.46, w * 0.08, w * 0.08, kBody));
  };
  switch (kind) {
    case FileIcon::Level: landscape(62, 96, 136, 112); break;
    case FileIcon::Set:
      // Counts down to draw from back to front: the offsets are 32, 16 and 0, so the card at the
      // upper left ends up on top.
      for (int i = 2; i >= 0; --i) {
        const double o = 16.0 * i;
        // Reaches 4 units past the landscape on each side (120 = 112 + 8, 104 = 96 + 8) and shows
        // as its border.
        s.push_back(roundRect(58 + o - 4, 82 + o - 4, 120, 104, 8, solid(line)));
        landscape(58 + o, 82 + o, 112, 96);
      }
      break;
    case FileIcon::SetList:
      for (int i = 0; i < 4; ++i) {
        const double y = 92 + 36.0 * i;
        s.push_back(ellipse(76, y, 9, 9, kBody));
        s.push_back(roundRect(96, y - 7, 100, 14, 7, solid(line)));
      }
      break;
    case FileIcon::StyleTemplate:
      for (int i = 0; i < 5; ++i)
        s.push_back(roundRect(64, 88 + 28.0 * i, i % 2 ? 96 : 132, 10, 5, solid(Rgba{120, 128, 144})));
      s.push_back(capsule({150, 224}, {204, 170}, 9, Rgba{150, 96, 48}));
      s.push_back(ellipse(144, 230, 14, 10, Rgba{232, 64, 96}, -45));
      break;
    case FileIcon::Style: {
      // i % 2 picks the column and i / 2 the row, so i = 3 lands at (132, 162). A step of 66 with
      // tiles of 58 leaves gaps of 8.
      const Rgba tiles[4] = {{232, 88, 72}, {104, 200, 72}, {72, 136, 232}, {244, 196, 48}};
      for (int i = 0; i < 4; ++i)
        s.push_back(roundRect(66 + 66.0 * (i % 2), 96 + 66.0 * (i / 2), 58, 58, 10, solid(tiles[i])));
      break;
    }
    case FileIcon::HighScore: {
      std::vector<Point> star;
      // Ten corners 36 degrees apart, with radii 80 and 34 in turn. The first is at -90 degrees,
      // which is straight up at (130, 76).
      for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 34 : 80;
        star.push_back({130 + r * std::cos(a), 156 + r * std::sin(a)});
      }
      outlined(s, Rgba{176, 120, 24}, 5, {polygon(star, Rgba{252, 208, 56})});
      break;
    }
  }
  return s;
}

std::vector<NamedIcon> allIcons() {
  return {
      {"apps/zabrun2", iconShapes()},
      {"apps/zabedit2", editorIconShapes()},
      {"mimetypes/application-x-zabedit2-level", fileIconShapes(FileIcon::Level)},
      {"mimetypes/application-x-zabedit2-setlist", fileIconShapes(FileIcon::SetList)},
      {"mimetypes/application-x-zabedit2-set", fileIconShapes(FileIcon::Set)},
      {"mimetypes/text-x-zabedit2-style-template", fileIconShapes(FileIcon::StyleTemplate)},
      {"mimetypes/application-x-zabedit2-style", fileIconShapes(FileIcon::Style)},
      {"mimetypes/application-x-zabedit2-highscore", fileIconShapes(FileIcon::HighScore)},
  };
}

std::vector<uint8_t> drawIcon(const std::vector<Shape>& shapes, int size) {
  // Straight sums of premultiplied colour; 8 x 8 samples a pixel.
  constexpr int kSub = 8;
  // Canvas units per pixel, 8 for a 32-pixel picture. size must be above zero.
  const double unit = kCanvas / size;
  std::vector<double> px(static_cast<size_t>(size) * size * 4, 0.0);
  const Shape clip = tile();
  for (const Shape& s : shapes) {
    if (size < s.minSize || (s.maxSize && size > s.maxSize)) continue;
    const Box b = bounds(s);
    // Only pixels the shape can touch are sampled. The limits matter for shapes that run off the
    // canvas: the ground starts at x = -20, which at size 32 gives column -3 and is raised to 0.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 / unit)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 / unit)));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(b.x1 / unit)));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(b.y1 / unit)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx) {
            // The 0.5 puts each sample in the middle of its cell, so the 64 samples lie evenly
            // within the pixel.
            const Point p{(x + (sx + 0.5) / kSub) * unit, (y + (sy + 0.5) / kSub) * unit};
            if (s.contains(p) && (!s.clipped || clip.contains(p))) ++hits;
          }
        if (!hits) continue;
        // One colour per pixel, taken at the middle of its row; gradients vary only with y, so x
        // plays no part.
        const Rgba c = colourAt(s.paint, (y + 0.5) * unit);
        // Coverage acts as opacity: an opaque shape that hits 32 of the 64 samples gets alpha 0.5.
        const double alpha = c.a / 255.0 * hits / (kSub * kSub);
        double* d = &px[(static_cast<size_t>(y) * size + x) * 4];
        const double src[4] = {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0};
        // The usual "over" blend. The fourth source value is 1, so the same formula adds up the
        // alpha: two shapes of 0.5 each give 0.5 and then 0.75.
        for (int k = 0; k < 4; ++k) d[k] = src[k] * alpha + d[k] * (1 - alpha);
      }
  }
  std::vector<uint8_t> out(px.size());
  for (size_t i = 0; i < px.size(); i += 4) {
    // Divides the alpha back out for the straight-alpha result; pixels nothing was drawn on get 0
    // instead of a division by zero.
    const double a = px[i + 3];
    for (int k = 0; k < 3; ++k)
      out[i + k] = static_cast<uint8_t>(a > 0 ? std::lround(std::clamp(px[i + k] / a, 0.0, 1.0) * 255) : 0);
    out[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
  }
  return out;
}

namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // The two decimals are cut to the shortest form: "2.50" becomes "2.5" and "100.00" becomes
  // "100". The point stops the loop before it can eat the zeros of the whole number. Small
  // negative values round to "-0", which is written as "0".
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string hex(Rgba c) {
  // Holds the seven characters and the terminator. Alpha is left out here and written by element()
  // as opacity.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// Appends name="value" to an element being written.
void attr(std::string& e, const char* name, const std::string& value) {
  // The value goes in unescaped, so it must not contain quotes or markup characters; the callers
  // here pass numbers, colours, ids and fixed words.
  e += ' ';
  e += name;
  e += "=\"";
  e += value;
  e += '"';
}

void numbers(std::string& e, std::initializer_list<std::pair<const char*, double>> values) {
  for (const auto& [name, v] : values) attr(e, name, num(v));
}

std::string element(const Shape& s, const std::string& paint, bool withClip) {
  std::string e;
  switch (s.kind) {
    case Shape::Ellipse:
      e = "<ellipse";
      numbers(e, {{"cx", s.a.x}, {"cy", s.a.y}, {"rx", s.w}, {"ry", s.h}});
      // Turns about the ellipse's own centre, as contains() does; without the centre, SVG would
      // turn it about the canvas origin.
      if (s.angle != 0) attr(e, "transform", "rotate(" + num(s.angle) + ' ' + num(s.a.x) + ' ' + num(s.a.y) + ')');
      attr(e, "fill", paint);
      break;
    case Shape::Capsule:
      e = "<line";
      numbers(e, {{"x1", s.a.x}, {"y1", s.a.y}, {"x2", s.b.x}, {"y2", s.b.y}});
      attr(e, "stroke", paint);
      // A stroke lies half on each side of its line, so twice the radius reaches as far as the
      // distance test in contains(). The round caps match its round ends.
      attr(e, "stroke-width", num(2 * s.radius));
      attr(e, "stroke-linecap", "round");
      break;
    case Shape::RoundRect:
      e = "<rect";
      numbers(e, {{"x", s.a.x}, {"y", s.a.y}, {"width", s.w}, {"height", s.h}});
      if (s.radius > 0) attr(e, "rx", num(s.radius));
      attr(e, "fill", paint);
      break;
    case Shape::Polygon: {
      std::string points;
      for (const Point& p : s.points) {
        if (!points.empty()) points += ' ';
        points += num(p.x);
        points += ',';
        points += num(p.y);
      }
      e = "<polygon";
      attr(e, "points", points);
      attr(e, "fill", paint);
      // The fill alone would stop at the points; a stroke in the same paint adds the radius
      // outside, and round joins give the corners that contains() has.
      if (s.radius > 0) {
        attr(e, "stroke", paint);
        attr(e, "stroke-width", num(2 * s.radius));
        attr(e, "stroke-linejoin", "round");
      }
      break;
    }
  }
  // Opacity comes from the top colour alone, also for gradients, whose stops are written without
  // alpha.
  if (s.paint.top.a < 255) attr(e, "opacity", num(s.paint.top.a / 255.0));
  // Refers to the clipPath that iconSvg() defines under this id.
  if (withClip && s.clipped) attr(e, "clip-path", "url(#tile)");
  return e + "/>";
}

}  // namespace

std::string iconSvg(const std::vector<Shape>& shapes) {
  std::string defs = "<clipPath id=\"tile\">";
  // Only the outline of a clip shape counts, so its paint is arbitrary.
  defs += element(tile(), "#000", false);
  defs += "</clipPath>\n";
  std::string body;
  int gradients = 0;
  for (const Shape& s : shapes) {
    if (s.maxSize) continue;  // only for small pictures
    std::string paint = hex(s.paint.top);
    if (s.paint.gradient()) {
      std::string id = "g";
      // Counted up first, so the ids are g1, g2 and so on, one definition for each gradient shape.
      id += std::to_string(++gradients);
      std::string g = "<linearGradient";
      attr(g, "id", id);
      // Makes y1 and y2 canvas coordinates, the same ones colourAt() uses, instead of fractions of
      // the shape's box.
      attr(g, "gradientUnits", "userSpaceOnUse");
      numbers(g, {{"x1", 0}, {"y1", s.paint.y0}, {"x2", 0}, {"y2", s.paint.y1}});
      g += "><stop offset=\"0\"";
      attr(g, "stop-color", hex(s.paint.top));
      g += "/><stop offset=\"1\"";
      attr(g, "stop-color", hex(s.paint.bottom));
      defs += g + "/></linearGradient>\n";
      paint = "url(#" + id + ')';
    }
    body += element(s, paint, true);
    body += '\n';
  }
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  svg += "<defs>\n" + defs + "</defs>\n";
  return svg + body + "</svg>\n";
}

}  // namespace icon
