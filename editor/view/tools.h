// The editing tools: every edit made with the mouse in the level view. At
// most one tool is current; the pan tool can stand in front of another one,
// which is suspended meanwhile (EditorCore keeps both).
#pragma once

#include <string>

#include "common/rect.h"
#include "editor/document/levelobjects.h"

class EditorCore;
class SpriteSetClass;

// Results of mouse(): keep the tool, end it, end it and show the level view,
// end it and hand the same event to the tool that becomes current.
enum ToolResult : int { TOOL_KEEP = 0, TOOL_END = 1, TOOL_END_TO_LEVEL = 2, TOOL_END_PASS_ON = 3 };

class BaseToolClass {
 public:
  explicit BaseToolClass(EditorCore& core) : core_(core) {}
  virtual ~BaseToolClass() = default;
  BaseToolClass(const BaseToolClass&) = delete;
  BaseToolClass& operator=(const BaseToolClass&) = delete;

  virtual int kind() const { return 0; }
  // Draws the tool's image or marker with the hot spot at (x, y).
  virtual void draw(int x, int y, int page) {}
  virtual int mouse(int x, int y, int event) { return TOOL_KEEP; }
  virtual void flipLeftRight() { flipLR = !flipLR; }
  virtual void flipUpDown() { flipUD = !flipUD; }
  virtual std::string name() const { return "No Tool"; }
  // The level rectangle draw(x, y) covers when it paints an image (empty
  // for markers), so the view can compose around it.
  virtual Rect previewRect(int x, int y) const { return {}; }
  // The document's objects are gone or rebuilt: drop pointers to them.
  virtual void forgetObjects() {}

  int state = 1;  // 1 idle, 2 button held after an action, 3 working
  int flipLR = 0, flipUD = 0;
  int hotX = 0, hotY = 0;

 protected:
  bool inLevelView() const;
  int flipFlags() const;
  // The painting tools' mouse, in the level view only: a left press in state
  // 1 acts at the point (state 3 meanwhile, then 2), with drag a move while
  // the button is held acts again, the release returns to state 1 and a
  // right release ends the tool.
  int strokeMouse(int x, int y, int event, bool drag);
  virtual void act(int x, int y) {}
  // Flips and mirrors the hot spot inside the image.
  void flipWithHotSpot(bool leftRight, const Rect& image);
  EditorCore& core_;
};

class PanToolClass : public BaseToolClass {
 public:
  PanToolClass(EditorCore& core, int anchorX, int anchorY);
  ~PanToolClass() override;
  int kind() const override { return 1; }
  int mouse(int x, int y, int event) override;
  std::string name() const override;

  int anchorX, anchorY, startScrollX = 0, startScrollY = 0;
  int hadCapture = 0, clickOnly = 1;
};

// Stamps a sprite of a sheet (a terrain graphic) or a page (a pasted
// bitmap), in front of the terrain or, with inBack, behind it.
class StampToolClass : public BaseToolClass {
 public:
  ~StampToolClass() override;
  void draw(int x, int y, int page) override;
  Rect previewRect(int x, int y) const override;

 protected:
  StampToolClass(EditorCore& core, int hotX, int hotY);
  // Creates the scratch page of the image's size ("Out of Pages" is fatal).
  void makeScratch();
  int sourcePage = -1;
  Rect sourceRect;
  int scratchPage = -1;
};

class GraToolClass : public StampToolClass {
 public:
  GraToolClass(EditorCore& core, int spriteIndex, int hotX, int hotY);
  int kind() const override { return 2; }
  int mouse(int x, int y, int event) override;
  void flipLeftRight() override;
  void flipUpDown() override;
  std::string name() const override { return "Place Graphic"; }

  int spriteIndex;

 protected:
  void act(int x, int y) override;
};

class PasteToolClass : public StampToolClass {
 public:
  // With ownsSource the tool frees the source page when it ends.
  PasteToolClass(EditorCore& core, int sourcePage, int ownsSource);
  ~PasteToolClass() override;
  int kind() const override { return 9; }
  int mouse(int x, int y, int event) override;
  std::string name() const override { return "Paste Bitmap"; }

  int ownsSource;

 protected:
  void act(int x, int y) override;
};

