/*
 * Each commit captures the whole document, compares it with committed_, the copy kept from the
 * last commit, and stores before and after values for the parts that differ. Undo and redo commit
 * first, then write one side of a step into both the document and committed_, so the two agree
 * again and the move itself is not recorded. Steps below applied_ are in effect and those from
 * applied_ on can be redone. savedAt_ counts on the same scale, so code that drops steps has to
 * adjust both.
 */
#include "editor/document/undo.h"

#include <algorithm>
#include <cstring>

#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/levelobjects.h"

UndoHistoryClass::UndoHistoryClass(EditorEnv& env) : env_(env) {}

// ---- capturing the document ------------------------------------------------------

UndoHistoryClass::Fields UndoHistoryClass::captureFields() const {
  Fields f;
  const LevelDocClass* l = env_.level;
  if (!l) return f;
  std::copy(std::begin(l->skillCounts), std::end(l->skillCounts), f.skillCounts);
  f.minutes = l->minutes;
  f.seconds = l->seconds;
  f.pibbetCount = l->pibbetCount;
  f.toSave = l->toSave;
  f.releaseRate = l->releaseRate;
  f.name = l->name;
  f.author = l->author;
  f.intro = l->intro;
  f.hints = l->hints;
  f.width = l->width;
  f.height = l->height;
  f.background = l->background;
  f.music = l->music;
  f.startX = l->startX;
  f.startY = l->startY;
  return f;
}

std::vector<UndoHistoryClass::ObjectState> UndoHistoryClass::captureObjects() const {
  std::vector<ObjectState> out;
  LevelDocClass* l = env_.level;
  if (!l) return out;
  for (BaseObjClass* o = l->firstObject(); o; o = l->nextObject(o)) {
    ObjectState s;
    s.category = o->category();
    if (const auto* so = dynamic_cast<const StyleObjClass*>(o)) {
      // The slot order is a contract with apply(), which reads the same eight values back; a field
      // added here needs its line there as well.
      const int v[8] = {so->definitionIndex, so->flipLeftRight, so->flipUpDown, so->fake,
                        so->inBack,          so->dataNumber,    so->x,          so->y};
      std::copy(v, v + 8, s.values);
    } else if (const auto* b = dynamic_cast<const BoxObjClass*>(o)) {
      const int v[5] = {b->boxType, b->left, b->top, b->right, b->bottom};
      std::copy(v, v + 5, s.values);
    }
    out.push_back(s);
  }
  return out;
}

UndoHistoryClass::State UndoHistoryClass::capture() const {
  State s;
  s.fields = captureFields();
  s.objects = captureObjects();
  if (env_.gfx && env_.level) {
    if (const Page* t = env_.gfx->page(env_.level->terrainPage)) s.terrain = *t;
    if (const Page* k = env_.gfx->page(env_.level->sketchPage)) s.sketch = *k;
  }
  return s;
}

