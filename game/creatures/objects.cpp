/*
 * Puts the level's objects in place and lets pibbets trigger them. Data from the style definition
 * and the level record is first relative; attach mirrors it, moves it to level pixels and marks
 * trigger areas in the terrain map, where a pibbet's touch finds them. For activated objects and
 * teleporters act starts the effect and animate finishes it, with busy and held carrying the
 * pibbet between the two. Constant objects have no such state and act at once. Boxes only mark and
 * tint terrain that is already solid, so the terrain has to be in the map before they attach.
 */
#include "game/creatures/objects.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "game/core/world.h"
#include "game/creatures/behaviours.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/pibbetsound.h"
#include "game/creatures/playing.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/data/sprites.h"
#include "game/media/graphics.h"

namespace {

// Without a counter the tick reads 0, which keeps entrance hatches on their first frame.
int counterTick() { return G.counter ? G.counter->tick : 0; }

// The activated objects of the ring that `self` may send to: same data number,
// a receiver or a two-way teleporter.
ActTeleObjCl* findPartner(LevelCl& level, const ActTeleObjCl* self) {
  // The first match in list order wins. Of three two-way teleporters A, B and C with equal data, A
  // sends to B, while B and C both send to A. The list has to be complete before the first
  // teleporter attaches.
  for (ObjNode* n = level.firstObject(); n; n = level.nextObject(n)) {
    if (n->object == self || n->object->category() != OBJ_CATEGORY_ACTIVATED) continue;
    auto* other = dynamic_cast<ActTeleObjCl*>(n->object);
    if (other && other->data == self->data && (other->kind == OBJ_RECEIVER || other->kind == OBJ_TWO_WAY))
      return other;
  }
  return nullptr;
}

}  // namespace

// ---- placed objects --------------------------------------------------------------

PlacedObjCl::PlacedObjCl(int category, const StyObjCl& def) : category_(category) {
  kind = def.subtype;
  sound = def.sound;
  firstFrame = def.firstFrame;
  lastFrame = def.lastFrame;
  frame = firstFrame;
  hotX = def.point[0];
  hotY = def.point[1];
  // A circle uses only three of the area values; the third is a radius, not an edge.
  if (def.isCircle()) {
    circle = true;
    areaLeft = def.area[0];  // centre x
    areaTop = def.area[1];   // centre y
    areaRight = def.area[2];  // radius
  } else {
    areaLeft = def.area[0];
    areaTop = def.area[1];
    areaRight = def.area[2];
    areaBottom = def.area[3];
  }
}

bool PlacedObjCl::read(InStream& in) {
  // The record is read into a local first, so a failed read leaves the object unchanged.
  ObjRecordSt rec;
  if (!readPlacedFields(in, rec)) return false;
  x = drawX = rec.x;
  y = drawY = rec.y;
  flipLR = rec.flipLR;
  flipUD = rec.flipUD;
  fake = rec.fake;
  drawInBack = rec.drawInBack;
  data = rec.data;
  return true;
}

// Call this once per object: it turns relative values into level pixels in place, so a second call
// would mirror and shift them again.
void PlacedObjCl::place(LevelCl& level, PlayingCl& playing, bool withArea) {
  level_ = &level;
  playing_ = &playing;
  if (flipLR) {
    if (withArea) {
      if (circle) {
        areaLeft = width - areaLeft - 1;
      } else {
        // The edges swap roles, so the old left edge is saved first. With width 32, an area from 4
        // to 9 becomes 22 to 27.
        const int l = areaLeft;
        areaLeft = width - areaRight - 1;
        areaRight = width - l - 1;
      }
    }
    hotX = width - hotX - 1;
    drawFlags |= SPR_MIRROR_LR;
  }
  if (flipUD) {
    if (withArea) {
      // An upside-down gravity changer works the other way round. The else matters: a second plain
      // test would turn the kind straight back.
      if (kind == OBJ_GRAVITY_UP)
        kind = OBJ_GRAVITY_DOWN;
      else if (kind == OBJ_GRAVITY_DOWN)
        kind = OBJ_GRAVITY_UP;
      if (circle) {
        areaTop = height - areaTop - 1;
      } else {
        const int t = areaTop;
        areaTop = height - areaBottom - 1;
        areaBottom = height - t - 1;
      }
    }
    hotY = height - hotY - 1;
    drawFlags |= SPR_MIRROR_UD;
  }
  // A circle's areaRight is still its radius here, so only the centre is moved.
  if (withArea) {
    areaLeft += x;
    areaTop += y;
    if (!circle) {
      areaRight += x;
      areaBottom += y;
    }
  }
  hotX += x;
  hotY += y;
  // Marking needs level coordinates, so it comes after the shift.
  if (withArea) markArea(level);
  if (flipLR) drawX = x + width - 1;
  if (flipUD) drawY = y + height - 1;
}

