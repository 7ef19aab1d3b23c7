// The view objects of the level view window: the level view and the three
// picker views that show the sheet of a sprite set. A view keeps no position
// of its own: scroll, size and zoom live in the model it shows (the level
// document, or the sprite set), reached through pointers.
#pragma once

#include <cstdint>
#include <string>

#include "common/rect.h"

class EditorCore;
class SpriteSetClass;
class ViewPicture;

// Scroll-bar codes handed to scrollHorizontal and scrollVertical.
enum ScrollCode : int {
  SCROLL_LINE_UP = 0,
  SCROLL_LINE_DOWN = 1,
  SCROLL_PAGE_UP = 2,
  SCROLL_PAGE_DOWN = 3,
  SCROLL_THUMB_POSITION = 4,
  SCROLL_THUMB_TRACK = 5,
  SCROLL_END = 8,
};

constexpr int kMinZoom = 1, kMaxZoom = 8;
constexpr int kPageScroll = 25;

class BaseViewClass {
 public:
  explicit BaseViewClass(EditorCore& core);
  virtual ~BaseViewClass() = default;
  BaseViewClass(const BaseViewClass&) = delete;
  BaseViewClass& operator=(const BaseViewClass&) = delete;

  virtual int* scrollX() { return nullptr; }
  virtual int* scrollY() { return nullptr; }
  virtual int* contentWidth() { return nullptr; }
  virtual int* contentHeight() { return nullptr; }
  virtual int* zoom() { return nullptr; }
  virtual int kind() const { return 0; }
  // Client pixels to content pixels, snapped to the grid when asked; (0, 0)
  // for a view without a model.
  virtual Point clientToLevel(int x, int y, bool snap);
  // Panning from a start position and client point to the window's mouse point.
  virtual void dragScroll(int startScrollX, int startScrollY, int startClientX, int startClientY);
  // Draws the shown part into the window's picture (the screen) stretched by
  // the zoom, and fills the parts it does not cover.
  virtual void paint(ViewPicture& picture);
  virtual void updateScrollBars();
  // Recomputes the mouse's content point and repaints.
  virtual void refresh();
  virtual void layout();
  virtual void scrollHorizontal(int code, int position);
  virtual void scrollVertical(int code, int position);
  // Hands the event to the current tool; nonzero asks for the level view.
  virtual int mouse(int x, int y, int event);
  virtual std::string name() const { return "Invalid View"; }
  virtual bool zoomIn();
  virtual bool zoomOut();

  int visibleWidth = 0, visibleHeight = 0;
  Rect destRect;
  Rect slackRects[2];
  uint16_t slackColour = 0;

 protected:
  bool hasModel();
  // The page painted and the part of it shown.
  virtual int sourcePage() const { return -1; }
  void scroll(int code, int position, int* value, int content, int visible);
  EditorCore& core_;
};

class LevelViewClass : public BaseViewClass {
 public:
  using BaseViewClass::BaseViewClass;
  int* scrollX() override;
  int* scrollY() override;
  int* contentWidth() override;
  int* contentHeight() override;
  int* zoom() override;
  int kind() const override { return 1; }
  void refresh() override;
  std::string name() const override;
  // Composes the shown part of the level into the composition page.
  void compose();

 protected:
  int sourcePage() const override;
};

// Shows the sheet of one sprite set; a click on a sprite selects the
// painting tool for it and returns to the level view.
class PickerViewClass : public BaseViewClass {
 public:
  PickerViewClass(EditorCore& core, int viewKind);
  int* scrollX() override;
  int* scrollY() override;
  int* contentWidth() override;
  int* contentHeight() override;
  int* zoom() override;
  int kind() const override { return kind_; }
  int mouse(int x, int y, int event) override;
  std::string name() const override;

  int pickState = 1;  // 1 idle, 2 button pressed
  int pickedIndex = -1;

 protected:
  int sourcePage() const override;
  SpriteSetClass* set() const;

 private:
  // A field of the shown set, or none without a set.
  int* field(int SpriteSetClass::*member) const;
  int kind_;
};

class GraViewClass : public PickerViewClass {
 public:
  explicit GraViewClass(EditorCore& core) : PickerViewClass(core, 2) {}
};
class SkeViewClass : public PickerViewClass {
 public:
  explicit SkeViewClass(EditorCore& core) : PickerViewClass(core, 3) {}
};
class EraViewClass : public PickerViewClass {
 public:
  explicit EraViewClass(EditorCore& core) : PickerViewClass(core, 4) {}
};