UndoHistoryClass::PixelDelta UndoHistoryClass::difference(const Page& before, const Page& after) {
  PixelDelta d;
  d.widthBefore = before.width;
  d.heightBefore = before.height;
  d.widthAfter = after.width;
  d.heightAfter = after.height;
  if (before.width != after.width || before.height != after.height) {
    d.changed = true;
    d.before = before.pixels;
    d.after = after.pixels;
    return d;
  }
  const int w = before.width, h = before.height;
  // left starts past the last column and right before the first, so the first differing row sets
  // both; top still at -1 afterwards means that no row differed.
  int top = -1, bottom = -1, left = w, right = -1;
  for (int y = 0; y < h; ++y) {
    const uint16_t* a = before.row(y);
    const uint16_t* b = after.row(y);
    if (std::memcmp(a, b, static_cast<size_t>(w) * 2) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // memcmp has shown that the row differs somewhere, so both scans stop inside it: x0 at the
    // first differing pixel, x1 at the last.
    int x0 = 0, x1 = w - 1;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1] == b[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (top < 0) return d;
  d.changed = true;
  // Right and bottom are exclusive. If row 3 differs in columns 2 to 5 and row 4 in columns 4 to
  // 7, the rectangle is {2, 3, 8, 5} and each buffer holds 6 x 2 = 12 pixels.
  d.rect = {left, top, right + 1, bottom + 1};
  const size_t rw = static_cast<size_t>(d.rect.width());
  d.before.resize(rw * static_cast<size_t>(d.rect.height()));
  d.after.resize(d.before.size());
  for (int y = top; y <= bottom; ++y) {
    const size_t at = static_cast<size_t>(y - top) * rw;
    std::memcpy(&d.before[at], before.row(y) + left, rw * 2);
    std::memcpy(&d.after[at], after.row(y) + left, rw * 2);
  }
  return d;
}

// ---- the history ---------------------------------------------------------------------

void UndoHistoryClass::reset() {
  steps_.clear();
  applied_ = 0;
  savedAt_ = 0;
  bytes_ = 0;
  committed_ = capture();
}

bool UndoHistoryClass::commit() {
  State now = capture();
  Step step;
  step.fieldsChanged = !(now.fields == committed_.fields);
  step.objectsChanged = now.objects != committed_.objects;
  step.terrain = difference(committed_.terrain, now.terrain);
  step.sketch = difference(committed_.sketch, now.sketch);
  // An unchanged document leaves before the redo steps are dropped, which is why undo() and redo()
  // can commit first without losing them.
  if (!step.fieldsChanged && !step.objectsChanged && !step.terrain.changed && !step.sketch.changed) return false;
  if (step.fieldsChanged) {
    step.fieldsBefore = committed_.fields;
    step.fieldsAfter = now.fields;
  }
  if (step.objectsChanged) {
    step.objectsBefore = committed_.objects;
    step.objectsAfter = now.objects;
  }
  // An estimate for the kMaxBytes bound, at two bytes a pixel. It is stored in the step so that
  // removing the step subtracts exactly what was added.
  step.bytes = sizeof(Step) + (step.objectsBefore.size() + step.objectsAfter.size()) * sizeof(ObjectState) +
               (step.terrain.before.size() + step.terrain.after.size() + step.sketch.before.size() +
                step.sketch.after.size()) *
                   2 +
               step.fieldsBefore.intro.size() + step.fieldsBefore.hints.size() + step.fieldsAfter.intro.size() +
               step.fieldsAfter.hints.size();

  // A new step replaces whatever could have been redone.
  while (steps_.size() > applied_) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  // A saved state among the dropped steps can't be reached again: saved at 5, undone to 3, then
  // edited gives 5 > 3, and savedAt_ becomes -1. The signed cast keeps an existing -1 from
  // comparing as a huge number.
  if (savedAt_ > static_cast<long long>(applied_)) savedAt_ = -1;
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  applied_ = steps_.size();
  committed_ = std::move(now);
  trim();
  return true;
}

void UndoHistoryClass::trim() {
  // Runs right after a commit, when applied_ equals the step count, so --applied_ cannot pass
  // zero. The newest step stays even if it alone exceeds kMaxBytes.
  while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= steps_.front().bytes;
    steps_.erase(steps_.begin());
    --applied_;
    // Positions move down with the dropped front step: a save at 3 becomes 2, while a save at 0
    // was the state before that step and is gone.
    savedAt_ = savedAt_ > 0 ? savedAt_ - 1 : -1;
  }
}

bool UndoHistoryClass::undo() {
  commit();
  if (applied_ == 0) return false;
  apply(steps_[applied_ - 1], false);
  --applied_;
  return true;
}

bool UndoHistoryClass::redo() {
  // Pending changes become a new step, which discards the redoable ones, so redo() then finds
  // nothing and returns false.
  commit();
  if (applied_ >= steps_.size()) return false;
  apply(steps_[applied_], true);
  ++applied_;
  return true;
}

bool UndoHistoryClass::modified() const {
  if (savedAt_ < 0) return true;
  const size_t saved = static_cast<size_t>(savedAt_);
  // Step i leads from state i to state i + 1, so the steps between the two positions tell them
  // apart in either direction. Saved at 2 with 5 applied, steps 2, 3 and 4 are checked.
  for (size_t i = std::min(saved, applied_); i < std::max(saved, applied_); ++i)
    if (steps_[i].content()) return true;
  return false;
}

void UndoHistoryClass::markSaved() {
  commit();
  savedAt_ = static_cast<long long>(applied_);
}

// ---- applying a step -------------------------------------------------------------

void UndoHistoryClass::applyPixels(Page& page, const PixelDelta& d, bool forward) {
  const std::vector<uint16_t>& src = forward ? d.after : d.before;
  const int w = forward ? d.widthAfter : d.widthBefore, h = forward ? d.heightAfter : d.heightBefore;
  if (d.widthBefore != d.widthAfter || d.heightBefore != d.heightAfter) {
    page.width = w;
    page.height = h;
    page.pixels = src;
    return;
  }
  // The page must hold the other side of the step, since pixels outside the rectangle are left as
  // they are.
  const size_t rw = static_cast<size_t>(d.rect.width());
  for (int y = d.rect.top; y < d.rect.bottom; ++y)
    std::memcpy(page.row(y) + d.rect.left, &src[static_cast<size_t>(y - d.rect.top) * rw], rw * 2);
}

void UndoHistoryClass::writePage(int index, const Page& content) {
  GraphicsLayer& gfx = *env_.gfx;
  Page* p = gfx.page(index);
  if (!p) return;
  if (p->width != content.width || p->height != content.height) {
    gfx.createPage(index, content.width, content.height);
    p = gfx.page(index);
    if (!p) return;
  }
  p->pixels = content.pixels;
}

void UndoHistoryClass::apply(const Step& step, bool forward) {
  LevelDocClass* l = env_.level;
  if (!l || !env_.gfx) return;
  if (step.fieldsChanged) {
    const Fields& f = forward ? step.fieldsAfter : step.fieldsBefore;
    std::copy(std::begin(f.skillCounts), std::end(f.skillCounts), l->skillCounts);
    l->minutes = f.minutes;
    l->seconds = f.seconds;
    l->pibbetCount = f.pibbetCount;
    l->toSave = f.toSave;
    l->releaseRate = f.releaseRate;
    l->name = f.name;
    l->author = f.author;
    l->intro = f.intro;
    l->hints = f.hints;
    // Has to come before the new size is assigned; an old scroll position could lie outside a
    // level of another size.
    if (l->width != f.width || l->height != f.height) l->scrollX = l->scrollY = 0;
    l->width = f.width;
    l->height = f.height;
    l->background = f.background;
    l->music = f.music;
    l->startX = f.startX;
    l->startY = f.startY;
    // Without this the next commit() would see the restored fields as a fresh edit.
    committed_.fields = f;
  }
  if (step.terrain.changed) {
    applyPixels(committed_.terrain, step.terrain, forward);
    writePage(l->terrainPage, committed_.terrain);
  }
  if (step.sketch.changed) {
    applyPixels(committed_.sketch, step.sketch, forward);
    writePage(l->sketchPage, committed_.sketch);
  }
  // The composition page keeps the level's size.
  if (const Page* c = env_.gfx->page(l->compositionPage); c && (c->width != l->width || c->height != l->height))
    env_.gfx->createPage(l->compositionPage, l->width, l->height);
  if (step.objectsChanged) {
    const std::vector<ObjectState>& objects = forward ? step.objectsAfter : step.objectsBefore;
    l->removeAllObjects();
    for (const ObjectState& s : objects) {
      BaseObjClass* o = nullptr;
      if (s.category == 1) {
        auto* so = new StyleObjClass(env_);
        so->definitionIndex = s.values[0];
        so->flipLeftRight = s.values[1];
        so->flipUpDown = s.values[2];
        so->fake = s.values[3];
        so->inBack = s.values[4];
        so->dataNumber = s.values[5];
        so->x = s.values[6];
        so->y = s.values[7];
        o = so;
      } else if (s.category == 2) {
        auto* b = new BoxObjClass(env_);
        b->boxType = s.values[0];
        b->left = s.values[1];
        b->top = s.values[2];
        b->right = s.values[3];
        b->bottom = s.values[4];
        o = b;
      }
      // A refused object still belongs to this function, so it is deleted here.
      if (o && !l->appendObject(o)) delete o;
    }
    committed_.objects = objects;
  }
}