// Brushes of the eraser and sketch sheets.
class BrushToolClass : public BaseToolClass {
 public:
  Rect previewRect(int x, int y) const override;

 protected:
  BrushToolClass(EditorCore& core, int setKind, int spriteIndex, int hotX, int hotY);
  const SpriteSetClass* set() const;
  // The brush's rectangle in the sheet (empty when the sprite is missing).
  Rect spriteRect() const;
  int setKind_;

 public:
  int spriteIndex;
};

class EraToolClass : public BrushToolClass {
 public:
  EraToolClass(EditorCore& core, int spriteIndex, int hotX, int hotY);
  int kind() const override { return 3; }
  void draw(int x, int y, int page) override;
  int mouse(int x, int y, int event) override;
  std::string name() const override { return "Place Eraser"; }

 protected:
  void act(int x, int y) override;
};

class SkeToolClass : public BrushToolClass {
 public:
  SkeToolClass(EditorCore& core, int spriteIndex, int hotX, int hotY);
  int kind() const override { return 4; }
  void draw(int x, int y, int page) override;
  int mouse(int x, int y, int event) override;
  void flipLeftRight() override;
  void flipUpDown() override;
  std::string name() const override { return "Place Sketcher"; }

 protected:
  void act(int x, int y) override;
};

class ObjToolClass : public BaseToolClass {
 public:
  ObjToolClass(EditorCore& core, int objectIndex);
  int kind() const override { return 5; }
  void draw(int x, int y, int page) override;
  int mouse(int x, int y, int event) override;
  std::string name() const override { return "Place Object"; }
  Rect previewRect(int x, int y) const override;
  // Width of the definition's first sprite (the step of the Tab row).
  int firstSpriteWidth() const;

  int objectIndex;

 private:
  Rect firstSpriteRect() const;
};

// Tools that point at one object under the mouse: the object under it is
// outlined, a press acts at the point, a right click steps to the object
// underneath (or ends the tool over empty ground).
class HoverToolClass : public BaseToolClass {
 public:
  void draw(int x, int y, int page) override;
  int mouse(int x, int y, int event) override;
  void forgetObjects() override { hoverObject = nullptr; }

  BaseObjClass* hoverObject = nullptr;

 protected:
  using BaseToolClass::BaseToolClass;
  // A left press at the point.
  virtual void press(int x, int y) {}
  BaseObjClass* query(int x, int y);
  // Right up: end the tool when nothing is under the mouse, else step to the
  // object underneath.
  int rightUp(int x, int y);
};

class DelToolClass : public HoverToolClass {
 public:
  explicit DelToolClass(EditorCore& core) : HoverToolClass(core) {}
  int kind() const override { return 6; }
  std::string name() const override { return "Delete Object"; }

 protected:
  void press(int x, int y) override;
};

class MoveToolClass : public HoverToolClass {
 public:
  explicit MoveToolClass(EditorCore& core) : HoverToolClass(core) {}
  int kind() const override { return 7; }
  int mouse(int x, int y, int event) override;
  std::string name() const override { return "Edit Object"; }

  int dragged = 0;
  Point pressPoint{-1, -1};
  Point grab;
};

class BoxToolClass : public BaseToolClass {
 public:
  enum : int { CutArea = 40, CopyArea = 41 };
  BoxToolClass(EditorCore& core, int boxType);
  int kind() const override { return 8; }
  void draw(int x, int y, int page) override;
  int mouse(int x, int y, int event) override;
  std::string name() const override { return "Drag Box"; }

  int boxType;
  int rectStyle;
  Rect rect;  // two corners as dragged (not ordered)
};

class ViewToolClass : public BaseToolClass {
 public:
  explicit ViewToolClass(EditorCore& core) : BaseToolClass(core) {}
  int kind() const override { return 10; }
  void draw(int x, int y, int page) override;
  int mouse(int x, int y, int event) override;
  std::string name() const override { return "Starting View"; }
  // The starting view a click at (x, y) chooses.
  Point candidate(int x, int y) const;

 protected:
  void act(int x, int y) override;
};

class ActivateToolClass : public HoverToolClass {
 public:
  explicit ActivateToolClass(EditorCore& core) : HoverToolClass(core) {}
  int kind() const override { return 11; }
  std::string name() const override { return "Activate Object"; }

 protected:
  void press(int x, int y) override;
};
