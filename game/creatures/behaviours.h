// The behaviours of a pibbet: each is the pibbet's child process and works
// on the pibbet's fields. A change of behaviour adds the new one and answers
// PROC_REMOVE; PROC_END_PARENT ends the pibbet.
#pragma once

#include <cstdint>

#include "common/rect.h"
#include "game/creatures/particles.h"
#include "game/creatures/pibbet.h"
#include "game/data/level.h"

// What every behaviour shares: its pibbet, its tick counter and the status
// word shown on the panel (draw mode 1).
class BehaviourProcCl : public BaseProcCl {
 public:
  BehaviourProcCl(PibbetProcCl* pibbet, int activeFlag);
  int draw(int mode, BaseProcCl* parent) override;
  // The panel word; null for none.
  virtual const char* statusWord() const { return nullptr; }

  PibbetProcCl* pib;
  int count = 0;
};

// ---- walking, falling and endings ------------------------------------------

class FallerProcCl : public BehaviourProcCl {
 public:
  explicit FallerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_FALLER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Faller"; }
  // count is the fall distance in pixels.
  int fallDistance() const { return count; }
  void resetFallDistance() { count = 0; }
};

class WalkerProcCl : public BehaviourProcCl {
 public:
  explicit WalkerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_WALKER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override;

 private:
  // The pace of every fourth tick; run, which most ticks leave at once, stays
  // small.
  int pace();
};

// The four endings play an animation of `limit` ticks from `firstSprite`,
// then end the pibbet.
class EndingProcCl : public BehaviourProcCl {
 public:
  EndingProcCl(PibbetProcCl* pibbet, int activeFlag, int firstSprite, int limit);
  int run(BaseProcCl* parent) override;

 protected:
  virtual void step() {}

 private:
  int firstSprite_;
  int limit_;
};

class SplatterProcCl : public EndingProcCl {
 public:
  // withSound plays effect 8 at the pibbet.
  SplatterProcCl(PibbetProcCl* pibbet, int withSound, int activeFlag = 1);
  int type() const override { return PROC_SPLATTER; }
};

class DrownerProcCl : public EndingProcCl {
 public:
  explicit DrownerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_DROWNER; }

 protected:
  void step() override;  // drifts forward while nothing is ahead
};

class FlamerProcCl : public EndingProcCl {
 public:
  explicit FlamerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_FLAMER; }
};

class ExiterProcCl : public EndingProcCl {
 public:
  // Counts the pibbet as saved (while saved < released).
  explicit ExiterProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_EXITER; }
};

// ---- climbing and floating ---------------------------------------------------

class WhipperProcCl : public BehaviourProcCl {
 public:
  explicit WhipperProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_WHIPPER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Floater"; }
};

class FloaterProcCl : public BehaviourProcCl {
 public:
  explicit FloaterProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_FLOATER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Floater"; }

  int sway = 1;
};

class ClimberProcCl : public BehaviourProcCl {
 public:
  explicit ClimberProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_CLIMBER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Climber"; }
};

class HopperProcCl : public BehaviourProcCl {
 public:
  explicit HopperProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_HOPPER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Climber"; }
};

// ---- blocker, builder and shrugger -----------------------------------------------

class BlockerProcCl : public BehaviourProcCl {
 public:
  // Writes the turn field at once.
  explicit BlockerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  // Clears the field and lets the other blockers write theirs again.
  ~BlockerProcCl() override;
  int type() const override { return PROC_BLOCKER; }
  int run(BaseProcCl* parent) override;
  // Mode 2 writes the turn field into the terrain map.
  int draw(int mode, BaseProcCl* parent) override;
  const char* statusWord() const override { return "Blocker"; }

 private:
  // Every blocker alive, so one that ends rewrites the fields of the others
  // without visiting every pibbet.
  static inline BlockerProcCl* first_ = nullptr;
  BlockerProcCl* prev_ = nullptr;
  BlockerProcCl* next_ = nullptr;
};

class BuilderProcCl : public BehaviourProcCl {
 public:
  explicit BuilderProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  ~BuilderProcCl() override;
  int type() const override { return PROC_BUILDER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Builder"; }

  int bricks = 0;
};

class ShruggerProcCl : public BehaviourProcCl {
 public:
  explicit ShruggerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  ~ShruggerProcCl() override;
  int type() const override { return PROC_SHRUGGER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Builder"; }
};

// ---- bomber and screamer --------------------------------------------------------

class ScreamerProcCl : public BehaviourProcCl {
 public:
  explicit ScreamerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_SCREAMER; }
  int run(BaseProcCl* parent) override;
};

// A behaviour that collects the pixels its own carve removes as particles.
template <int N>
class ParticleOwnerProcCl : public BehaviourProcCl, public TerrainRemovalListener {
 public:
  ParticleOwnerProcCl(PibbetProcCl* pibbet, int activeFlag);
  ~ParticleOwnerProcCl() override;
  // Mode 3 paints the particles into the locked view page.
  int draw(int mode, BaseProcCl* parent) override;
  void pixelRemoved(int x, int y, Point position, uint16_t colour) override { addParticle(x, y, colour); }
  // One particle from level pixel (px, py) by the owner's rule; nothing when
  // full or for colour 0.
  void addParticle(int px, int py, uint16_t colour);

  ParticleSetSt<N> particles;

 protected:
  // The velocity and life of a new particle from (px, py).
  virtual void launch(PixelAnimSt& p, int px, int py) = 0;
  // Carves stencil `index` of the standard sprites at the pibbet with this
  // owner in listener slot `slot`.
  void carveWithSlot(int slot, int index, int flags);
  void moveAll() { moveParticles(particles.items.data(), particles.count, pib->g()); }
};

class BomberProcCl : public ParticleOwnerProcCl<200> {
 public:
  // Carves the crater, throws the removed terrain and thirty sparks.
  explicit BomberProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  int type() const override { return PROC_BOMBER; }
  int run(BaseProcCl* parent) override;

 protected:
  void launch(PixelAnimSt& p, int px, int py) override;
};

// ---- digger, basher and miner -----------------------------------------------------

class DiggerProcCl : public ParticleOwnerProcCl<50> {
 public:
  explicit DiggerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  ~DiggerProcCl() override;
  int type() const override { return PROC_DIGGER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Digger"; }

 protected:
  void launch(PixelAnimSt& p, int px, int py) override;
};

class BasherProcCl : public ParticleOwnerProcCl<50> {
 public:
  explicit BasherProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  ~BasherProcCl() override;
  int type() const override { return PROC_BASHER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Basher"; }

  int firstCycle = 1;

 protected:
  void launch(PixelAnimSt& p, int px, int py) override;
};

class MinerProcCl : public ParticleOwnerProcCl<50> {
 public:
  explicit MinerProcCl(PibbetProcCl* pibbet, int activeFlag = 1);
  ~MinerProcCl() override;
  int type() const override { return PROC_MINER; }
  int run(BaseProcCl* parent) override;
  const char* statusWord() const override { return "Miner"; }

 protected:
  void launch(PixelAnimSt& p, int px, int py) override;
};
