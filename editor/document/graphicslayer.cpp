/*
 * Manages the editor's numbered pages, loads bitmaps into them and draws the dotted outlines and
 * lines that mark things on them. Both drawing methods pick a pen from the style number, clamp to
 * the page and hold the page lock while they work. outlineRect draws its border itself and sends
 * the inner marks through drawLine, which uses the darker mark pens.
 */
#include "editor/document/graphicslayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/bytes.h"
#include "editor/compilers/bmpreader.h"
#include "editor/document/editorenv.h"


GraphicsLayer::GraphicsLayer() : PageTable(kPageCount) {}

GraphicsLayer::~GraphicsLayer() = default;

void GraphicsLayer::fatal(const std::string& message) {
  if (ui_) ui_->fatal(message);
}

bool GraphicsLayer::createPage(int index, int width, int height) {
  if (!inRange(index)) return false;
  // The old page goes before the size is checked, so a refused size leaves the slot empty.
  PageTable::freePage(index);
  if (width > kMaxSide || height > kMaxSide) return false;
  return makePage(index, width, height);
}

bool GraphicsLayer::loadBitmap(int index, const std::string& name, bool create) {
  // Page 0 stands for the screen and cannot be a target.
  if (index < 1 || index >= kPageCount) return false;
  if (!create && !valid(index)) return false;
  std::vector<uint8_t> bytes;
  bool found = resources_ && resources_(name, bytes);
  if (!found) found = readWholeFile(name, bytes, 256u << 20);
  Page bitmap;
  // Decoding comes before createPage, so an unreadable bitmap leaves the page already in the slot
  // untouched.
  if (!found || !decodeBitmap(bytes.data(), bytes.size(), bitmap)) {
    fatal("Cannot Load Bitmap");
    return false;
  }
  if (create && !createPage(index, bitmap.width, bitmap.height)) {
    fatal("Cannot Create Surface");
    return false;
  }
  if (is555())
    for (uint16_t& c : bitmap.pixels) c = convert565to555(c);
  Page& dst = *page(index);
  // Only the overlap is copied: a 640 x 480 bitmap on a 320 x 500 page fills 320 x 480.
  int w = std::min(dst.width, bitmap.width), h = std::min(dst.height, bitmap.height);
  for (int y = 0; y < h; ++y) std::copy(bitmap.row(y), bitmap.row(y) + w, dst.row(y));
  setColorKey(index, 0);
  return true;
}

GraphicsLayer::Pen GraphicsLayer::outlinePen(int style, bool highlight) const {
  if (highlight) return {rgb(255, 255, 0), 1};
  switch (style) {
    case 0: return {rgb(127, 127, 127), 1};
    case 1: return {rgb(127, 127, 127), 2};
    case 2: return {rgb(225, 0, 0), 2};
    case 3: return {rgb(0, 225, 0), 2};
    case 4: return {rgb(255, 255, 0), 2};
    case 5: return {rgb(225, 0, 225), 2};
    case 6: return {rgb(0, 255, 255), 2};
    case 7: return {rgb(0, 200, 200), 4};
    default: return {0, 1};
  }
}

// Styles 2, 3 and 5 are the ones for which outlineRect draws inner marks; they get darker colours
// here, and the rest share the outline pen.
GraphicsLayer::Pen GraphicsLayer::markPen(int style, bool highlight) const {
  if (highlight) return {rgb(255, 255, 0), 1};
  switch (style) {
    case 2: return {rgb(175, 0, 0), 2};
    case 3: return {rgb(0, 175, 0), 2};
    case 5: return {rgb(175, 0, 175), 2};
    default: return outlinePen(style, false);
  }
}

void GraphicsLayer::line(Page& p, int x1, int y1, int x2, int y2, Pen pen) {
  auto clampX = [&](int v) { return std::clamp(v, 0, p.width - 1); };
  auto clampY = [&](int v) { return std::clamp(v, 0, p.height - 1); };
  // Clamping moves the end points to the edge, so a line reaching outside changes its slope
  // instead of being cut off.
  x1 = clampX(x1);
  x2 = clampX(x2);
  y1 = clampY(y1);
  y2 = clampY(y2);
  // The longer axis advances on every step, and err decides when the shorter one follows. From
  // (0,0) to (4,2) the points are (0,0), (1,1), (2,1), (3,2), (4,2). A single point is drawn with
  // step 1 but skipped with a larger step.
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int longer = std::max(dx, dy);
  int x = x1, y = y1;
  int err = 0;
  for (int i = 0; i <= longer; ++i) {
    // Step 1 sets every pixel; step n leaves out the first n - 1 of each n.
    if ((i + 1) % pen.step == 0) p.set(x, y, pen.colour);
    if (dx >= dy) {
      x += sx;
      err += dy;
      if (2 * err >= dx) {
        y += sy;
        err -= dx;
      }
    } else {
      y += sy;
      err += dx;
      if (2 * err >= dy) {
        x += sx;
        err -= dy;
      }
    }
  }
}

void GraphicsLayer::drawLine(int index, int x1, int y1, int x2, int y2, int style, bool highlight) {
  Page* p = page(index);
  if (!p) return;
  // Only a lock taken here is released, so a call from outlineRect leaves the caller's lock in
  // place.
  bool lockedHere = lockedPage() != index && lock(index);
  line(*p, x1, y1, x2, y2, markPen(style, highlight));
  if (lockedHere) unlock();
}

void GraphicsLayer::outlineRect(int index, int x1, int y1, int x2, int y2, int style, bool highlight) {
  Page* p = page(index);
  if (!p) return;
  bool lockedHere = lockedPage() != index && lock(index);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::clamp(x1, 0, p->width - 1);
  x2 = std::clamp(x2, 0, p->width - 1);
  y1 = std::clamp(y1, 0, p->height - 1);
  y2 = std::clamp(y2, 0, p->height - 1);
  Pen pen = outlinePen(style, highlight);
  // With step 2 and x from 0 to 5, the pixels 0, 2 and 4 are set, so the right corner can stay
  // blank.
  for (int x = x1; x <= x2; x += pen.step) {
    p->set(x, y1, pen.colour);
    p->set(x, y2, pen.colour);
  }
  for (int y = y1 + pen.step; y < y2; y += pen.step) {
    p->set(x1, y, pen.colour);
    p->set(x2, y, pen.colour);
  }
  // The marks need at least one pixel inside the border. Style 2 gives an arrow pointing left,
  // style 3 one pointing right, style 5 a diagonal cross.
  if (x2 - x1 >= 2 && y2 - y1 >= 2) {
    int m = (y1 + y2) / 2;
    if (style == 2) {
      drawLine(index, x1, m, x2 - 1, m, style, highlight);
      drawLine(index, x1 + 1, m, x2 - 1, y1 + 1, style, highlight);
      drawLine(index, x1 + 1, m, x2 - 1, y2 - 1, style, highlight);
    } else if (style == 3) {
      drawLine(index, x1 + 1, m, x2, m, style, highlight);
      drawLine(index, x1 + 1, y1 + 1, x2 - 1, m, style, highlight);
      drawLine(index, x1 + 1, y2 - 1, x2 - 1, m, style, highlight);
    } else if (style == 5) {
      drawLine(index, x1 + 1, y1 + 1, x2 - 1, y2 - 1, style, highlight);
      drawLine(index, x1 + 1, y2 - 1, x2 - 1, y1 + 1, style, highlight);
    }
  }
  if (lockedHere) unlock();
}
