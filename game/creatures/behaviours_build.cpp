// Blocking, building a stair, and shrugging when the bricks are used up.
#include <algorithm>
#include <new>

#include "game/creatures/behaviours.h"
#include "game/creatures/pibbetenv.h"
#include "game/creatures/pibbetsound.h"
#include "game/data/sprites.h"

using namespace creature;

// ---- blocker --------------------------------------------------------------------

BlockerProcCl::BlockerProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 4;
  pib->skillFlags |= 8;
  pib->selectPriority += 50;
  pib->sprite = 72;
  // New blockers go in at the head; the back link lets the destructor unlink from any position
  // without a search.
  next_ = first_;
  if (first_) first_->prev_ = this;
  first_ = this;
  draw(2, pib);
}

// The clear spans nine rows both ways to cover either gravity, and can wipe overlapping parts of
// other blockers' fields, hence the rewrite at the end. This blocker is unlinked before that loop,
// so it visits only the remaining ones.
BlockerProcCl::~BlockerProcCl() {
  pib->skillFlags &= static_cast<uint8_t>(~8u);
  pib->selectPriority -= 50;
  setActive(0);
  // The map's own bounds guard these writes (the map may already be gone).
  if (LevelCl* level = G.level)
    level->clearTerrainBitsInRect(pib->x - 6, pib->x + 6, pib->y - 9, pib->y + 9, TERRAIN_TURN_RIGHT | TERRAIN_TURN_LEFT);
  (prev_ ? prev_->next_ : first_) = next_;
  if (next_) next_->prev_ = prev_;
  // The others rewrite theirs as drawing mode 2 through the pibbet list would
  // reach them: only a blocker of an active pibbet in that list, while the
  // list is active. The fields are OR-ed in, so the order does not matter.
  PlayingCl* play = G.playing;
  if (!play || !play->pibbets.active) return;
  for (BlockerProcCl* b = first_; b; b = b->next_) {
    BaseProcCl* owner = b->parent();
    if (owner && owner->active && owner->parent() == &play->pibbets) b->draw(2, owner);
  }
}

int BlockerProcCl::draw(int mode, BaseProcCl* parent) {
  if (mode != 2) return BehaviourProcCl::draw(mode, parent);
  LevelCl* level = G.level;
  if (!active || !level) return 0;
  // Rows from 9 above the feet to 3 below, "above" by gravity.
  const int g = pib->g();
  // At y 100 this gives rows 91 to 103 with g = 1 and 97 to 109 with g = -1; min and max keep the
  // rows in ascending order.
  const int y0 = std::min(pib->y - 9 * g, pib->y + 3 * g), y1 = std::max(pib->y - 9 * g, pib->y + 3 * g);
  // The left strip turns left and the right strip turns right, away from the blocker; the columns
  // between them stay unmarked.
  level->setTerrainBitsInRect(pib->x - 6, pib->x - 3, y0, y1, TERRAIN_TURN_LEFT);
  level->setTerrainBitsInRect(pib->x + 3, pib->x + 6, y0, y1, TERRAIN_TURN_RIGHT);
  return 0;
}

int BlockerProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  // count cycles through 1 to 64, giving sprites 72 to 87 for four ticks each.
  if (++count > 64) count = 1;
  pib->sprite = 72 + (count - 1) / 4;
  if (solid(G.level->terrainAt(pib->x, pib->y + pib->g()))) return 0;
  pib->addChild(new (std::nothrow) FallerProcCl(pib));
  return PROC_REMOVE;
}

// ---- builder --------------------------------------------------------------------

BuilderProcCl::BuilderProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  // 239 is all eight bits except 16, the bit this behaviour holds in skillFlags while it lives.
  pib->skillMask = 239;
  pib->skillFlags |= 16;
  pib->selectPriority += 1;
  pib->sprite = 126;
}

// The next behaviour is constructed while this one still exists, so only its own bit and its own
// share of the priority are taken back; resetting skillMask or sprite here would overwrite the
// successor's values.
BuilderProcCl::~BuilderProcCl() {
  pib->skillFlags &= static_cast<uint8_t>(~16u);
  pib->selectPriority -= 1;
}

int BuilderProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  // The brick is laid in mid-cycle and climbed at count 64. Bricks 0 to 11 use stencils 79 to 90,
  // and the last three play sound 7.
  if (count == 39) {
    const int flags = SPR_TRANSPARENT | (p.facingRight ? 0 : SPR_MIRROR_LR) | (p.gravityDown ? 0 : SPR_MIRROR_UD);
    level.stamp(level.standardSprites, 79 + bricks, {p.x, p.y}, flags);
    if (bricks >= 9) pibbetSound(7, p);
    const int colour = G.playing ? G.playing->mapTerrainColour : 0;
    plotOnMap(level, {{p.x, p.y}}, static_cast<uint16_t>(colour));
  }
  // Restarting at 1 rather than 0 makes later cycles 64 calls long. Each one lifts the pibbet one
  // pixel and moves it up to two forward, so twelve bricks rise 12 pixels over 24.
  if (count == 64) {
    count = 1;
    ++bricks;
    p.y -= p.g();
    for (int i = 0; i < 2; ++i) {
      p.x += p.dir();
      const uint8_t m = level.terrainAt(p.x + p.dir(), p.y);
      p.touchObjects(m, TERRAIN_OBJECT | TERRAIN_TURN_RIGHT | TERRAIN_TURN_LEFT);
      const int headY = p.y - 7 * p.g();
      // Tested after each single pixel, so an obstacle at the feet or seven pixels up, or a head
      // outside the map, stops the builder halfway through the step.
      if (solid(m) || solid(level.terrainAt(p.x + p.dir(), headY)) || headY < 0 || headY >= level.height()) {
        p.turnAbout();
        p.addChild(new (std::nothrow) WalkerProcCl(pib));
        return PROC_REMOVE;
      }
      if (p.x + p.dir() < 0 || p.x + p.dir() >= level.width()) {
        pibbetSound(3, p);
        return PROC_END_PARENT;
      }
    }
    // Reached only when both pixels were clear, so a wall or the map's side takes precedence over
    // running out of bricks.
    if (bricks >= 12) {
      p.addChild(new (std::nothrow) ShruggerProcCl(pib));
      return PROC_REMOVE;
    }
  } else {
    ++count;
  }
  // Counts 1 to 64 map to sprites 126 to 141.
  p.sprite = 126 + (count - 1) / 4;
  return 0;
}

// ---- shrugger -------------------------------------------------------------------

ShruggerProcCl::ShruggerProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 255;
  pib->selectPriority += 2;
  pib->sprite = 142;
}

ShruggerProcCl::~ShruggerProcCl() { pib->selectPriority -= 2; }

int ShruggerProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  // Eight sprites, 142 to 149, last four calls each; call 33 returns the pibbet to walking.
  if (++count <= 32) {
    pib->sprite = 142 + (count - 1) / 4;
    return 0;
  }
  pib->addChild(new (std::nothrow) WalkerProcCl(pib));
  return PROC_REMOVE;
}
