/*
 * Turns mouse events in the level view into edits of the level's pages and object list, or into
 * scrolling for the pan tool. Stamps, brushes and the starting view share strokeMouse(), which
 * decides when act() runs; for stamps and brushes act() calls the same draw() that can paint on
 * another page, so a preview and the real edit look alike. The object, hover and box tools read
 * the events themselves. The state field keeps press, drag and release in order, and the value
 * mouse() returns says whether the tool stays. Level, style and graphics are looked up through
 * core_ on use, since they may be absent.
 */
#include "editor/view/tools.h"

#include <algorithm>

#include "editor/app/editorcore.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/view/views.h"

namespace {

Rect moved(Rect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

// Handlers that edit the level call this first, because their later code uses core_.level and
// core_.gfx unchecked. A loaded style is not covered, so core_.style is tested separately.
bool BaseToolClass::inLevelView() const { return core_.viewKind() == VIEW_LEVEL && core_.level && core_.gfx; }

int BaseToolClass::flipFlags() const { return (flipLR ? BLIT_MIRROR_LR : 0) | (flipUD ? BLIT_MIRROR_UD : 0); }

int BaseToolClass::strokeMouse(int x, int y, int event, bool drag) {
  if (!inLevelView()) return TOOL_KEEP;
  if (event == EVT_LEFT_DOWN && state == 1) {
    // State 3 matches no press, move or left release branch, so such an event arriving while act()
    // runs cannot start another action. State 2 then waits for the release.
    state = 3;
    act(x, y);
    state = 2;
  } else if (event == EVT_MOVE && state == 2 && drag) {
    act(x, y);
  } else if (event == EVT_LEFT_UP && state == 2) {
    state = 1;
  } else if (event == EVT_RIGHT_UP) {
    return TOOL_END;
  }
  return TOOL_KEEP;
}

void BaseToolClass::flipWithHotSpot(bool leftRight, const Rect& image) {
  if (leftRight) {
    flipLR = !flipLR;
    // Mirrors the pixel index so that the same image pixel stays under the mouse: in an image 32
    // wide, hotX 5 becomes 26, and a second flip gives 5 again.
    hotX = image.width() - 1 - hotX;
  } else {
    flipUD = !flipUD;
    hotY = image.height() - 1 - hotY;
  }
}

// ---- pan ------------------------------------------------------------------------------

PanToolClass::PanToolClass(EditorCore& core, int ax, int ay) : BaseToolClass(core), anchorX(ax), anchorY(ay) {
  // The scroll position is taken once, and each move passes it to dragScroll() together with the
  // anchor. A view without a scroll value leaves the start at 0.
  if (BaseViewClass* v = core_.view()) {
    if (int* sx = v->scrollX()) startScrollX = *sx;
    if (int* sy = v->scrollY()) startScrollY = *sy;
  }
  if (ViewWindow* w = core_.viewWindow) {
    // Remembers whether a capture was already held, for instance by a left press, so that the
    // destructor knows whether to take it again.
    hadCapture = w->holdsCapture() ? 1 : 0;
    if (!hadCapture) w->setCapture(true);
  }
}

PanToolClass::~PanToolClass() {
  // viewButton() drops the capture on a right release before the tool sees the event, so one held
  // before the pan has to be taken again here.
  if (hadCapture && core_.viewWindow) core_.viewWindow->setCapture(true);
}

int PanToolClass::mouse(int x, int y, int event) {
  if (event == EVT_MOVE) {
    // One move is enough to make this a drag. A right release without a move counts as a plain
    // right click and is passed on to the tool that becomes current.
    clickOnly = 0;
    if (BaseViewClass* v = core_.view()) v->dragScroll(startScrollX, startScrollY, anchorX, anchorY);
    return TOOL_KEEP;
  }
  if (event == EVT_RIGHT_UP) return clickOnly ? TOOL_END_PASS_ON : TOOL_END;
  return TOOL_KEEP;
}

std::string PanToolClass::name() const {
  // The tool stands in front of a suspended one while it is current.
  return core_.suspendedTool() && core_.currentTool() == this ? "(Panning)" : "Panning";
}

// ---- stamps: graphics and pasted bitmaps -------------------------------------------

StampToolClass::StampToolClass(EditorCore& core, int hx, int hy) : BaseToolClass(core) {
  hotX = hx;
  hotY = hy;
}

StampToolClass::~StampToolClass() {
  if (scratchPage >= 0 && core_.gfx) core_.gfx->freePage(scratchPage);
}

// The page takes its size from sourceRect, so the derived constructors call this only after
// setting it. An empty image gets no page, and scratchPage stays -1.
void StampToolClass::makeScratch() {
  GraphicsLayer* gfx = core_.gfx.get();
  if (!gfx || sourceRect.empty()) return;
  const int page = gfx->findFreePage();
  if (page < 0 || !gfx->createPage(page, sourceRect.width(), sourceRect.height())) {
    core_.env.fatal("Out of Pages");
    return;
  }
  scratchPage = page;
}

Rect StampToolClass::previewRect(int x, int y) const {
  if (sourceRect.empty()) return {};
  // Example: a 32 by 16 image with hot spot (10, 4) at (100, 50) covers {90, 46, 122, 62}.
  return moved({x, y, x + sourceRect.width(), y + sourceRect.height()}, -hotX, -hotY);
}

void StampToolClass::draw(int x, int y, int page) {
  GraphicsLayer* gfx = core_.gfx.get();
  LevelDocClass* level = core_.level.get();
  if (!gfx || !level || sourceRect.empty() || !gfx->valid(sourcePage)) return;
  const Rect r = previewRect(x, y);
  // Stamping behind applies only to the terrain page itself; on another page the image is drawn in
  // front even with inBack set.
  if (core_.env.vars.inBack && page == level->terrainPage) {
    // An image wholly outside the level has no terrain under it, and the clipped rectangle below
    // would be empty or reversed.
    if (r.right <= 0 || r.bottom <= 0 || r.left >= level->width || r.top >= level->height) return;
    if (!gfx->valid(scratchPage)) return;
    // Keep the terrain in front: save what lies under the image, stamp the
    // image, then put the saved terrain back over it.
    const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, level->width),
                 std::min(r.bottom, level->height)};
    // The saved part starts at the scratch page's corner whatever was clipped: a 32 wide image at
    // left -10 gives c 0 to 22 and s 0 to 22. It is never larger than the image, so it fits the
    // scratch page.
    const Rect s{0, 0, c.width(), c.height()};
    gfx->blit(scratchPage, &s, page, &c, 0);
    // Without BLIT_TRANSPARENT the image replaces what it covers. The saved terrain then returns
    // with its transparent pixels left out, so the image stays visible only where there was no
    // terrain.
    gfx->blit(page, &r, sourcePage, &sourceRect, flipFlags());
    gfx->blit(page, &c, scratchPage, &s, BLIT_TRANSPARENT);
    return;
  }
  gfx->blit(page, &r, sourcePage, &sourceRect, BLIT_TRANSPARENT | flipFlags());
}

