// What the views and tools need of the level view window and of the main
// window, as interfaces the Qt program implements and tests fake.
#pragma once

#include <string>

#include "common/rect.h"

// The level view window: its client area, the mouse positions it stored,
// the capture, the scroll bars and repainting.
class ViewWindow {
 public:
  virtual ~ViewWindow() = default;

  virtual int clientWidth() const = 0;
  virtual int clientHeight() const = 0;
  virtual bool holdsCapture() const = 0;
  virtual void setCapture(bool on) = 0;
  // Windows-style bars: range 0..maximum, page, position.
  virtual void setScrollBars(int hMaximum, int hPage, int hPosition, int vMaximum, int vPage, int vPosition) = 0;
  // Invalidates the client area and repaints it.
  virtual void repaint() = 0;

  Point mouseLevel;   // the last mouse point in level (or sheet) pixels
  Point mouseClient;  // the last mouse point in client pixels
  int busy = 0;       // no refresh, no composing
  int noPaint = 0;    // the paint handler does nothing
};

// Services of the main window: status panes, toolbar states, the title and
// the clipboard.
class EditorShell {
 public:
  virtual ~EditorShell() = default;
  virtual void showViewName() {}
  virtual void showCoordinates(bool clear) {}
  virtual void pushToolbarChecks() {}
  virtual void pushToolbarEnabling() {}
  virtual void updateTitle() {}
  // Copies the rectangle (right and bottom exclusive) of a page to the
  // system clipboard; false when that cannot be done.
  virtual bool copyToClipboard(int page, int x1, int y1, int x2, int y2) { return false; }
};