void PlacedObjCl::markArea(LevelCl& level) {
  if (circle) {
    // 64-bit arithmetic keeps the squares from overflowing for large radii or far-off centres.
    const int64_t cx = areaLeft, cy = areaTop, r = areaRight;
    const int64_t r2 = r * r;
    const int x0 = static_cast<int>(std::max<int64_t>(0, cx - r));
    const int x1 = static_cast<int>(std::min<int64_t>(level.width() - 1, cx + r));
    const int y0 = static_cast<int>(std::max<int64_t>(0, cy - r));
    const int y1 = static_cast<int>(std::min<int64_t>(level.height() - 1, cy + r));
    if (r >= 0)
      for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px)
          if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r2) level.setTerrainBits(px, py, TERRAIN_OBJECT);
    // From here on the circle is its bounding square.
    circle = false;
    // Only pixels inside the circle were marked, but contains now accepts the whole square. With
    // radius 5, offset (3, 4) is marked since 9 + 16 = 25, while (4, 4) is inside the square
    // without a mark from this circle.
    areaLeft = static_cast<int>(cx - r);
    areaTop = static_cast<int>(cy - r);
    areaRight = static_cast<int>(cx + r);
    areaBottom = static_cast<int>(cy + r);
    return;
  }
  // Only the marking is clipped to the level; the stored area keeps its full extent.
  const int x0 = std::max(0, areaLeft), x1 = std::min(level.width() - 1, areaRight);
  const int y0 = std::max(0, areaTop), y1 = std::min(level.height() - 1, areaBottom);
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) level.setTerrainBits(px, py, TERRAIN_OBJECT);
}

bool PlacedObjCl::contains(int px, int py) const {
  return px >= areaLeft && px <= areaRight && py >= areaTop && py <= areaBottom;
}

bool PlacedObjCl::visible() const { return playing_ && drawInBack == playing_->drawLayer; }

void PlacedObjCl::draw() {
  // visible is false until place has set playing_, so the view can be read after this test.
  if (!level_ || !visible()) return;
  const Rect& v = playing_->view;
  if (x + width <= v.left || x >= v.right || y + height <= v.top || y >= v.bottom) return;
  level_->objectSprites.drawSprite(playing_->viewPage, frame, {drawX - v.left, drawY - v.top}, drawFlags);
}

void PlacedObjCl::deliver(PibbetProcCl& p) {
  p.x = hotX;
  p.y = hotY;
  // The pibbet is made active before it touches anything, because a teleporter takes an inactive
  // pibbet for a delivery from its partner.
  p.setActive(1);
  if (level_) p.touchObjects(level_->terrainAt(p.x, p.y), TERRAIN_OBJECT);
}

void PlacedObjCl::soundAt(const PibbetProcCl& p) const { pibbetSound(sound, p); }

// ---- entrances ---------------------------------------------------------------------

WindowObjCl::WindowObjCl(const StyObjCl& def) : PlacedObjCl(OBJ_CATEGORY_ENTRANCE, def) {}

void WindowObjCl::attach(LevelCl& level, PlayingCl& playing) {
  place(level, playing, false);
  // place has already moved the hot spot to level pixels, as the release point needs. A fake
  // hatch, or one with data 0, still opens but releases nobody.
  if (!fake && data != 0) playing.addReleasePoint(data, hotX, hotY, !flipLR, !flipUD);
}

bool WindowObjCl::animate() {
  if (counterTick() >= 170 && frame < lastFrame) ++frame;
  return true;
}

// ---- activated objects ---------------------------------------------------------------

ActObjCl::ActObjCl(const StyObjCl& def) : PlacedObjCl(OBJ_CATEGORY_ACTIVATED, def) {}