GraToolClass::GraToolClass(EditorCore& core, int index, int hx, int hy) : StampToolClass(core, hx, hy), spriteIndex(index) {
  if (core_.style) {
    const SpriteSetClass& set = core_.style->graphics;
    // A missing sprite, or one without size, leaves sourceRect empty; draw() and act() then do
    // nothing with it.
    if (const SpriteClass* s = set.sprite(index); s && s->width() > 0 && s->height() > 0) {
      sourcePage = set.page;
      sourceRect = {s->left, s->top, s->right, s->bottom};
    }
  }
  makeScratch();
}

// Without drag, one press makes one stamp, however far the mouse moves before the release.
int GraToolClass::mouse(int x, int y, int event) { return strokeMouse(x, y, event, false); }

void GraToolClass::act(int x, int y) {
  LevelDocClass& level = *core_.level;
  draw(x, y, level.terrainPage);
  const SpriteClass* s = core_.style ? core_.style->graphics.sprite(spriteIndex) : nullptr;
  if (!s || s->type != 20 || !core_.env.vars.autoMetal || sourceRect.empty()) return;
  // A metal piece brings its metal box along.
  const Rect r = previewRect(x, y);
  auto* box = new BoxObjClass(core_.env);
  box->boxType = BoxObjClass::Metal;
  // Rect ends one past its last pixel while a box stores its last pixel, hence the -1 on right and
  // bottom. A stamp from -10 to 22 gives a box from 0 to 21.
  box->left = std::clamp(r.left, 0, level.width - 1);
  box->right = std::clamp(r.right - 1, 0, level.width - 1);
  box->top = std::clamp(r.top, 0, level.height - 1);
  box->bottom = std::clamp(r.bottom - 1, 0, level.height - 1);
  // The level owns the box only once appendObject() has returned true; otherwise it must be
  // deleted here.
  if (!level.appendObject(box)) delete box;
}

