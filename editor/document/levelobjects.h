// The objects placed in a level document: a ring of nodes headed by a plain
// BaseObjClass sentinel. Style objects refer to a definition of the editor
// style's objects set; boxes are rectangles with a terrain rule.
#pragma once

#include "common/bytes.h"
#include "common/rect.h"
#include "format/levelsections.h"

struct EditorEnv;

// Inclusive corners; (-1, -1, -1, -1) for the sentinel.
struct ObjRect {
  int left = -1, top = -1, right = -1, bottom = -1;
  bool operator==(const ObjRect&) const = default;
};

class BaseObjClass {
 public:
  explicit BaseObjClass(EditorEnv& env) : env_(&env) {}
  virtual ~BaseObjClass() = default;
  BaseObjClass(const BaseObjClass&) = delete;
  BaseObjClass& operator=(const BaseObjClass&) = delete;

  virtual void draw(int page, bool backPass) {}
  virtual void drawHighlight(int page, bool highlight) {}
  virtual bool hitTest(int x, int y) const;
  virtual ObjRect bounds() const { return {}; }
  virtual int category() const { return 0; }
  // Appends the record with its class word; false when a value does not fit.
  virtual bool write(ByteWriter& out) const;
  // Reads the record that follows its class word.
  virtual bool read(InStream& in) { return true; }
  virtual void fitToLevel() {}
  virtual void moveBy(int dx, int dy) {}
  virtual void edit() {}
  virtual Point grabOffset(int x, int y) const { return {0, 0}; }
  // grab may change when a dragged edge passes its opposite.
  virtual void moveTo(int x, int y, Point& grab) {}

  BaseObjClass* next = this;
  BaseObjClass* prev = this;

 protected:
  EditorEnv* env_;
};

class StyleObjClass : public BaseObjClass {
 public:
  // Size given to an object whose definition or frame is missing, so that it
  // can still be seen in outlines, picked and deleted.
  static constexpr int kPlaceholderSize = 8;

  explicit StyleObjClass(EditorEnv& env) : BaseObjClass(env) {}

  void draw(int page, bool backPass) override;
  void drawHighlight(int page, bool highlight) override;
  bool hitTest(int x, int y) const override;
  ObjRect bounds() const override;
  int category() const override { return 1; }
  bool write(ByteWriter& out) const override;
  bool read(InStream& in) override;
  void moveBy(int dx, int dy) override;
  void edit() override;
  Point grabOffset(int x, int y) const override { return {x - this->x, y - this->y}; }
  void moveTo(int x, int y, Point& grab) override;
  // A hint definition (constant of subtype 11).
  bool isHint() const;

  int definitionIndex = -1;
  int flipLeftRight = 0;
  int flipUpDown = 0;
  int fake = 0;
  int inBack = 0;
  int dataNumber = 0;
  int x = 0, y = 0;
};

class BoxObjClass : public BaseObjClass {
 public:
  enum : int { Metal = BOX_METAL, OneWayLeft = BOX_ONEWAY_LEFT, OneWayRight = BOX_ONEWAY_RIGHT };

  explicit BoxObjClass(EditorEnv& env) : BaseObjClass(env) {}

  void drawHighlight(int page, bool highlight) override;
  ObjRect bounds() const override { return {left, top, right, bottom}; }
  int category() const override { return 2; }
  bool write(ByteWriter& out) const override;
  bool read(InStream& in) override;
  void fitToLevel() override;
  void moveBy(int dx, int dy) override;
  // Per axis: -1 within 2 pixels of the left (top) edge, -2 within 2 of the
  // right (bottom) edge, else the distance from the left (top).
  Point grabOffset(int x, int y) const override;
  void moveTo(int x, int y, Point& grab) override;

  int boxType = 0;
  int left = -1, top = -1, right = -1, bottom = -1;
};