void ActObjCl::attach(LevelCl& level, PlayingCl& playing) { place(level, playing, true); }

bool ActObjCl::act(PibbetProcCl* p) {
  // One pibbet at a time: until animate clears busy, others are refused.
  if (busy || !p) return false;
  // The minimum keeps an object with a single frame on that frame.
  frame = std::min(firstFrame + 1, lastFrame);
  busy = 1;
  soundAt(*p);
  held = p;
  switch (kind) {
    case OBJ_EXIT:
    case OBJ_DEATH_TRAP:
      // The pibbet stops now but is removed only when the animation has ended.
      p->setActive(0);
      break;
    case OBJ_GRAVITY_UP:
    case OBJ_GRAVITY_DOWN:
      // The change reaches every pibbet in the list, not only the one that triggered it. Fall
      // distances restart because the direction of falling may have turned.
      if (playing_)
        for (ProcNode* n = playing_->pibbets.firstChild(); n; n = playing_->pibbets.nextChild(n)) {
          auto* other = static_cast<PibbetProcCl*>(n->proc);
          other->gravityDown = kind == OBJ_GRAVITY_DOWN ? 1 : 0;
          other->resetFallDistance();
        }
      break;
    default:
      break;
  }
  return true;
}

bool ActObjCl::animate() {
  if (!busy) return true;
  // With frames 0 to 7, act shows frame 1, six calls show 2 to 7, and the seventh resets the
  // object and settles the held pibbet.
  if (++frame <= lastFrame) return true;
  frame = firstFrame;
  busy = 0;
  PibbetProcCl* p = held;
  // The pointer is dropped before the pibbet is removed, so the object does not keep one to a
  // removed process.
  held = nullptr;
  if (p && playing_ && (kind == OBJ_EXIT || kind == OBJ_DEATH_TRAP)) {
    // The saved count cannot pass the number released. A death trap removes its pibbet without
    // counting it.
    if (kind == OBJ_EXIT && playing_->saved < playing_->released) {
      ++playing_->saved;
      if (G.update) G.update->markDirty(DIRTY_SAVED);
    }
    playing_->pibbets.removeProcess(p);
  }
  return true;
}

// ---- teleporters -------------------------------------------------------------------

ActTeleObjCl::ActTeleObjCl(const StyObjCl& def) : ActObjCl(def) {}

void ActTeleObjCl::attach(LevelCl& level, PlayingCl& playing) {
  ActObjCl::attach(level, playing);
  // Receivers get no partner, as they do not send. A single teleporter is its own partner, which
  // gets it past the partner test in act.
  if (kind == OBJ_TELEPORTER || kind == OBJ_TWO_WAY)
    partner = findPartner(level, this);
  else if (kind == OBJ_SINGLE_TELEPORTER)
    partner = this;
  else
    partner = nullptr;
}

void ActTeleObjCl::startSending(PibbetProcCl& p) {
  busy = 1;
  receiving = 0;
  frame = std::min(firstFrame + 1, lastFrame);
  soundAt(p);
  held = &p;
  p.setActive(0);
  p.resetFallDistance();
}

void ActTeleObjCl::finishReceiving() {
  PibbetProcCl* p = held;
  // Free first: the pibbet may step out into this object's own area.
  held = nullptr;
  busy = 0;
  receiving = 0;
  frame = firstFrame;
  if (p) deliver(*p);
}

bool ActTeleObjCl::act(PibbetProcCl* p) {
  // A newcomer cuts a running reception short, and the pibbet held there steps out at once. That
  // delivery can trigger this same object again, so busy is tested afresh on the next line.
  if (busy && receiving) finishReceiving();
  if (busy || !p) return false;
  // An active pibbet has walked in, an inactive one is being handed over by a sender. Without a
  // partner, only the walk-in is refused.
  if (p->active && kind != OBJ_RECEIVER && !partner) return false;
  switch (kind) {
    case OBJ_RECEIVER:
      // A pibbet walking over a receiver changes nothing, yet the call still counts as handled.
      if (!p->active) {
        busy = 1;
        receiving = 1;
        frame = std::min(firstFrame + 1, lastFrame);
        held = p;
      }
      return true;
    case OBJ_TWO_WAY:
      if (!p->active) {
        busy = 1;
        receiving = 1;
        // Arrivals play the animation backwards. With frames 0 to 7 it starts at 6 and ends on the
        // seventh animate call, as long as a receiver running forwards from 1.
        frame = std::max(lastFrame - 1, firstFrame);
        held = p;
        p->lastObject = p->currentObject = this;
        return true;
      }
      startSending(*p);
      return true;
    default:  // teleporter, single teleporter
      startSending(*p);
      return true;
  }
}

