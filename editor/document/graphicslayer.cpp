#include "editor/document/graphicslayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/bytes.h"
#include "editor/compilers/bmpreader.h"
#include "editor/document/editorenv.h"


GraphicsLayer::GraphicsLayer() = default;

GraphicsLayer::~GraphicsLayer() { freeAll(); }

void GraphicsLayer::fatal(const std::string& message) {
  if (ui_) ui_->fatal(message);
}

bool GraphicsLayer::valid(int index) const {
  return index >= 0 && index < kPageCount && pages_[index] != nullptr;
}

Page* GraphicsLayer::page(int index) { return valid(index) ? pages_[index].get() : nullptr; }
const Page* GraphicsLayer::page(int index) const { return valid(index) ? pages_[index].get() : nullptr; }
int GraphicsLayer::pageWidth(int index) const { return valid(index) ? pages_[index]->width : 0; }
int GraphicsLayer::pageHeight(int index) const { return valid(index) ? pages_[index]->height : 0; }

bool GraphicsLayer::createPage(int index, int width, int height) {
  if (index < 0 || index >= kPageCount) return false;
  freePage(index);
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  pages_[index] = std::make_unique<Page>(width, height);
  pages_[index]->keyLow = pages_[index]->keyHigh = 0;
  return true;
}

void GraphicsLayer::freePage(int index) {
  if (index < 0 || index >= kPageCount) return;
  if (lockedPage_ == index) lockedPage_ = -1;
  pages_[index].reset();
}

void GraphicsLayer::freeAll() {
  unlock();
  for (int i = 0; i < kPageCount; ++i) freePage(i);
}

int GraphicsLayer::findFreePage() const {
  for (int i = 1; i < kPageCount; ++i)
    if (!pages_[i]) return i;
  return -1;
}

void GraphicsLayer::setColorKey(int index, uint16_t colour) {
  if (Page* p = page(index)) p->keyLow = p->keyHigh = colour;
}

bool GraphicsLayer::loadBitmap(int index, const std::string& name, bool create) {
  if (index < 1 || index >= kPageCount) return false;
  if (!create && !valid(index)) return false;
  std::vector<uint8_t> bytes;
  bool found = resources_ && resources_(name, bytes);
  if (!found) found = readWholeFile(name, bytes, 256u << 20);
  Page bitmap;
  if (!found || !decodeBitmap(bytes.data(), bytes.size(), bitmap)) {
    fatal("Cannot Load Bitmap");
    return false;
  }
  if (create && !createPage(index, bitmap.width, bitmap.height)) {
    fatal("Cannot Create Surface");
    return false;
  }
  if (is555_)
    for (uint16_t& c : bitmap.pixels) c = convert565to555(c);
  Page& dst = *pages_[index];
  int w = std::min(dst.width, bitmap.width), h = std::min(dst.height, bitmap.height);
  for (int y = 0; y < h; ++y) std::copy(bitmap.row(y), bitmap.row(y) + w, dst.row(y));
  setColorKey(index, 0);
  return true;
}

void GraphicsLayer::blit(int destPage, const Rect* destRect, int srcPage, const Rect* srcRect, int flags) {
  Page* d = page(destPage);
  const Page* s = page(srcPage);
  if (!d || !s) return;
  if (d == s) {
    // Overlapping copies read from a snapshot.
    Page copy = *s;
    blitPage(*d, destRect, copy, srcRect, flags);
    return;
  }
  blitPage(*d, destRect, *s, srcRect, flags);
}

void GraphicsLayer::fill(int index, const Rect* rect, uint16_t colour) {
  if (Page* p = page(index)) fillPage(*p, rect, colour);
}

bool GraphicsLayer::lock(int index) {
  if (!valid(index) || lockedPage_ == index) return false;
  unlock();
  lockedPage_ = index;
  return true;
}

void GraphicsLayer::unlock() { lockedPage_ = -1; }

uint16_t* GraphicsLayer::lockedPixels() {
  return lockedPage_ >= 0 ? pages_[lockedPage_]->pixels.data() : nullptr;
}

int GraphicsLayer::lockedPitch() const { return lockedPage_ >= 0 ? pages_[lockedPage_]->width : 0; }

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
  x1 = clampX(x1);
  x2 = clampX(x2);
  y1 = clampY(y1);
  y2 = clampY(y2);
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
  bool lockedHere = lockedPage_ != index && lock(index);
  line(*p, x1, y1, x2, y2, markPen(style, highlight));
  if (lockedHere) unlock();
}

void GraphicsLayer::outlineRect(int index, int x1, int y1, int x2, int y2, int style, bool highlight) {
  Page* p = page(index);
  if (!p) return;
  bool lockedHere = lockedPage_ != index && lock(index);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::clamp(x1, 0, p->width - 1);
  x2 = std::clamp(x2, 0, p->width - 1);
  y1 = std::clamp(y1, 0, p->height - 1);
  y2 = std::clamp(y2, 0, p->height - 1);
  Pen pen = outlinePen(style, highlight);
  for (int x = x1; x <= x2; x += pen.step) {
    p->set(x, y1, pen.colour);
    p->set(x, y2, pen.colour);
  }
  for (int y = y1 + pen.step; y < y2; y += pen.step) {
    p->set(x1, y, pen.colour);
    p->set(x2, y, pen.colour);
  }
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
