// Walking, falling and the four endings; the behaviour base.
#include "game/creatures/behaviours.h"

#include <new>

#include "game/creatures/pibbetenv.h"
#include "game/creatures/pibbetsound.h"

using namespace creature;

BehaviourProcCl::BehaviourProcCl(PibbetProcCl* pibbet, int activeFlag) : BaseProcCl(activeFlag), pib(pibbet) {}

int BehaviourProcCl::draw(int mode, BaseProcCl*) {
  if (!active || mode != 1) return 0;
  const char* word = statusWord();
  if (!word) return 0;
  setStatus(word);
  return PROC_STOP;
}

// ---- faller ---------------------------------------------------------------------

FallerProcCl::FallerProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 7;
  pib->sprite = 8;
}

int FallerProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  const LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  const int g = p.g();
  // Sprites 8 to 11 loop, one step every fourth tick.
  if (tick() % 4 == 0) p.sprite = p.sprite >= 11 ? 8 : p.sprite + 1;
  // Read before the move: if the pixel is free, the pibbet drops into it, so touchObjects below
  // tests the terrain just entered.
  const uint8_t m = level.terrainAt(p.x, p.y + g);
  int result = 0;
  bool land = solid(m);
  if (!land) {
    ++count;
    p.y += g;
    // The 16th free pixel with flag 2 hands over to WhipperProcCl; the landing test is skipped so
    // that no second behaviour is added in the same tick.
    if (count > 15 && (p.skillFlags & 2)) {
      p.addChild(new (std::nothrow) WhipperProcCl(pib));
      result = PROC_REMOVE;
    } else {
      // Looking one pixel further ends the fall in the same tick that reaches the ground.
      land = solid(level.terrainAt(p.x, p.y + g));
    }
  }
  if (land) {
    // A fall of 75 pixels still ends in walking; 76 splatters.
    if (count > 75)
      p.addChild(new (std::nothrow) SplatterProcCl(pib, 1));
    else
      p.addChild(new (std::nothrow) WalkerProcCl(pib));
    result = PROC_REMOVE;
  }
  if (p.y > level.height() + 10 || p.y < -10) {
    pibbetSound(3, p);
    return PROC_END_PARENT;
  }
  p.touchObjects(m, TERRAIN_OBJECT);
  return result;
}

// ---- walker ---------------------------------------------------------------------

WalkerProcCl::WalkerProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 255;
  // The frame follows tick(), not count, so walkers stay in phase: tick 20 gives sprite 5.
  pib->sprite = (tick() / 4) % 8;
}

const char* WalkerProcCl::statusWord() const {
  const int held = pib->skillFlags & 3;
  if (held == 3) return "Athlete";
  if (held == 1) return "Climber";
  if (held == 2) return "Floater";
  return "Walker";
}

int WalkerProcCl::run(BaseProcCl*) {
  if (!active || tick() % 4 != 0 || !G.level) return 0;
  return pace();
}

[[gnu::noinline]] int WalkerProcCl::pace() {
  const LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  p.sprite = (tick() / 4) % 8;
  const int dir = p.dir(), g = p.g();
  const int r = stepTest(level, p.x, p.y, dir, g);
  int result = 0;
  if (r == STEP_WALL) {
    if (p.skillFlags & 1) {
      p.addChild(new (std::nothrow) ClimberProcCl(pib));
      result = PROC_REMOVE;
    } else {
      p.turnAbout();
    }
  } else if (r == STEP_EDGE) {
    // Stepping off moves one pixel out and one down; the new faller counts from 0, so this pixel
    // is not part of its fall distance.
    p.x += dir;
    p.y += g;
    p.addChild(new (std::nothrow) FallerProcCl(pib));
    result = PROC_REMOVE;
  } else if (r == STEP_STEEP) {
    // A steep rise gains one pixel of height without moving forward, so getting up it can take
    // several paces.
    p.y -= g;
  } else {
    p.x += dir;
    p.y += r;
  }
  if (p.x < 0 || p.x >= level.width()) {
    pibbetSound(3, p);
    return PROC_END_PARENT;
  }
  // Near the top or bottom the pibbet turns back and touches no objects; result still carries a
  // removal decided above.
  if (p.y < 1 || p.y >= level.height() - 1) {
    p.turnAbout();
    return result;
  }
  // Unlike the faller, the walker also passes the turn bits, the ones a blocker writes into the
  // terrain.
  p.touchObjects(level.terrainAt(p.x, p.y), TERRAIN_OBJECT | TERRAIN_TURN_RIGHT | TERRAIN_TURN_LEFT);
  return result;
}

// ---- endings --------------------------------------------------------------------

EndingProcCl::EndingProcCl(PibbetProcCl* pibbet, int activeFlag, int firstSprite, int limit)
    : BehaviourProcCl(pibbet, activeFlag), firstSprite_(firstSprite), limit_(limit) {
  pib->skillMask = 0;
  pib->sprite = firstSprite;
}

int EndingProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  const int a = count;
  count = a + 1;
  // With a limit of 64, a runs from 0 to 63 and shows 16 sprites for four ticks each, 56 to 71 for
  // the splatter; call 65 ends the pibbet.
  if (count > limit_) return PROC_END_PARENT;
  pib->sprite = firstSprite_ + a / 4;
  step();
  return 0;
}

SplatterProcCl::SplatterProcCl(PibbetProcCl* pibbet, int withSound, int activeFlag)
    : EndingProcCl(pibbet, activeFlag, 56, 64) {
  if (withSound) pibbetSound(8, *pib);
}

DrownerProcCl::DrownerProcCl(PibbetProcCl* pibbet, int activeFlag) : EndingProcCl(pibbet, activeFlag, 88, 64) {}

void DrownerProcCl::step() {
  // The base has already raised count, so this passes at 4, 8 and so on up to 64, at most 16
  // drifts.
  if (count % 4 != 0 || !G.level) return;
  if (!solid(G.level->terrainAt(pib->x + pib->dir(), pib->y))) pib->x += pib->dir();
}

FlamerProcCl::FlamerProcCl(PibbetProcCl* pibbet, int activeFlag) : EndingProcCl(pibbet, activeFlag, 104, 56) {}

ExiterProcCl::ExiterProcCl(PibbetProcCl* pibbet, int activeFlag) : EndingProcCl(pibbet, activeFlag, 118, 32) {
  // The pibbet counts as soon as this behaviour starts, not when its animation ends.
  if (PlayingCl* play = G.playing; play && play->saved < play->released) {
    ++play->saved;
    markPanel(DIRTY_SAVED);
  }
}
