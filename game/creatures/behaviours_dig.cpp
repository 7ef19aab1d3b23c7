// The skills that remove terrain: screamer and bomber, digger, basher, miner,
// and the particles they throw.
#include <new>

#include "common/page.h"
#include "common/rng.h"
#include "game/creatures/behaviours.h"
#include "game/creatures/pibbetenv.h"
#include "game/creatures/pibbetsound.h"
#include "game/media/graphics.h"

using namespace creature;

namespace {

// A random number 0..n-1.
int rnd(int n) { return gameRandom() % n; }

// Carve flags of the basher and the miner: mirrored with one-way permission
// 0x20 facing left, 0x40 facing right; flipped with gravity up.
int tunnelFlags(const PibbetProcCl& p) { return (p.facingRight ? 0x44 : 0x25) | (p.gravityDown ? 0 : 2); }

}  // namespace

// ---- particle owners ---------------------------------------------------------------

template <int N>
ParticleOwnerProcCl<N>::ParticleOwnerProcCl(PibbetProcCl* pibbet, int activeFlag)
    : BehaviourProcCl(pibbet, activeFlag) {
  // Counts the live particle owners; the destructor takes this one off again.
  if (G.playing) ++G.playing->explosions;
}

template <int N>
ParticleOwnerProcCl<N>::~ParticleOwnerProcCl() {
  if (G.playing && G.playing->explosions > 0) --G.playing->explosions;
  // The level holds plain pointers to its listeners, so a slot that still names this object has to
  // be cleared before the object goes.
  if (LevelCl* level = G.level)
    for (int slot = 0; slot < REMOVAL_SLOTS; ++slot)
      if (level->removalListener(slot) == this) level->setRemovalListener(slot, nullptr);
}

template <int N>
int ParticleOwnerProcCl<N>::draw(int mode, BaseProcCl* parent) {
  if (mode != 3) return BehaviourProcCl::draw(mode, parent);
  if (active) drawParticles(particles.items.data(), particles.count);
  return 0;
}

template <int N>
void ParticleOwnerProcCl<N>::addParticle(int px, int py, uint16_t colour) {
  // Colour 0 counts as no pixel and throws nothing. Once the list is full, further particles are
  // dropped without notice.
  if (particles.full() || colour == 0) return;
  PixelAnimSt p;
  p.colour = colour;
  // Positions are kept in 1/32 pixel, so x 100 is stored as 3200. The derived class's launch then
  // fills in life and speed, which has to happen before the particle is added.
  p.x = px * 32;
  p.y = py * 32;
  launch(p, px, py);
  particles.add(p);
}

template <int N>
void ParticleOwnerProcCl<N>::carveWithSlot(int slot, int index, int flags) {
  LevelCl* level = G.level;
  if (!level) return;
  // The slot names this object only while carve runs, so a later carve through the same slot does
  // not reach it.
  level->setRemovalListener(slot, this);
  level->carve(level->standardSprites, index, {pib->x, pib->y}, flags);
  level->setRemovalListener(slot, nullptr);
}

// The member bodies are in this source file, so the sizes in use have to be instantiated here: 200
// for the bomber, 50 for the digger, basher and miner.
template class ParticleOwnerProcCl<200>;
template class ParticleOwnerProcCl<50>;

// ---- screamer -------------------------------------------------------------------

ScreamerProcCl::ScreamerProcCl(PibbetProcCl* pibbet, int activeFlag) : BehaviourProcCl(pibbet, activeFlag) {
  pib->skillMask = 0;
  pib->sprite = 36;
  pibbetSound(10, *pib);
}

int ScreamerProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  // Sixteen sprites, 36 to 51, last four ticks each; the run after that hands over to the bomber.
  if (++count <= 64) {
    pib->sprite = 36 + (count - 1) / 4;
    return 0;
  }
  pib->addChild(new (std::nothrow) BomberProcCl(pib));
  return PROC_REMOVE;
}

// ---- bomber ---------------------------------------------------------------------

BomberProcCl::BomberProcCl(PibbetProcCl* pibbet, int activeFlag) : ParticleOwnerProcCl<200>(pibbet, activeFlag) {
  PibbetProcCl& p = *pib;
  p.skillMask = 0;
  p.sprite = 52;
  pibbetSound(4, p);
  // Carving inside this constructor works because the object is already a BomberProcCl here, so
  // virtual calls reach its own launch. From the base constructor they would not.
  carveWithSlot(REMOVAL_EXPLOSION, 67, (p.facingRight ? 0 : 1) | (p.gravityDown ? 0 : 2));
  for (int i = 0; i < 30; ++i) {
    // Separate statements fix the order of the random draws; written as call arguments, their
    // order would be unspecified in C++. Red lies between 50 and 249, so the colour does not
    // become 0 and get dropped.
    const int r5 = rnd(5);
    const int r8 = rnd(8);
    const int r200 = rnd(200);
    const int red = 50 + r200;
    addParticle(p.x + r5 - 2, p.y - r8 * p.g(), G.gfx ? G.gfx->rgb(red, 0, 0) : rgb565(red, 0, 0));
  }
  if (LevelCl* level = G.level) {
    plotOnMap(*level,
              {{p.x - 5, p.y - 5}, {p.x - 5, p.y}, {p.x - 5, p.y + 5}, {p.x, p.y - 5}, {p.x, p.y}, {p.x, p.y + 5},
               {p.x + 5, p.y - 5}, {p.x + 5, p.y}, {p.x + 5, p.y + 5}},
              0);
  }
}

void BomberProcCl::launch(PixelAnimSt& p, int px, int) {
  p.life = 150 + rnd(32);
  // The speed leans to the side opposite the pixel's offset: a pixel 10 to the left of the pibbet
  // gets 30 plus -14 to 14, so 16 to 44. The vertical speed points against gravity.
  p.dx = 3 * (pib->x - px) + rnd(29) - 14;
  p.dy = pib->g() * -(20 + rnd(41));
}

int BomberProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  // Counting from 0, the first three runs show sprites 53 to 55 and the fifth hides the pibbet
  // with -1. The pibbet itself ends only when its last particle is gone, and not before the fourth
  // run.
  const int a = count++;
  if (a < 3) pib->sprite = 53 + a;
  if (count > 4) pib->sprite = -1;
  if (particles.count == 0 && count > 3) return PROC_END_PARENT;
  moveAll();
  return 0;
}

// ---- digger ---------------------------------------------------------------------

DiggerProcCl::DiggerProcCl(PibbetProcCl* pibbet, int activeFlag) : ParticleOwnerProcCl<50>(pibbet, activeFlag) {
  pib->skillMask = 127;
  pib->skillFlags |= 0x80;
  pib->selectPriority += 1;
  pib->sprite = 150;
}

DiggerProcCl::~DiggerProcCl() {
  // The successor is constructed inside run, before this destructor, and has already written its
  // own skillMask and sprite. So only this behaviour's flag bit and its one step of priority are
  // undone here.
  pib->skillFlags &= static_cast<uint8_t>(~0x80u);
  pib->selectPriority -= 1;
}

void DiggerProcCl::launch(PixelAnimSt& p, int px, int) {
  p.life = 56 + rnd(24);
  p.dx = 2 * (pib->x - px) + rnd(11) - 5;
  p.dy = pib->g() * -(23 + rnd(10));
}

int DiggerProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  if (++count > 64) count = 1;
  p.sprite = 150 + (count - 1) / 4;
  const uint8_t m = terrainRow(level, p.x, p.y + p.g(), 1, -3, 3);
  // Metal is tested before solid because metal pixels are solid too and would otherwise be dug.
  if (metal(m)) {
    p.addChild(new (std::nothrow) WalkerProcCl(pib));
    pibbetSound(5, p);
    return PROC_REMOVE;
  }
  if (!solid(m)) {
    p.addChild(new (std::nothrow) FallerProcCl(pib));
    return PROC_REMOVE;
  }
  // Two pixels are dug per 64 ticks. The pibbet moves down first, so the stencil is applied at its
  // new position.
  if (count == 1 || count == 33) {
    p.y += p.g();
    // 0x64 contains both one-way permissions, 0x20 and 0x40, so unlike the basher and the miner
    // the digger is not tied to its facing.
    carveWithSlot(REMOVAL_DIGGER, 60, 0x64 | (p.facingRight ? 0 : 1) | (p.gravityDown ? 0 : 2));
    plotOnMap(level, {{p.x, p.y}, {p.x - 5, p.y}}, 0);
  }
  p.touchObjects(m, TERRAIN_OBJECT);
  moveAll();
  return 0;
}

// ---- basher ---------------------------------------------------------------------

BasherProcCl::BasherProcCl(PibbetProcCl* pibbet, int activeFlag) : ParticleOwnerProcCl<50>(pibbet, activeFlag) {
  pib->skillMask = 223;
  pib->skillFlags |= 0x20;
  pib->selectPriority += 1;
  pib->sprite = 166;
}

BasherProcCl::~BasherProcCl() {
  pib->skillFlags &= static_cast<uint8_t>(~0x20u);
  pib->selectPriority -= 1;
}

void BasherProcCl::launch(PixelAnimSt& p, int px, int) {
  p.life = 40 + rnd(24);
  p.dx = 2 * (pib->x - px) + pib->dir() * (rnd(5) - 2);
  p.dy = pib->g() * -(10 + rnd(5));
}

int BasherProcCl::run(BaseProcCl*) {
  static constexpr int kReach[16] = {0, 0, 1, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0};
  if (!active || !G.level) return 0;
  LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  // The cycle holds two strokes of 64 ticks, each moving the pibbet five pixels. firstCycle is
  // cleared in the second stroke and stays cleared.
  if (++count > 128) count = 1;
  if (firstCycle && count > 64) firstCycle = 0;
  p.sprite = 166 + (count - 1) / 4;
  if (count == 61 || count == 125) p.x += 5 * p.dir();
  // The probed column keeps advancing although the body moves in jumps. Facing right at x 100,
  // counts 57 to 60 probe 104; at count 61 x becomes 105 with reach 0, so 105 is probed next.
  const int armX = p.x + p.dir() * kReach[((count - 1) / 4) % 16];
  int stencil = -1;
  switch (count) {
    case 9: case 73: stencil = 61; break;
    case 13: case 77: stencil = 62; break;
    case 17: case 81: stencil = 64; break;
    case 21: case 85: stencil = 63; break;
    default: break;
  }
  // The carving counts also satisfy count % 4 == 1, so the tests below see the terrain as this
  // carve has just left it.
  if (stencil >= 0) {
    carveWithSlot(REMOVAL_BASHER, stencil, tunnelFlags(p));
    plotOnMap(level, {{armX, p.y}, {armX, p.y - 5 * p.g()}}, 0);
  }
  if (count % 4 == 1) {
    p.touchObjects(level.terrainAt(armX, p.y), TERRAIN_OBJECT);
    const int s = stepTest(level, armX, p.y, p.dir(), p.g());
    if (s == STEP_EDGE) {
      p.addChild(new (std::nothrow) FallerProcCl(pib));
      return PROC_REMOVE;
    }
    // The floor may lead the basher one pixel down or up per test. A step reported as steep is
    // also climbed by one pixel and does not stop it.
    if (s == p.g())
      p.y += p.g();
    else if (s == -p.g() || s == STEP_STEEP)
      p.y -= p.g();
    const uint8_t f = terrainRow(level, armX, p.y - 4 * p.g(), p.dir(), 1, 5);
    if (solid(f)) {
      // Sound 0 doubles as the sign that the terrain can be bashed, so work goes on. Metal or a
      // wrong-way pixel ends the tunnel.
      const int sound = metal(f) ? 5 : oneWayAgainst(f, p.facingRight) ? 9 : 0;
      if (sound) {
        p.addChild(new (std::nothrow) WalkerProcCl(pib));
        pibbetSound(sound, p);
        return PROC_REMOVE;
      }
    } else if (!firstCycle && (count == 9 || count == 73)) {
      p.addChild(new (std::nothrow) WalkerProcCl(pib));
      return PROC_REMOVE;
    }
  }
  moveAll();
  return 0;
}

