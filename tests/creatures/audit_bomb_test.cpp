// The end of the bomb countdown in every behaviour: in the air (faller,
// whipper, floater) the pibbet explodes at once, elsewhere it panics first,
// and while dying or leaving nothing happens; the countdown ends either way.
#include <functional>

#include "sim_fixture.h"

namespace sim {
namespace {

struct BombCase {
  const char* name;
  bool inAir;
  std::function<BaseProcCl*(PibbetProcCl*)> make;
  int after;  // behaviour type in the tick the countdown ends
};

class AuditBomb : public SimFixture, public ::testing::WithParamInterface<BombCase> {};

TEST_P(AuditBomb, CountdownEndsByTheBehaviour) {
  const BombCase& c = GetParam();
  build(320, 200);
  fill(0, 150, 319, 199);
  PibbetProcCl* p = add(100, c.inAir ? 60 : 149);
  p->killRange(PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
  p->addChild(c.make(p));
  const int before = type(p);
  p->skillFlags |= 4;
  p->bombTimer = kBombTicks - 1;
  step();
  EXPECT_EQ(p->bombTimer, kBombTicks);
  EXPECT_EQ(type(p), before);
  step();
  EXPECT_EQ(p->bombTimer, -1);
  EXPECT_EQ(type(p), c.after);
  if (c.after == PROC_SCREAMER || c.after == PROC_BOMBER) {
    // The old behaviour is gone with its flags and priority.
    EXPECT_EQ(p->skillFlags & 0xF8, 0);
    EXPECT_EQ(p->selectPriority, 0);
    EXPECT_EQ(p->childCount(), 1);
    EXPECT_EQ(playing->explosions, c.after == PROC_BOMBER ? 1 : 0);
  }
}

template <typename T>
std::function<BaseProcCl*(PibbetProcCl*)> make() {
  return [](PibbetProcCl* p) -> BaseProcCl* { return new T(p); };
}

INSTANTIATE_TEST_SUITE_P(
    Behaviours, AuditBomb,
    ::testing::Values(BombCase{"Faller", true, make<FallerProcCl>(), PROC_BOMBER},
                      BombCase{"Whipper", true, make<WhipperProcCl>(), PROC_BOMBER},
                      BombCase{"Floater", true, make<FloaterProcCl>(), PROC_BOMBER},
                      BombCase{"Walker", false, make<WalkerProcCl>(), PROC_SCREAMER},
                      BombCase{"Climber", false, make<ClimberProcCl>(), PROC_SCREAMER},
                      BombCase{"Hopper", false, make<HopperProcCl>(), PROC_SCREAMER},
                      BombCase{"Blocker", false, make<BlockerProcCl>(), PROC_SCREAMER},
                      BombCase{"Builder", false, make<BuilderProcCl>(), PROC_SCREAMER},
                      BombCase{"Shrugger", false, make<ShruggerProcCl>(), PROC_SCREAMER},
                      BombCase{"Digger", false, make<DiggerProcCl>(), PROC_SCREAMER},
                      BombCase{"Basher", false, make<BasherProcCl>(), PROC_SCREAMER},
                      BombCase{"Miner", false, make<MinerProcCl>(), PROC_SCREAMER},
                      BombCase{"Drowner", false, make<DrownerProcCl>(), PROC_DROWNER},
                      BombCase{"Flamer", false, make<FlamerProcCl>(), PROC_FLAMER},
                      BombCase{"Exiter", false, make<ExiterProcCl>(), PROC_EXITER},
                      BombCase{"Screamer", false, make<ScreamerProcCl>(), PROC_SCREAMER}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim
