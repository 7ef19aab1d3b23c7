/*
 * Gives style objects and boxes their geometry, drawing, dragging and file records behind the
 * common BaseObjClass interface, which the document calls while walking its ring. A style object
 * stores only a position and an index, and looks up its definition in the current style each time
 * it needs a size or picture. A box stores its own inclusive corners. Dragging takes two steps:
 * grabOffset describes where the object was caught, and moveTo applies that description to each
 * new pointer position.
 */
#include "editor/document/levelobjects.h"

#include <algorithm>
#include <cstdlib>

#include "common/fieldcopy.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "format/levelsections.h"

// Both ends count as inside because the corners are inclusive.
bool BaseObjClass::hitTest(int x, int y) const {
  ObjRect b = bounds();
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

bool BaseObjClass::write(ByteWriter& out) const {
  writeObjectRecord(out, ObjRecordSt{});
  return true;
}

namespace {

// Record values are 16 bits wide, so write checks the range first instead of letting a number such
// as 40000 wrap round in a signed field.
bool fitsS16(int v) { return v >= -32768 && v <= 32767; }
bool fitsU16(int v) { return v >= 0 && v <= 65535; }

// Null is an ordinary result, for instance when no style is present, and each caller has to handle
// it.
const ObjectClass* definitionOf(const EditorEnv& env, int index) {
  return env.style ? env.style->objects.object(index) : nullptr;
}

}  // namespace

// ---- style objects --------------------------------------------------------------

bool StyleObjClass::isHint() const {
  const ObjectClass* d = definitionOf(*env_, definitionIndex);
  return d && d->subtype == 11;
}

void StyleObjClass::draw(int page, bool backPass) {
  const ObjectClass* d = definitionOf(*env_, definitionIndex);
  if (!d || (d->subtype == 11 && !env_->vars.showHints)) return;
  // The level is drawn in two passes, behind and in front of the terrain, and an object appears in
  // just one of them: inBack = 1 only when backPass is true.
  if ((inBack != 0) == backPass) d->drawFrame(page, x, y, flipLeftRight != 0, flipUpDown != 0);
}

void StyleObjClass::drawHighlight(int page, bool highlight) {
  if (isHint() && !env_->vars.showHints) return;
  if (!env_->gfx) return;
  ObjRect b = bounds();
  env_->gfx->outlineRect(page, b.left, b.top, b.right, b.bottom, 1, highlight);
}

bool StyleObjClass::hitTest(int px, int py) const {
  // A hidden hint cannot be picked either, in step with its missing outline.
  if (isHint() && !env_->vars.showHints) return false;
  return BaseObjClass::hitTest(px, py);
}

ObjRect StyleObjClass::bounds() const {
  const ObjectClass* d = definitionOf(*env_, definitionIndex);
  int w = d ? d->frameWidth() : 0, h = d ? d->frameHeight() : 0;
  // An object at x = 10 without a usable frame covers 10 to 17, so it can still be clicked.
  if (w <= 0 || h <= 0) w = h = kPlaceholderSize;
  return {x, y, x + w - 1, y + h - 1};
}

namespace {

// The record fields of a placed style object and of a box.
const FieldPair<StyleObjClass, ObjRecordSt, int> kPlacedFields[] = {
    {&StyleObjClass::definitionIndex, &ObjRecordSt::definition},
    {&StyleObjClass::x, &ObjRecordSt::x},
    {&StyleObjClass::y, &ObjRecordSt::y},
    {&StyleObjClass::flipLeftRight, &ObjRecordSt::flipLR},
    {&StyleObjClass::flipUpDown, &ObjRecordSt::flipUD},
    {&StyleObjClass::fake, &ObjRecordSt::fake},
    {&StyleObjClass::inBack, &ObjRecordSt::drawInBack},
    {&StyleObjClass::dataNumber, &ObjRecordSt::data},
};
const FieldPair<BoxObjClass, ObjRecordSt, int> kBoxFields[] = {
    {&BoxObjClass::boxType, &ObjRecordSt::boxType}, {&BoxObjClass::left, &ObjRecordSt::left},
    {&BoxObjClass::top, &ObjRecordSt::top},         {&BoxObjClass::right, &ObjRecordSt::right},
    {&BoxObjClass::bottom, &ObjRecordSt::bottom},
};

}  // namespace

bool StyleObjClass::write(ByteWriter& out) const {
  // Checked before anything is appended, so a refused object leaves no partial record in the
  // output.
  if (!fitsU16(definitionIndex) || !fitsS16(x) || !fitsS16(y) || !fitsU16(dataNumber)) return false;
  ObjRecordSt rec;
  rec.recordClass = OBJREC_STYLE_OBJECT;
  copyFieldsTo(kPlacedFields, *this, rec);
  writeObjectRecord(out, rec);
  return true;
}

bool StyleObjClass::read(InStream& in) {
  ObjRecordSt rec;
  rec.definition = in.u16();
  const bool ok = readPlacedFields(in, rec);
  // The fields are copied even when reading failed, so the object is usable only if the result is
  // true.
  copyFieldsFrom(kPlacedFields, *this, rec);
  return ok;
}

void StyleObjClass::moveBy(int dx, int dy) {
  x += dx;
  y += dy;
}

void StyleObjClass::edit() {
  if (env_->ui) env_->ui->editObject(*this);
}

void StyleObjClass::moveTo(int px, int py, Point& grab) {
  // grab is the distance from the top-left corner, so the pixel that was caught stays under the
  // pointer.
  x = px - grab.x;
  y = py - grab.y;
}

// ---- boxes ------------------------------------------------------------------------

void BoxObjClass::drawHighlight(int page, bool highlight) {
  if (!env_->gfx) return;
  int style = boxType == Metal ? 5 : boxType == OneWayLeft ? 2 : boxType == OneWayRight ? 3 : 0;
  env_->gfx->outlineRect(page, left, top, right, bottom, style, highlight);
}

bool BoxObjClass::write(ByteWriter& out) const {
  if (boxType < Metal || boxType > OneWayRight) return false;
  if (!fitsS16(left) || !fitsS16(top) || !fitsS16(right) || !fitsS16(bottom)) return false;
  ObjRecordSt rec;
  rec.recordClass = OBJREC_BOX;
  copyFieldsTo(kBoxFields, *this, rec);
  writeObjectRecord(out, rec);
  return true;
}

bool BoxObjClass::read(InStream& in) {
  ObjRecordSt rec;
  rec.boxType = in.u16();
  const bool ok = readBoxFields(in, rec);
  copyFieldsFrom(kBoxFields, *this, rec);
  return ok;
}

// Clips the box to the level. It relies on validate having removed boxes that lie outside: with
// width 960, a box starting at 970 would end up with right = 959, left of its own left edge.
void BoxObjClass::fitToLevel() {
  const LevelDocClass* level = env_->level;
  if (!level) return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, level->width - 1);
  bottom = std::min(bottom, level->height - 1);
}