void GraToolClass::flipLeftRight() { flipWithHotSpot(true, sourceRect); }
void GraToolClass::flipUpDown() { flipWithHotSpot(false, sourceRect); }

PasteToolClass::PasteToolClass(EditorCore& core, int page, int owns) : StampToolClass(core, 0, 0), ownsSource(owns) {
  sourcePage = page;
  if (core_.gfx && core_.gfx->valid(page)) {
    const int w = core_.gfx->pageWidth(page), h = core_.gfx->pageHeight(page);
    sourceRect = {0, 0, w, h};
    // The bitmap is held by its middle: a page 101 wide gets hotX 50.
    hotX = w / 2;
    hotY = h / 2;
  }
  makeScratch();
}

PasteToolClass::~PasteToolClass() {
  // Frees only the source page, and only when it was handed over; the base destructor runs next
  // and frees the scratch page.
  if (ownsSource && core_.gfx && sourcePage >= 0) core_.gfx->freePage(sourcePage);
}

int PasteToolClass::mouse(int x, int y, int event) { return strokeMouse(x, y, event, false); }

void PasteToolClass::act(int x, int y) { draw(x, y, core_.level->terrainPage); }

// ---- brushes: erasers and sketches -------------------------------------------------

BrushToolClass::BrushToolClass(EditorCore& core, int kind, int index, int hx, int hy)
    : BaseToolClass(core), setKind_(kind), spriteIndex(index) {
  hotX = hx;
  hotY = hy;
}

const SpriteSetClass* BrushToolClass::set() const { return core_.style ? core_.style->setByKind(setKind_) : nullptr; }

// Looks the sprite up on each call, so a changed style takes effect at once. A non-empty result
// also proves that set() is not null, which the draw() methods rely on when they read set()->page.
Rect BrushToolClass::spriteRect() const {
  const SpriteSetClass* s = set();
  const SpriteClass* sp = s ? s->sprite(spriteIndex) : nullptr;
  if (!sp || sp->width() <= 0 || sp->height() <= 0) return {};
  return {sp->left, sp->top, sp->right, sp->bottom};
}

Rect BrushToolClass::previewRect(int x, int y) const {
  const Rect s = spriteRect();
  if (s.empty()) return {};
  return moved({x, y, x + s.width(), y + s.height()}, -hotX, -hotY);
}

EraToolClass::EraToolClass(EditorCore& core, int index, int hx, int hy)
    : BrushToolClass(core, SpriteSetClass::Erasers, index, hx, hy) {}

void EraToolClass::draw(int x, int y, int page) {
  const Rect s = spriteRect();
  if (s.empty() || !core_.gfx) return;
  const Rect r = previewRect(x, y);
  // Opaque: the eraser's pixels replace the page's.
  core_.gfx->blit(page, &r, set()->page, &s, flipFlags());
}

void EraToolClass::act(int x, int y) {
  draw(x, y, core_.level->terrainPage);
  // The sketch page is erased along with the terrain only while sketches are switched on;
  // otherwise it keeps its pixels.
  if (core_.env.vars.sketchesOn) draw(x, y, core_.level->sketchPage);
}

// With drag, each move while the button is held erases again at the new point.
int EraToolClass::mouse(int x, int y, int event) { return strokeMouse(x, y, event, true); }

SkeToolClass::SkeToolClass(EditorCore& core, int index, int hx, int hy)
    : BrushToolClass(core, SpriteSetClass::Sketches, index, hx, hy) {}

void SkeToolClass::draw(int x, int y, int page) {
  const Rect s = spriteRect();
  if (s.empty() || !core_.gfx) return;
  const Rect r = previewRect(x, y);
  core_.gfx->blit(page, &r, set()->page, &s, BLIT_TRANSPARENT | flipFlags());
}

