// The editor's graphics layer: a page table of 30 numbered 16-bit software
// pages with the editor's pens and outlines. Page 0 stands for the screen: the
// views present it in their windows; pages 1..29 are work pages on which
// pictures are composed. Every work page is clipped to itself and has black as
// its transparent colour.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/page.h"
#include "common/pagetable.h"
#include "common/rect.h"

class EditorUi;

class GraphicsLayer : private PageTable {
 public:
  static constexpr int kPageCount = 30;
  // Largest side of a page; larger requests are refused.
  static constexpr int kMaxSide = 8192;

  GraphicsLayer();
  ~GraphicsLayer();
  GraphicsLayer(const GraphicsLayer&) = delete;
  GraphicsLayer& operator=(const GraphicsLayer&) = delete;

  // Where fatal conditions go (none: they are only reported by results).
  void setUi(EditorUi* ui) { ui_ = ui; }

  // Pages. createPage replaces the slot with a page of the size, filled with
  // 0 and with colour key 0; false for a bad index or size.
  bool createPage(int index, int width, int height);
  void freePage(int index) { PageTable::freePage(index); }
  using PageTable::freeAll;
  // The lowest empty slot in 1..29, or -1.
  int findFreePage() const { return firstFree(1); }
  using PageTable::valid;
  using PageTable::page;
  using PageTable::pageWidth;
  using PageTable::pageHeight;
  void setColorKey(int index, uint16_t colour) { PageTable::setColorKey(index, colour, colour); }

  // Loads a BMP bitmap into a page: first through the resource loader (when
  // one is set and knows the name), then as a file. With create the page is
  // made the bitmap's size; without it the page must exist and receives the
  // top-left part that fits. Colour key 0 afterwards. A bitmap that cannot be
  // loaded is reported as fatal ("Cannot Load Bitmap") and answers false.
  bool loadBitmap(int index, const std::string& name, bool create);
  using ResourceLoader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;
  void setResourceLoader(ResourceLoader loader) { resources_ = std::move(loader); }

  // Drawing. Flags: 1 mirror left-right, 2 mirror up-down, 4 transparent by
  // the source page's colour key. Null rectangles mean the whole page.
  using PageTable::blit;
  using PageTable::fill;
  void fill(int index, uint16_t colour) { fill(index, nullptr, colour); }
  // One page is locked at a time; locking another unlocks the first, locking
  // the locked page again fails.
  using PageTable::lock;
  using PageTable::unlock;
  using PageTable::lockedPage;
  using PageTable::lockedPixels;
  using PageTable::lockedPitch;

  // Outlines and lines with inclusive corners, clamped to the page. The style
  // gives colour and dot step; highlight draws solid yellow.
  void outlineRect(int index, int x1, int y1, int x2, int y2, int style, bool highlight);
  void drawLine(int index, int x1, int y1, int x2, int y2, int style, bool highlight);

  using PageTable::rgb;
  using PageTable::is555;
  // The display layout; the virtual display is 5-6-5, tests force 5-5-5.
  using PageTable::setFormat555;

 private:
  struct Pen {
    uint16_t colour;
    int step;
  };
  Pen outlinePen(int style, bool highlight) const;
  Pen markPen(int style, bool highlight) const;
  void line(Page& p, int x1, int y1, int x2, int y2, Pen pen);
  void fatal(const std::string& message);

  EditorUi* ui_ = nullptr;
  ResourceLoader resources_;
};
