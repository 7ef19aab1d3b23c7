/*
 * Maps between window pixels and the content of a level or sprite sheet, and scrolls, zooms and
 * paints that content. Position and zoom are changed through the pointers of the derived class,
 * and layout() must follow each change because it derives the visible size, the target rectangle,
 * the uncovered strips and the scroll bars that painting and scrolling use. For the level, a
 * refresh finds the mouse's level point, composes the layers and previews into the composition
 * page and then repaints from it. Picker views paint their sheet page directly and turn a press
 * and release on a sprite into a tool selection.
 */
#include "editor/view/views.h"

#include <algorithm>
#include <vector>

#include "editor/app/editorcore.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/view/compose.h"
#include "editor/view/tools.h"
#include "editor/view/viewpicture.h"

namespace {

// Marks an unused entry of slackRects; paint() skips entries equal to it.
constexpr Rect kNoRect{-1, -1, -1, -1};

// An empty rectangle is left out whatever its coordinates are, so that it cannot stretch the
// bounding box.
Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Right and bottom are exclusive, so rectangles that only share an edge, such as columns 0..10 and
// 10..20, do not overlap.
bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The non-empty rectangles with those that overlap joined into their
// bounding boxes, until none overlap: every point of the input is covered
// exactly once.
std::vector<Rect> separateAreas(std::vector<Rect> rects) {
  std::erase_if(rects, [](const Rect& r) { return r.empty(); });
  // A joined box can reach a rectangle that was passed before, so the search restarts after each
  // join. With column ranges 0..10, 20..30 and 5..25 the first and third become 0..25, which then
  // meets 20..30 and gives 0..30. Each join removes one rectangle, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        if (overlap(rects[i], rects[j])) {
          rects[i] = unite(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  return rects;
}

// For rectangles that do not meet, the result has its right before its left or its bottom before
// its top; callers filter with empty().
Rect intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

BaseViewClass::BaseViewClass(EditorCore& core) : core_(core) {
  slackRects[0] = slackRects[1] = kNoRect;
  slackColour = core_.slackColour();
}

// Tests the pointers, not the values behind them: a stored zoom of 0 still counts as a model,
// which is why users of zoom() raise it to at least 1 before dividing.
bool BaseViewClass::hasModel() { return scrollX() && scrollY() && contentWidth() && contentHeight() && zoom(); }

Point BaseViewClass::clientToLevel(int x, int y, bool snap) {
  if (!hasModel()) return {0, 0};
  const int z = std::max(*zoom(), 1);
  // All client pixels of one magnified square give the same content pixel: at zoom 4 and scroll
  // 100, client x 48 to 51 all give 112.
  Point p{x / z + *scrollX(), y / z + *scrollY()};
  if (snap) {
    const EditorVars& v = core_.env.vars;
    const int gw = std::max(v.gridWidth, 1), gh = std::max(v.gridHeight, 1);
    // Rounds down to a whole grid cell, then adds the grid's offset: with cells 16 wide and offset
    // 3, 125 becomes 112 and then 115.
    p.x = gw * (p.x / gw) + v.gridOffsetX;
    p.y = gh * (p.y / gh) + v.gridOffsetY;
  }
  return p;
}

void BaseViewClass::dragScroll(int startScrollX, int startScrollY, int startClientX, int startClientY) {
  if (!hasModel() || !core_.viewWindow) return;
  const Point c = core_.viewWindow->mouseClient;
  const int z = std::max(*zoom(), 1);
  // The content follows the mouse: from scroll 100, a move of 20 client pixels to the right at
  // zoom 4 gives 95. Counting from the start of the drag, not from the last position, keeps the
  // remainders of the division from adding up.
  int sx = std::max(startScrollX - (c.x - startClientX) / z, 0);
  int sy = std::max(startScrollY - (c.y - startClientY) / z, 0);
  *scrollX() = std::min(sx, *contentWidth() - visibleWidth);
  *scrollY() = std::min(sy, *contentHeight() - visibleHeight);
  layout();
}

void BaseViewClass::paint(ViewPicture& picture) {
  const Rect whole{0, 0, picture.width(), picture.height()};
  const GraphicsLayer* gfx = core_.gfx.get();
  const Page* src = gfx ? gfx->page(sourcePage()) : nullptr;
  if (!src || !hasModel()) {
    // Without a page or a model the slack rectangles may not cover the window, so the whole
    // picture is filled.
    picture.fill(whole, slackColour);
    return;
  }
  const Rect shown{*scrollX(), *scrollY(), *scrollX() + visibleWidth, *scrollY() + visibleHeight};
  if (!shown.empty()) picture.drawZoomed(*src, shown, std::max(*zoom(), 1), destRect.left, destRect.top);
  for (const Rect& r : slackRects)
    if (!(r == kNoRect)) picture.fill(r, slackColour);
}

void BaseViewClass::updateScrollBars() {
  ViewWindow* w = core_.viewWindow;
  if (!w) return;
  if (!hasModel()) {
    w->setScrollBars(0, visibleWidth, 0, 0, visibleHeight, 0);
    return;
  }
  // The maximum is inclusive, hence content - 1. A Windows-style bar stops at maximum - page + 1,
  // which is content - visible, the same limit that scroll() applies.
  w->setScrollBars(*contentWidth() - 1, visibleWidth, *scrollX(), *contentHeight() - 1, visibleHeight, *scrollY());
}

void BaseViewClass::refresh() {
  ViewWindow* w = core_.viewWindow;
  if (!w || w->busy) return;
  // Scrolling or zooming changes what lies under a resting mouse, so the point is worked out anew
  // from the client position.
  w->mouseLevel = clientToLevel(w->mouseClient.x, w->mouseClient.y, kind() == VIEW_LEVEL && core_.env.vars.gridOn);
  w->repaint();
}

// Depends on the current scroll position, zoom and client size, so it must run after a change to
// one of them. Without a model or window it leaves a visible size of 0.
void BaseViewClass::layout() {
  slackRects[0] = slackRects[1] = kNoRect;
  ViewWindow* w = core_.viewWindow;
  if (!hasModel() || !w) {
    visibleWidth = visibleHeight = 0;
    destRect = {};
    if (w) updateScrollBars();
    return;
  }
  const int cw = std::max(w->clientWidth(), 0), ch = std::max(w->clientHeight(), 0);
  const int z = std::max(*zoom(), 1);
  // Counts only content pixels that fit whole, and no more than remain beyond the scroll position.
  visibleWidth = std::max(std::min(cw / z, *contentWidth() - *scrollX()), 0);
  visibleHeight = std::max(std::min(ch / z, *contentHeight() - *scrollY()), 0);
  destRect = {0, 0, z * visibleWidth, z * visibleHeight};
  // A client width of 803 at zoom 4 shows 200 pixels on 800 columns and leaves columns 800 to 802
  // as slack. This strip takes the full height, so the bottom strip ends where it begins and the
  // corner is filled once.
  if (z * visibleWidth != cw) slackRects[0] = {z * visibleWidth, 0, cw, ch};
  if (z * visibleHeight != ch) slackRects[1] = {0, z * visibleHeight, z * visibleWidth, ch};
  updateScrollBars();
}

// Works for both axes through the value pointer. Steps stop at 0 and at content - visible: with
// content 1000 and 200 visible, a page down from 790 gives 800, not 815.
void BaseViewClass::scroll(int code, int position, int* value, int content, int visible) {
  int v = *value;
  switch (code) {
    case SCROLL_LINE_UP: v = std::max(v - 1, 0); break;
    case SCROLL_PAGE_UP: v = std::max(v - kPageScroll, 0); break;
    case SCROLL_LINE_DOWN: v = std::min(v + 1, content - visible); break;
    case SCROLL_PAGE_DOWN: v = std::min(v + kPageScroll, content - visible); break;
    case SCROLL_THUMB_POSITION:
    case SCROLL_THUMB_TRACK: v = std::min(std::max(position, 0), content - visible); break;
    // Other codes, SCROLL_END among them, change nothing and need no new layout.
    default: return;
  }
  *value = v;
  layout();
}

void BaseViewClass::scrollHorizontal(int code, int position) {
  if (hasModel()) scroll(code, position, scrollX(), *contentWidth(), visibleWidth);
}

void BaseViewClass::scrollVertical(int code, int position) {
  if (hasModel()) scroll(code, position, scrollY(), *contentHeight(), visibleHeight);
}

int BaseViewClass::mouse(int x, int y, int event) {
  int result = 0;
  // The current tool is fetched anew on each pass, since endTool() may have changed it. The loop
  // stops when a tool keeps the event or ends with it, or when no tool is left.
  while (BaseToolClass* tool = core_.currentTool()) {
    const int r = tool->mouse(x, y, event);
    if (r == TOOL_KEEP) break;
    core_.endTool(false);
    if (r == TOOL_END) break;
    if (r == TOOL_END_TO_LEVEL) {
      result = 1;
      break;
    }
    // TOOL_END_PASS_ON: the same event for the tool now current.
  }
  if (event == EVT_MOVE) {
    core_.shell()->showCoordinates(false);
  } else if (event == EVT_RIGHT_DOWN && core_.currentToolKind() != TOOL_PAN && core_.viewWindow) {
    // Panning starts from the client point, because the level point under the mouse changes as the
    // content scrolls.
    const Point c = core_.viewWindow->mouseClient;
    core_.selectTool(TOOL_PAN, c.x, c.y);
  }
  return result;
}

bool BaseViewClass::zoomIn() {
  int* z = zoom();
  // False means no model or the limit already reached. The clamp below also brings a stored zoom
  // under the minimum back into range: -3 becomes 1.
  if (!z || *z >= kMaxZoom) return false;
  *z = std::max(*z + 1, kMinZoom);
  layout();
  return true;
}

bool BaseViewClass::zoomOut() {
  int* z = zoom();
  // Here the clamp handles a stored zoom above the maximum: 12 becomes 8 in one step.
  if (!z || *z <= kMinZoom) return false;
  *z = std::min(*z - 1, kMaxZoom);
  layout();
  return true;
}

// ---- the level view -------------------------------------------------------------------

int* LevelViewClass::scrollX() { return core_.level ? &core_.level->scrollX : nullptr; }
int* LevelViewClass::scrollY() { return core_.level ? &core_.level->scrollY : nullptr; }
int* LevelViewClass::contentWidth() { return core_.level ? &core_.level->width : nullptr; }
int* LevelViewClass::contentHeight() { return core_.level ? &core_.level->height : nullptr; }
int* LevelViewClass::zoom() { return core_.level ? &core_.level->zoom : nullptr; }
int LevelViewClass::sourcePage() const { return core_.level ? core_.level->compositionPage : -1; }

std::string LevelViewClass::name() const {
  const BaseToolClass* t = core_.currentTool();
  return t ? t->name() : "No Tool";
}

void LevelViewClass::refresh() {
  ViewWindow* w = core_.viewWindow;
  if (!w || w->busy) return;
  // Composing first shows the picture of this tick rather than the last one.
  w->mouseLevel = clientToLevel(w->mouseClient.x, w->mouseClient.y, core_.env.vars.gridOn);
  // compose() places the tool's preview at mouseLevel, so that point has to be set before this
  // call.
  compose();
  BaseViewClass::refresh();
}

void LevelViewClass::compose() {
  GraphicsLayer* gfx = core_.gfx.get();
  LevelDocClass* level = core_.level.get();
  if (!gfx || !level) return;
  Page* comp = gfx->page(level->compositionPage);
  const Page* terrain = gfx->page(level->terrainPage);
  const Page* sketch = gfx->page(level->sketchPage);
  if (!comp || !terrain || !sketch) return;
  const EditorVars& vars = core_.env.vars;
  const int page = level->compositionPage;
  // The composition page uses level coordinates, so the same rectangle serves as source and target
  // in every blit below.
  const Rect v = intersect({level->scrollX, level->scrollY, level->scrollX + visibleWidth, level->scrollY + visibleHeight},
                           comp->bounds());
  const uint32_t bgRgb = level->background;
  // The lowest byte of the background is the first component: 0xFF8040 gives rgb(0x40, 0x80,
  // 0xFF).
  const uint16_t bg = gfx->rgb(bgRgb & 0xFF, (bgRgb >> 8) & 0xFF, (bgRgb >> 16) & 0xFF);
  BaseToolClass* tool = core_.currentTool();
  const int tk = core_.currentToolKind();
  const Point m = core_.viewWindow ? core_.viewWindow->mouseLevel : Point{};
  const bool sketches = vars.sketchesOn != 0;
  const bool stampTool = tk == TOOL_GRAPHIC || tk == TOOL_PASTE;
  const bool backPreview = vars.inBack && (stampTool || tk == TOOL_OBJECT);
  const bool frontPreview = !vars.inBack && (stampTool || tk == TOOL_OBJECT);

  if (!v.empty()) {
    // Background, terrain and sketches over the whole shown area in one pass;
    // what lies behind the terrain or between terrain and sketches is then
    // redone only where such things are drawn.
    composeTerrain(*comp, *terrain, sketches ? sketch : nullptr, v, bg);

    std::vector<Rect> back, front;
    for (BaseObjClass* o = level->firstObject(); o; o = level->nextObject(o)) {
      const auto* so = dynamic_cast<const StyleObjClass*>(o);
      if (!so) continue;
      // Object bounds include their last column and row, while Rect excludes them, so 1 is added
      // to right and bottom: columns 10 to 19 become 10..20.
      const ObjRect b = so->bounds();
      (so->inBack ? back : front).push_back(intersect({b.left, b.top, b.right + 1, b.bottom + 1}, v));
    }
    if (tool && backPreview) back.push_back(intersect(tool->previewRect(m.x, m.y), v));
    if (tool && frontPreview) front.push_back(intersect(tool->previewRect(m.x, m.y), v));
    back = separateAreas(std::move(back));
    front = separateAreas(std::move(front));

    if (!back.empty()) {
      // Clears all areas before any object is drawn, so that no fill wipes out an object. The
      // terrain is then laid over the objects again, but only inside these rectangles; what is
      // painted outside them would stay in front of the terrain.
      for (const Rect& r : back) gfx->fill(page, &r, bg);
      level->drawObjects(page, 1, true);
      if (tool && backPreview) tool->draw(m.x, m.y, page);
      for (const Rect& r : back) {
        gfx->blit(page, &r, level->terrainPage, &r, BLIT_TRANSPARENT);
        if (sketches) gfx->blit(page, &r, level->sketchPage, &r, BLIT_TRANSPARENT);
      }
    }
    if (!front.empty()) {
      // The order decides what covers what: a graphic or paste preview goes under the front
      // objects, an object preview over them, and the sketches over both.
      if (tool && frontPreview && stampTool) tool->draw(m.x, m.y, page);
      level->drawObjects(page, 1, false);
      if (tool && frontPreview && tk == TOOL_OBJECT) tool->draw(m.x, m.y, page);
      if (sketches)
        for (const Rect& r : front) gfx->blit(page, &r, level->sketchPage, &r, BLIT_TRANSPARENT);
    }
    if (vars.hilightObjects && gfx->lock(page)) {
      level->drawHighlights(page, 0x7FFFFFFF);
      gfx->unlock();
    }
    // These tools draw last, on top of the finished picture. The graphic, paste and object tools
    // are missing here because their previews were drawn among the layers above. The call expects
    // a current tool whenever one of these kinds is reported.
    switch (tk) {
      case TOOL_ERASER:
      case TOOL_SKETCH:
      case TOOL_DELETE:
      case TOOL_MOVE:
      case TOOL_BOX:
      case TOOL_VIEW:
      case TOOL_ACTIVATE: tool->draw(m.x, m.y, page); break;
      default: break;
    }
  }
  // Each composition moves the animations one step, even when nothing of the level is visible, so
  // extra calls to compose() would speed them up.
  if (core_.style)
    for (ObjectClass& d : core_.style->objects.objects) d.stepAnimation();
}

// ---- picker views ---------------------------------------------------------------------

PickerViewClass::PickerViewClass(EditorCore& core, int viewKind) : BaseViewClass(core), kind_(viewKind) {}

SpriteSetClass* PickerViewClass::set() const { return core_.style ? core_.style->setByKind(kind_) : nullptr; }

// Looks the set up on each call instead of keeping a pointer, so the view follows a change of
// style. Null without a set makes hasModel() false.
int* PickerViewClass::field(int SpriteSetClass::*member) const {
  SpriteSetClass* s = set();
  return s ? &(s->*member) : nullptr;
}

int* PickerViewClass::scrollX() { return field(&SpriteSetClass::scrollX); }
int* PickerViewClass::scrollY() { return field(&SpriteSetClass::scrollY); }
int* PickerViewClass::contentWidth() { return field(&SpriteSetClass::sheetWidth); }
int* PickerViewClass::contentHeight() { return field(&SpriteSetClass::sheetHeight); }
int* PickerViewClass::zoom() { return field(&SpriteSetClass::zoom); }

int PickerViewClass::sourcePage() const {
  const SpriteSetClass* s = set();
  // A set without sprites is treated like a missing set and gives no page.
  return s && s->spriteCount > 0 ? s->page : -1;
}

std::string PickerViewClass::name() const {
  if (core_.currentToolKind() == TOOL_PAN) return "Panning";
  switch (kind_) {
    case 2: return "Select Graphic";
    case 3: return "Select Sketcher";
    default: return "Select Eraser";
  }
}

int PickerViewClass::mouse(int x, int y, int event) {
  int result = 0;
  SpriteSetClass* s = set();
  // The press fixes the sprite and the release selects it, so a release without a press in this
  // view picks nothing. spriteAt() gets sheet coordinates.
  if (event == EVT_LEFT_DOWN && pickState == 1) {
    pickedIndex = s ? s->spriteAt(x, y) : -1;
    pickState = 2;
  } else if (event == EVT_LEFT_UP && pickState == 2) {
    const SpriteClass* sp = s && pickedIndex >= 0 ? s->sprite(pickedIndex) : nullptr;
    if (sp) {
      const EditorVars& v = core_.env.vars;
      const int gw = std::max(v.gridWidth, 1), gh = std::max(v.gridHeight, 1);
      // The point inside the sprite, rounded down to a grid cell: with the sprite's left at 100, x
      // at 141 and cells 16 wide, hx is 16 * (41 / 16) = 32.
      const int hx = gw * ((x - sp->left) / gw), hy = gh * ((y - sp->top) / gh);
      const int tool = kind_ == 2 ? TOOL_GRAPHIC : kind_ == 4 ? TOOL_ERASER : TOOL_SKETCH;
      core_.selectTool(tool, pickedIndex, hx, hy);
      result = 2;
    }
    pickState = 1;
  }
  // Runs after the selection, so the release goes to whichever tool is current by then. Its result
  // is not used: only a completed pick asks for the level view.
  BaseViewClass::mouse(x, y, event);
  return result;
}
