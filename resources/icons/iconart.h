// The game's icon as a list of simple shapes on a 256-unit canvas: a pibbet
// dropping out of an open hatch on a sky tile. The same list is drawn as an
// RGBA picture of any size and written as SVG, so both show the same art.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

constexpr double kCanvas = 256;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
  double x = 0, y = 0;
};

// A solid colour, or a vertical gradient from `top` at y0 to `bottom` at y1.
struct Paint {
  Rgba top, bottom;
  double y0 = 0, y1 = 0;
  bool gradient() const { return y1 > y0; }
};

struct Shape {
  enum Kind { Ellipse, Capsule, RoundRect, Polygon };
  Kind kind = Ellipse;
  // Ellipse: centre a, radii (w, h), turned by `angle` degrees.
  // Capsule: the segment a-b widened by `radius` all round.
  // RoundRect: corner a, size (w, h), corner radius `radius`.
  // Polygon: `points`, widened by `radius` all round.
  Point a, b;
  double w = 0, h = 0, angle = 0, radius = 0;
  std::vector<Point> points;
  Paint paint;
  // Drawn only inside the sky tile.
  bool clipped = false;
  // Drawn only in pictures of minSize to maxSize pixels (0: no limit), so the
  // small pictures keep to what stays legible.
  int minSize = 0, maxSize = 0;

  bool contains(Point p) const;
  // The shape widened by d on every side.
  Shape grown(double d) const;
};

// The shapes in drawing order: the game's icon.
std::vector<Shape> iconShapes();
// The editor's icon: the game's with a pencil over it.
std::vector<Shape> editorIconShapes();

// The icons of the file types: a sheet of paper with a folded corner and an
// emblem of the kind.
enum class FileIcon { Level, SetList, Set, StyleTemplate, Style, HighScore };
std::vector<Shape> fileIconShapes(FileIcon kind);

// Every icon with its place in the hicolor layout ("apps/zabrun2",
// "mimetypes/application-x-zabedit2-level", ...).
struct NamedIcon {
  std::string path;
  std::vector<Shape> shapes;
};
std::vector<NamedIcon> allIcons();

// A size x size picture, rows top down, 4 bytes a pixel (straight alpha).
std::vector<uint8_t> drawIcon(const std::vector<Shape>& shapes, int size);

// An SVG document of the shapes with a viewBox of the canvas, as drawn large.
std::string iconSvg(const std::vector<Shape>& shapes);

}  // namespace icon