void SkeToolClass::act(int x, int y) {
  // Sketches are switched on before the first stroke lands, and the toolbar is told so that its
  // check matches.
  if (!core_.env.vars.sketchesOn) {
    core_.env.vars.sketchesOn = 1;
    core_.shell()->pushToolbarChecks();
  }
  draw(x, y, core_.level->sketchPage);
}

int SkeToolClass::mouse(int x, int y, int event) { return strokeMouse(x, y, event, true); }

void SkeToolClass::flipLeftRight() { flipWithHotSpot(true, spriteRect()); }
void SkeToolClass::flipUpDown() { flipWithHotSpot(false, spriteRect()); }

// ---- placing objects ------------------------------------------------------------------

ObjToolClass::ObjToolClass(EditorCore& core, int index) : BaseToolClass(core), objectIndex(index) {
  // objectIndex is already set by the initialiser list, so the lookup works here. Without a first
  // sprite the hot spot becomes (0, 0).
  const Rect s = firstSpriteRect();
  hotX = s.width() / 2;
  hotY = s.height() / 2;
  const ObjectClass* d = core_.style ? core_.style->objects.object(index) : nullptr;
  // Subtype 11 switches showHints on as soon as the tool is made, before anything is placed.
  if (d && d->subtype == 11 && !core_.env.vars.showHints) {
    core_.env.vars.showHints = 1;
    core_.shell()->pushToolbarChecks();
  }
}

Rect ObjToolClass::firstSpriteRect() const {
  if (!core_.style) return {};
  const SpriteSetClass& set = core_.style->objects;
  const ObjectClass* d = set.object(objectIndex);
  // firstFrame is an index into the sprites of the same set that holds the definition.
  const SpriteClass* s = d ? set.sprite(d->firstFrame) : nullptr;
  if (!s || s->width() <= 0 || s->height() <= 0) return {};
  return {s->left, s->top, s->right, s->bottom};
}

int ObjToolClass::firstSpriteWidth() const { return firstSpriteRect().width(); }

Rect ObjToolClass::previewRect(int x, int y) const {
  const Rect s = firstSpriteRect();
  if (s.empty()) return {};
  return moved({x, y, x + s.width(), y + s.height()}, -hotX, -hotY);
}

void ObjToolClass::draw(int x, int y, int page) {
  const Rect s = firstSpriteRect();
  if (s.empty() || !core_.gfx) return;
  const Rect r = previewRect(x, y);
  core_.gfx->blit(page, &r, core_.style->objects.page, &s, BLIT_TRANSPARENT | flipFlags());
}

int ObjToolClass::mouse(int x, int y, int event) {
  if (!inLevelView()) return TOOL_KEEP;
  // The state stays 1 after placing, so each press adds an object without waiting for a release.
  // The Tab row in viewKey() depends on this, as it sends several presses in a row.
  if (event == EVT_LEFT_DOWN && state == 1) {
    LevelDocClass& level = *core_.level;
    auto* o = new StyleObjClass(core_.env);
    o->definitionIndex = objectIndex;
    o->flipLeftRight = flipLR;
    o->flipUpDown = flipUD;
    o->inBack = core_.env.vars.inBack ? 1 : 0;
    // Turns the mouse point into the image's top left corner, matching previewRect().
    o->x = x - hotX;
    o->y = y - hotY;
    // Entrance hatches are numbered in the order they are placed.
    const SpriteSetClass* set = core_.style ? &core_.style->objects : nullptr;
    const ObjectClass* d = set ? set->object(objectIndex) : nullptr;
    if (d && d->kind == 2) {
      int highest = 0;
      for (BaseObjClass* p = level.firstObject(); p; p = level.nextObject(p)) {
        // Boxes and other objects without a style definition fail the cast and are passed over.
        auto* so = dynamic_cast<StyleObjClass*>(p);
        const ObjectClass* pd = so ? set->object(so->definitionIndex) : nullptr;
        if (pd && pd->kind == 2) highest = std::max(highest, so->dataNumber);
      }
      // Numbers left free by deleted hatches below the highest are not reused: with 1, 2 and 4
      // present the next is 5, and the first hatch gets 1.
      o->dataNumber = highest + 1;
    }
    if (!level.appendObject(o)) delete o;
  } else if (event == EVT_RIGHT_UP) {
    return TOOL_END;
  }
  return TOOL_KEEP;
}

