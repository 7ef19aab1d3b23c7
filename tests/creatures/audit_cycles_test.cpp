// Animation cycles tick by tick (first sprite + (count - 1) / 4 over the
// cycle's length), and the pace at which a builder leaves the level sideways.
#include <functional>

#include "sim_fixture.h"

namespace sim {
namespace {

struct CycleCase {
  const char* name;
  int skill;  // given to a walker at (101, 149); -1 climbs the wall at 102
  int first, length;
};

class AuditCycle : public SimFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(AuditCycle, EveryTickShowsItsFrame) {
  const CycleCase& c = GetParam();
  build(320, 200);
  fill(0, 150, 319, 199);
  if (c.skill < 0) fill(102, 0, 104, 149);
  PibbetProcCl* p = walker(100, 149);
  ASSERT_EQ(p->x, 101);
  if (c.skill >= 0) {
    p->assignSkill(c.skill);
  } else {
    p->assignSkill(SKILL_CLIMBER);
    stepUntil([&] { return type(p) == PROC_CLIMBER; }, 8);
    ASSERT_EQ(p->sprite, c.first);
  }
  const int behaviour = type(p);
  // The climber has run its count 1 already.
  const int offset = c.skill < 0 ? 1 : 0;
  for (int run = 1; run <= 2 * c.length + 1; ++run) {
    step();
    ASSERT_EQ(type(p), behaviour) << run;
    EXPECT_EQ(p->sprite, c.first + (run + offset - 1) % c.length / 4) << run;
  }
}

INSTANTIATE_TEST_SUITE_P(Behaviours, AuditCycle,
                         ::testing::Values(CycleCase{"Climber", -1, 12, 32}, CycleCase{"Blocker", SKILL_BLOCKER, 72, 64},
                                           CycleCase{"Builder", SKILL_BUILDER, 126, 64},
                                           CycleCase{"Digger", SKILL_DIGGER, 150, 64},
                                           CycleCase{"Miner", SKILL_MINER, 198, 96}),
                         [](const auto& info) { return std::string(info.param.name); });

// A walker created between beats already shows the frame of the tick.
TEST_F(AuditCycle, WalkerStartsOnTheFrameOfTheTick) {
  build(320, 200);
  fill(0, 150, 319, 199);
  PibbetProcCl* p = add(100, 135);
  step(14);  // lands in tick 13, not a walker beat
  ASSERT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(p->x, 100);
  EXPECT_EQ(p->sprite, 13 / 4 % 8);
}

// A builder is lost after the pace that brings the column beyond it outside
// the level, not one pace later.
TEST_F(AuditCycle, BuilderIsLostAtThePaceBeforeTheSide) {
  struct Case {
    int x, facingRight, lostAt;
  };
  for (Case c : {Case{310, 1, 319}, Case{9, 0, 0}}) {
    playing->pibbets.killRange(1, 1);
    build(320, 200);
    fill(0, 150, 319, 199);
    const int dir = c.facingRight ? 1 : -1;
    PibbetProcCl* p = walker(c.x - dir, 149, c.facingRight);
    ASSERT_EQ(p->x, c.x);
    p->assignSkill(SKILL_BUILDER);
    int lostX = -100;
    setSoundWatcher([&](int effect, const PibbetProcCl* who) {
      if (effect == 3 && who) lostX = who->x;
    });
    stepUntil([&] { return !inPlay(p); }, 2000);
    setSoundWatcher(nullptr);
    EXPECT_EQ(lostX, c.lostAt) << c.x;
  }
}

}  // namespace
}  // namespace sim