void BoxObjClass::moveBy(int dx, int dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

Point BoxObjClass::grabOffset(int px, int py) const {
  auto axis = [](int v, int low, int high) {
    // The low edge is tested first and wins in a narrow box: for 10 to 13, position 12 gives -1.
    // Inside the box other results are 3 or more, so they cannot be mistaken for an edge code.
    if (std::abs(v - low) <= 2) return -1;
    if (std::abs(v - high) <= 2) return -2;
    return v - low;
  };
  return {axis(px, left, right), axis(py, top, bottom)};
}

void BoxObjClass::moveTo(int px, int py, Point& grab) {
  // Two plain offsets move the whole box at its present size. If either axis holds an edge code,
  // only the coded edges move and the other axis stays put.
  if (grab.x >= 0 && grab.y >= 0) {
    int w = right - left, h = bottom - top;
    left = px - grab.x;
    top = py - grab.y;
    right = left + w;
    bottom = top + h;
    return;
  }
  auto edge = [](int v, int& low, int& high, int& code) {
    if (code == -1) {
      low = v;
      // When the dragged edge passes the opposite one, they swap and the code follows the pointer.
      // Dragging the left edge of 10 to 20 to 25 gives 20 to 25 with code -2, so the next call
      // moves the right edge.
      if (low > high) {
        std::swap(low, high);
        code = -2;
      }
    } else if (code == -2) {
      high = v;
      if (high < low) {
        std::swap(low, high);
        code = -1;
      }
    }
  };
  edge(px, left, right, grab.x);
  edge(py, top, bottom, grab.y);
}