// ---- tools that point at objects ----------------------------------------------------

BaseObjClass* HoverToolClass::query(int x, int y) { return core_.level ? core_.level->objectAt(x, y) : nullptr; }

void HoverToolClass::draw(int x, int y, int page) {
  if (hoverObject) hoverObject->drawHighlight(page, true);
}

int HoverToolClass::rightUp(int x, int y) {
  if (!hoverObject) return TOOL_END;
  // skipPast() has to come before the new query, which would otherwise find the same object again.
  core_.level->skipPast(hoverObject);
  hoverObject = query(x, y);
  return TOOL_KEEP;
}

int HoverToolClass::mouse(int x, int y, int event) {
  if (!inLevelView()) return TOOL_KEEP;
  switch (event) {
    case EVT_LEFT_DOWN:
      if (state != 1) break;
      state = 3;
      press(x, y);
      state = 2;
      break;
    case EVT_MOVE:
      // The object under the mouse changes only while idle, so moving with the button held does
      // not pick another one.
      if (state == 1) hoverObject = query(x, y);
      break;
    case EVT_LEFT_UP:
      if (state == 2) state = 1;
      break;
    case EVT_RIGHT_UP:
      return rightUp(x, y);
  }
  return TOOL_KEEP;
}

void DelToolClass::press(int x, int y) {
  if (BaseObjClass* o = query(x, y)) {
    // The pointer is dropped before the object leaves the level. The query afterwards picks up
    // whatever lies at the point now, ready for the next press.
    if (hoverObject == o) hoverObject = nullptr;
    core_.level->removeObject(o);
  }
  hoverObject = query(x, y);
}

int MoveToolClass::mouse(int x, int y, int event) {
  if (!inLevelView()) return TOOL_KEEP;
  switch (event) {
    case EVT_LEFT_DOWN:
      if (state != 1) break;
      state = 3;
      hoverObject = query(x, y);
      if (hoverObject) {
        pressPoint = {x, y};
        dragged = 0;
        // Keeps where the object was gripped, so that moveTo() can be given the same offset on
        // each move and on the release.
        grab = hoverObject->grabOffset(x, y);
      }
      state = 2;
      break;
    case EVT_MOVE:
      if (state == 2 && hoverObject) {
        // Any move with the button held counts as a drag, and the release then places the object
        // instead of opening edit().
        dragged = 1;
        if (pressPoint != Point{-1, -1}) hoverObject->moveTo(x, y, grab);
      }
      if (state == 1) hoverObject = query(x, y);
      break;
    case EVT_LEFT_UP:
      if (state != 2) break;
      state = 3;
      if (hoverObject) {
        if (!dragged) {
          hoverObject->edit();
        } else {
          hoverObject->moveTo(x, y, grab);
          // Cleared before validate(), so the tool holds no object pointer while the level checks
          // its list; the query below finds the object under the mouse afresh.
          hoverObject = nullptr;
          core_.level->validate();
        }
        hoverObject = query(x, y);
        pressPoint = {-1, -1};
      }
      state = 1;
      break;
    case EVT_RIGHT_UP:
      return rightUp(x, y);
  }
  return TOOL_KEEP;
}

void ActivateToolClass::press(int x, int y) {
  // The animation is started on the definition, which placed objects with the same definitionIndex
  // share. Boxes fail the cast and are ignored.
  if (auto* so = dynamic_cast<StyleObjClass*>(query(x, y)))
    if (ObjectClass* d = core_.style ? core_.style->objects.object(so->definitionIndex) : nullptr) d->startAnimation();
}

// ---- boxes and areas ----------------------------------------------------------------

BoxToolClass::BoxToolClass(EditorCore& core, int type) : BaseToolClass(core), boxType(type) {
  rectStyle = type == BoxObjClass::Metal         ? 5
              : type == BoxObjClass::OneWayLeft  ? 2
              : type == BoxObjClass::OneWayRight ? 3
                                                 : 0;
}