// ---- miner ----------------------------------------------------------------------

MinerProcCl::MinerProcCl(PibbetProcCl* pibbet, int activeFlag) : ParticleOwnerProcCl<50>(pibbet, activeFlag) {
  pib->skillMask = 191;
  pib->skillFlags |= 0x40;
  pib->selectPriority += 1;
  pib->sprite = 198;
}

MinerProcCl::~MinerProcCl() {
  pib->skillFlags &= static_cast<uint8_t>(~0x40u);
  pib->selectPriority -= 1;
}

void MinerProcCl::launch(PixelAnimSt& p, int, int) {
  p.life = 40 + rnd(24);
  // Debris flies backwards, away from the facing, at 24 to 39 whatever pixel it came from.
  p.dx = -pib->dir() * (24 + rnd(16));
  p.dy = pib->g() * -(20 + rnd(10));
}

int MinerProcCl::run(BaseProcCl*) {
  if (!active || !G.level) return 0;
  LevelCl& level = *G.level;
  PibbetProcCl& p = *pib;
  // The body moves once per 96 ticks, four pixels ahead and two down, which gives the tunnel its
  // slope.
  if (++count > 96) {
    p.x += 4 * p.dir();
    p.y += 2 * p.g();
    count = 1;
  }
  p.sprite = 198 + (count - 1) / 4;
  // Metal or wrong-way terrain: turn about and walk away.
  auto refuse = [&](uint8_t m) {
    // The sound has to be chosen before turnAbout, because the one-way test depends on the facing.
    // For terrain that can be mined nothing is changed and false is returned.
    const int sound = metal(m) ? 5 : oneWayAgainst(m, p.facingRight) ? 9 : 0;
    if (!sound) return false;
    p.turnAbout();
    p.addChild(new (std::nothrow) WalkerProcCl(pib));
    pibbetSound(sound, p);
    return true;
  };
  // The probes run ahead of the body along the slope: 0 ahead and 1 below, then 2 and 2, then 4
  // and 3. Facing right at x 100, a gap found at count 37 starts the fall from x 102.
  if (count == 1 || count == 37 || count == 73) {
    const int ahead = count == 1 ? 0 : count == 37 ? 2 : 4;
    const int below = count == 1 ? 1 : count == 37 ? 2 : 3;
    const uint8_t m = level.terrainAt(p.x + ahead * p.dir(), p.y + below * p.g());
    p.touchObjects(m, TERRAIN_OBJECT);
    if (!solid(m)) {
      p.x += ahead * p.dir();
      p.addChild(new (std::nothrow) FallerProcCl(pib));
      return PROC_REMOVE;
    }
    if (refuse(m)) return PROC_REMOVE;
  }
  if (count == 5 || count == 9) {
    carveWithSlot(REMOVAL_MINER, count == 5 ? 65 : 66, tunnelFlags(p));
    plotOnMap(level, {{p.x, p.y}, {p.x, p.y - 5 * p.g()}}, 0);
    // After the second stencil, a pixel nine ahead that is still metal or wrong-way ends the
    // mining before the body moves into it.
    if (count == 9 && refuse(level.terrainAt(p.x + 9 * p.dir(), p.y))) return PROC_REMOVE;
  }
  moveAll();
  return 0;
}
