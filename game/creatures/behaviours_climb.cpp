// Climbing a wall, hoisting over its top, opening the umbrella and floating.
#include <new>

#include "game/creatures/behaviours.h"
#include "game/creatures/pibbetenv.h"
#include "game/creatures/pibbetsound.h"

using namespace creature;

namespace {

// A pibbet that left the level above or below is lost.
bool outOfLevel(const PibbetProcCl& p, const LevelCl& level) { return p.y > level.height() + 10 || p.y < -10; }

}  // namespace

// ---- climber --------------------------------------------------------------------

ClimberProcCl::ClimberProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  // These fields belong to the pibbet, so building a successor overwrites what the previous
  // behaviour left in them.
  pib->skillMask = 6;
  pib->sprite = 12;
}

int ClimberProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  const LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  // The count cycles through 1 to 32 and each sprite from 12 to 19 lasts four ticks. Only counts
  // 17, 21, 25 and 29 go on to climb, so one cycle gains at most four pixels.
  if (++count > 32) count = 1;
  p.sprite = 12 + (count - 1) / 4;
  if (count != 17 && count != 21 && count != 25 && count != 29) return 0;
  const int dir = p.dir(), g = p.g();
  const uint8_t wall = level.terrainAt(p.x + dir, p.y - g);
  const uint8_t above = level.terrainAt(p.x, p.y - g);
  if (!solid(above) && solid(wall)) {
    // With gravity down at y 100, the wall is tested in row 99 and its top in row 93. If row 93 is
    // free, the pibbet is put there at once, one pixel into the wall's column, and the hopper only
    // animates the hoist.
    if (!solid(level.terrainAt(p.x + dir, p.y - 7 * g))) {
      p.x += dir;
      p.y -= 7 * g;
      p.addChild(new (std::nothrow) HopperProcCl(pib));
      return PROC_REMOVE;
    }
    // The limits keep the seven-pixel reach inside the level: at height 160, climbing goes on only
    // for y from 8 to 151.
    if (!solid(level.terrainAt(p.x, p.y - 7 * g)) && p.y - 7 >= 1 && p.y + 7 <= level.height() - 2) {
      p.y -= g;
      p.touchObjects(level.terrainAt(p.x, p.y), TERRAIN_OBJECT);
      return 0;
    }
  }
  // Reached when the pixel overhead is solid, the wall beside the pibbet has ended or there is no
  // headroom.
  p.turnAbout();
  p.addChild(new (std::nothrow) FallerProcCl(pib));
  return PROC_REMOVE;
}

// ---- hopper ----------------------------------------------------------------------

HopperProcCl::HopperProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 254;
  pib->sprite = 20;
}

int HopperProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  if (++count <= 32) {
    pib->sprite = 20 + (count - 1) / 4;
    return 0;
  }
  pib->addChild(new (std::nothrow) WalkerProcCl(pib));
  return PROC_REMOVE;
}

// ---- whipper --------------------------------------------------------------------

WhipperProcCl::WhipperProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 5;
  pib->sprite = 28;
  // Starting at -1 makes the first run see count 0.
  count = -1;
}

int WhipperProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  const LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  const int g = p.g();
  ++count;
  int toY = p.y;
  int result = 0;
  // Counts 0 to 15 fall one pixel per tick, count 19 jerks back up by one, and counts 20, 24, 28
  // and 32 sink by one. Count 36 sinks once more and hands over to the floater, 20 pixels below
  // the start in all.
  if (count <= 15) {
    p.sprite = 28 + count / 4;
    toY = p.y + g;
  } else if (count <= 19) {
    p.sprite = 33;
    if (count == 19) toY = p.y - g;
  } else if (count <= 35) {
    p.sprite = 33;
    if (count % 4 == 0) toY = p.y + g;
  } else {
    p.addChild(new (std::nothrow) FloaterProcCl(pib));
    toY = p.y + g;
    result = PROC_REMOVE;
  }
  const uint8_t m = level.terrainAt(p.x, toY);
  p.touchObjects(m, TERRAIN_OBJECT);
  // At count 36 a floater has already been added, so testing result keeps a walker from being
  // added as a second successor.
  if (solid(m) && result == 0) {
    p.addChild(new (std::nothrow) WalkerProcCl(pib));
    result = PROC_REMOVE;
  } else {
    p.y = toY;
  }
  if (outOfLevel(p, level)) {
    pibbetSound(3, p);
    return PROC_END_PARENT;
  }
  return result;
}

// ---- floater --------------------------------------------------------------------

FloaterProcCl::FloaterProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 5;
  pib->sprite = 33;
}

int FloaterProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  const LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  ++count;
  // Even counts do nothing, so the descent is one pixel every two ticks.
  if (count % 2 == 0) return 0;
  if (count % 4 == 1) {
    // The sway pauses at both ends. From sprite 33 with sway 1, the sprites run 34, 35, 35, 34,
    // 33, 32, 32, 33, because sway passes through 0 before it changes sign.
    p.sprite += sway;
    if (p.sprite == 35) --sway;
    if (p.sprite == 32) ++sway;
  }
  const uint8_t m = level.terrainAt(p.x, p.y + p.g());
  p.touchObjects(m, TERRAIN_OBJECT);
  int result = 0;
  if (solid(m)) {
    p.addChild(new (std::nothrow) WalkerProcCl(pib));
    result = PROC_REMOVE;
  } else {
    p.y += p.g();  // a gravity object just touched may have turned it
  }
  if (outOfLevel(p, level)) {
    pibbetSound(3, p);
    return PROC_END_PARENT;
  }
  return result;
}