void BoxToolClass::draw(int x, int y, int page) {
  // The outline appears only during a drag, with the corners passed in the order they were
  // dragged.
  if (state == 2 && core_.gfx) core_.gfx->outlineRect(page, rect.left, rect.top, rect.right, rect.bottom, rectStyle, false);
}

int BoxToolClass::mouse(int x, int y, int event) {
  if (!inLevelView()) return TOOL_KEEP;
  if (event == EVT_LEFT_DOWN && state == 1) {
    state = 2;
    rect = {x, y, x, y};
  } else if (event == EVT_MOVE && state == 2) {
    rect.right = x;
    rect.bottom = y;
  } else if (event == EVT_LEFT_UP && state == 2) {
    // State 3 keeps presses and moves from changing the box while the clipboard or a message is
    // being dealt with.
    state = 3;
    LevelDocClass& level = *core_.level;
    rect.right = x;
    rect.bottom = y;
    // Clamps to real pixels first and orders afterwards: a drag from x 200 to -15 gives 0 to 200.
    int x1 = std::clamp(rect.left, 0, level.width - 1), x2 = std::clamp(rect.right, 0, level.width - 1);
    int y1 = std::clamp(rect.top, 0, level.height - 1), y2 = std::clamp(rect.bottom, 0, level.height - 1);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (boxType == BoxObjClass::Metal || boxType == BoxObjClass::OneWayLeft || boxType == BoxObjClass::OneWayRight) {
      // Both corners are included, so a box needs three pixels each way: 10 to 12 is kept, 10 to
      // 11 dropped. A plain click therefore adds nothing.
      if (x2 - x1 >= 2 && y2 - y1 >= 2) {
        auto* box = new BoxObjClass(core_.env);
        box->boxType = boxType;
        box->left = x1;
        box->top = y1;
        box->right = x2;
        box->bottom = y2;
        if (!level.appendObject(box)) delete box;
      }
    } else if (boxType == CutArea || boxType == CopyArea) {
      // The + 1 turns last pixels into exclusive ends, so 10 to 12 copies three columns. Areas
      // have no minimum size, and a plain click copies one pixel.
      if (!core_.shell()->copyToClipboard(level.terrainPage, x1, y1, x2 + 1, y2 + 1)) {
        core_.env.message("Unable to send data", "to the clipboard!");
      } else if (boxType == CutArea) {
        // Reached only after the copy succeeded, so a failed clipboard leaves the terrain as it
        // was.
        const Rect cut{x1, y1, x2 + 1, y2 + 1};
        core_.gfx->fill(level.terrainPage, &cut, 0);
      }
    }
    state = 1;
  } else if (event == EVT_RIGHT_UP) {
    return TOOL_END;
  }
  return TOOL_KEEP;
}

// ---- the starting view ---------------------------------------------------------------

Point ViewToolClass::candidate(int x, int y) const {
  const LevelDocClass& level = *core_.level;
  // Centres a 320 by 200 view on the point and keeps it inside the level. In a level 1600 wide, x
  // 800 gives 640, x 1500 gives 1280 and x 100 gives -60, raised to 0 below. A level narrower than
  // the view also ends at 0.
  int cx = level.width < x + 160 ? level.width - 320 : x - 160;
  int cy = level.height < y + 100 ? level.height - 200 : y - 100;
  return {std::max(cx, 0), std::max(cy, 0)};
}

void ViewToolClass::draw(int x, int y, int page) {
  GraphicsLayer* gfx = core_.gfx.get();
  const LevelDocClass* level = core_.level.get();
  if (!gfx || !level) return;
  const bool lockedHere = gfx->lock(page);
  gfx->outlineRect(page, level->startX, level->startY, level->startX + 320, level->startY + 200, 6, false);
  // The candidate frame shows only while idle; during the press the first frame already stands at
  // the chosen place.
  if (state == 1) {
    const Point c = candidate(x, y);
    gfx->outlineRect(page, c.x, c.y, c.x + 320, c.y + 200, 7, false);
  }
  // Unlocks only when the lock() call above returned true.
  if (lockedHere) gfx->unlock();
}

void ViewToolClass::act(int x, int y) {
  const Point c = candidate(x, y);
  core_.level->startX = c.x;
  core_.level->startY = c.y;
}

int ViewToolClass::mouse(int x, int y, int event) { return strokeMouse(x, y, event, false); }