bool ActTeleObjCl::animate() {
  if (!busy) return true;
  if (receiving) {
    if (kind == OBJ_TWO_WAY) {
      if (--frame >= firstFrame) return true;
    } else if (++frame <= lastFrame) {
      return true;
    }
    finishReceiving();
    return true;
  }
  if (++frame <= lastFrame) return true;
  frame = firstFrame;
  // This object is freed before the partner is called, since the partner's act may deliver its own
  // pibbet onto this area.
  busy = 0;
  PibbetProcCl* p = held;
  held = nullptr;
  if (!p) return true;
  if (kind == OBJ_SINGLE_TELEPORTER || !partner) {
    deliver(*p);
    return true;
  }
  // The pibbet is still inactive from startSending, which makes the partner take its receiving
  // branch.
  if (partner->act(p)) return true;
  // The partner refused (it is sending a pibbet of its own): straight to its hot spot.
  p->x = partner->hotX;
  p->y = partner->hotY;
  p->setActive(1);
  p->lastObject = p->currentObject = this;
  if (level_) p->touchObjects(level_->terrainAt(p->x, p->y), TERRAIN_OBJECT);
  return true;
}

// ---- constant objects ------------------------------------------------------------------

ConObjCl::ConObjCl(const StyObjCl& def) : PlacedObjCl(OBJ_CATEGORY_CONSTANT, def) {}

void ConObjCl::attach(LevelCl& level, PlayingCl& playing) { place(level, playing, true); }

bool ConObjCl::animate() {
  if (++frame > lastFrame) frame = firstFrame;
  return true;
}

// There is no busy state, so several pibbets can be handled in the same tick.
bool ConObjCl::act(PibbetProcCl* p) {
  if (!p) return false;
  soundAt(*p);
  BehaviourProcCl* ending = nullptr;
  switch (kind) {
    case OBJ_EXIT:
      ending = new (std::nothrow) ExiterProcCl(p);
      break;
    case OBJ_WATER:
      ending = new (std::nothrow) DrownerProcCl(p);
      break;
    case OBJ_FIRE:
      ending = new (std::nothrow) FlamerProcCl(p);
      break;
    case OBJ_SPLAT:
      ending = new (std::nothrow) SplatterProcCl(p, 0);
      break;
    case OBJ_GRAVITY_UP:
    case OBJ_GRAVITY_DOWN:
      p->resetFallDistance();
      p->gravityDown = kind == OBJ_GRAVITY_DOWN ? 1 : 0;
      return true;
    case OBJ_ANTI_SPLAT:
      p->resetFallDistance();
      return true;
    default:  // harmless, hint
      return true;
  }
  // The running behaviours are switched off before the ending is added, so that the ending itself
  // is not switched off with them.
  p->setActiveRange(0, PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  p->addChild(ending);
  return true;
}

ConHintObjCl::ConHintObjCl(const StyObjCl& def) : ConObjCl(def) {}

bool ConHintObjCl::visible() const {
  // The base test comes first because it also ensures that playing_ is set. Hint number 0 shows
  // nothing.
  return ConObjCl::visible() && playing_->hintsOn && data != 0 && data == playing_->hintIndex;
}

// ---- boxes -------------------------------------------------------------------------------

BoxObjCl::BoxObjCl(int boxKind) { kind = boxKind; }

bool BoxObjCl::read(InStream& in) {
  ObjRecordSt rec;
  if (!readBoxFields(in, rec)) return false;
  x1 = rec.left;
  y1 = rec.top;
  x2 = rec.right;
  y2 = rec.bottom;
  return true;
}

void BoxObjCl::attach(LevelCl& level, PlayingCl&) {
  // The terrain bit is the opposite of the box's name: a left box sets the right bit, although it
  // is tinted with the left arrow. Keep the pairs crossed.
  const uint8_t bit = kind == BOX_METAL       ? TERRAIN_METAL
                      : kind == BOX_ONEWAY_LEFT ? TERRAIN_ONEWAY_RIGHT
                                              : TERRAIN_ONEWAY_LEFT;
  const int l = std::max(0, x1), r = std::min(level.width() - 1, x2);
  const int t = std::max(0, y1), b = std::min(level.height() - 1, y2);
  for (int py = t; py <= b; ++py)
    for (int px = l; px <= r; ++px)
      if (level.terrainAt(px, py) & TERRAIN_SOLID) level.setTerrainBits(px, py, bit);
  if (kind != BOX_METAL) tint(level, bit);
}

uint16_t oneWayTint(uint16_t terrain, uint16_t arrow, bool is555) {
  auto channels = [is555](uint16_t c, int& r, int& g, int& b) {
    if (is555) {
      // Both formats are widened to 8-bit channels by shifting, with the low bits left 0. A
      // terrain red of 96 under an arrow red of 240 gives (96 + 480) / 3 = 192.
      r = (c >> 7) & 0xF8;
      g = (c >> 2) & 0xF8;
    } else {
      r = (c >> 8) & 0xF8;
      g = (c >> 3) & 0xFC;
    }
    b = (c << 3) & 0xF8;
  };
  int tr, tg, tb, ar, ag, ab;
  channels(terrain, tr, tg, tb);
  channels(arrow, ar, ag, ab);
  const int r = (tr + 2 * ar) / 3, g = (tg + 2 * ag) / 3, b = (tb + 2 * ab) / 3;
  return is555 ? rgb555(r, g, b) : rgb565(r, g, b);
}

void BoxObjCl::tint(LevelCl& level, uint8_t bit) {
  GraphicSystem* gfx = G.gfx;
  const SpriteCl* arrow = level.standardSprites.sprite(kind == BOX_ONEWAY_LEFT ? SPRITE_ARROW_LEFT : SPRITE_ARROW_RIGHT);
  // An arrow without width or height would make the modulo below divide by zero.
  if (!gfx || !arrow || arrow->width() <= 0 || arrow->height() <= 0 || level.terrainPage < 0) return;
  const int l = std::max(0, x1), r = std::min(level.width() - 1, x2);
  const int t = std::max(0, y1), b = std::min(level.height() - 1, y2);
  if (l > r || t > b) return;

  // Copy the arrow out of its sheet first: one page is locked at a time.
  const int aw = arrow->width(), ah = arrow->height();
  std::vector<uint16_t> tile(static_cast<size_t>(aw) * static_cast<size_t>(ah), 0);
  // A failed lock is accepted if the arrow's page is the one already locked.
  if (!gfx->lock(arrow->pageIndex) && gfx->lockedPage() != arrow->pageIndex) return;
  if (const Page* sheet = gfx->page(arrow->pageIndex)) {
    for (int ty = 0; ty < ah; ++ty)
      for (int tx = 0; tx < aw; ++tx)
        if (sheet->contains(arrow->left + tx, arrow->top + ty))
          tile[static_cast<size_t>(ty) * aw + tx] = sheet->at(arrow->left + tx, arrow->top + ty);
  }
  gfx->unlock();

  gfx->lock(level.terrainPage);
  Page* terrain = gfx->lockedPage() == level.terrainPage ? gfx->page(level.terrainPage) : nullptr;
  if (terrain) {
    const bool is555 = gfx->is555();
    for (int py = t; py <= b; ++py)
      for (int px = l; px <= r; ++px) {
        // The bit was set by attach just before, so tinting follows the marked pixels and skips
        // the holes.
        if (!(level.terrainAt(px, py) & bit) || !terrain->contains(px, py)) continue;
        // The pattern is anchored at the level's origin, not at the box, so neighbouring boxes
        // join without a seam. With an arrow 16 wide, px 35 takes column 3.
        const uint16_t a = tile[static_cast<size_t>(py % ah) * aw + static_cast<size_t>(px % aw)];
        if (a != 0) terrain->set(px, py, oneWayTint(terrain->at(px, py), a, is555));
      }
  }
  gfx->unlock();
}
