// When each behaviour looks at the object list and the turn fields: which
// terrain byte it passes (before or after its move), where the pibbet stands
// at that moment, and which bits it honours. An object covering the whole
// level acts only where one chosen pixel carries the object bit, so the acts
// show exactly which byte was read and when.
#include <functional>

#include "sim_fixture.h"

namespace sim {
namespace {

struct Act {
  int run, x, y;
  bool operator==(const Act&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Act& a) {
  return os << "{run " << a.run << " at " << a.x << "," << a.y << "}";
}

// Contains every pixel; records where the pibbet is each time it acts.
class RecordingObjCl : public CountingObjCl {
 public:
  RecordingObjCl(const CounterCl& counter, int start) : CountingObjCl({-1000, -1000, 1000, 1000}, true), counter_(counter), start_(start) {}
  bool act(PibbetProcCl* p) override {
    acts_.push_back({counter_.tick + 1 - start_, p->x, p->y});
    return CountingObjCl::act(p);
  }
  std::vector<Act> acts_;

 private:
  const CounterCl& counter_;
  int start_;
};

struct ContactCase {
  const char* name;
  // Prepares the level and the pibbet; the runs count from its return.
  std::function<PibbetProcCl*(SimFixture&)> setup;
  int px, py;          // the one pixel that carries the object bit
  int runs;
  std::vector<Act> acts;
};

class AuditContact : public SimFixture, public ::testing::WithParamInterface<ContactCase> {};

PibbetProcCl* given(SimFixture& f, int skill) {
  PibbetProcCl* p = f.walker(100, 149);  // now a walker at (101, 149)
  EXPECT_TRUE(p->canAssign(skill)) << skill;
  p->assignSkill(skill);
  return p;
}

TEST_P(AuditContact, ReadsItsByteAtTheRightMoment) {
  const ContactCase& c = GetParam();
  build(320, 200);
  fill(0, 150, 319, 199);
  PibbetProcCl* p = c.setup(*this);
  ASSERT_NE(p, nullptr);
  auto* o = new RecordingObjCl(counter, counter.tick);
  level.addObject(o);
  level.setTerrainBits(c.px, c.py, TERRAIN_OBJECT);
  step(c.runs);
  EXPECT_EQ(o->acts_, c.acts);
}

INSTANTIATE_TEST_SUITE_P(
    Behaviours, AuditContact,
    ::testing::Values(
        // The walker reads the pixel it has just stepped onto.
        ContactCase{"Walker", [](SimFixture& f) { return f.walker(100, 149); }, 105, 149, 20, {{16, 105, 149}}},
        // The faller reads the pixel below it before it moves down into it.
        ContactCase{"FallerInTheAir", [](SimFixture& f) { return f.add(100, 40); }, 100, 60, 30, {{20, 100, 60}}},
        // ...so the ground it lands on is never read when it lands from a fall.
        ContactCase{"FallerLanding", [](SimFixture& f) { return f.add(100, 140); }, 100, 150, 30, {}},
        // Standing on it at once, the faller reads the ground, lands and
        // touches before the walker it added takes its first step.
        ContactCase{"FallerOnTheGround",
                    [](SimFixture& f) {
                      f.alignToWalkerTick();
                      return f.add(100, 149);
                    },
                    100, 150, 4, {{1, 100, 149}}},
        // The whipper reads the pixel it moves to, before it moves.
        ContactCase{"Whipper",
                    [](SimFixture& f) {
                      PibbetProcCl* p = f.add(100, 20);
                      p->assignSkill(SKILL_FLOATER);
                      return p;
                    },
                    100, 37, 20, {{16, 100, 36}}},
        // The floater reads the pixel below, then sinks into it.
        ContactCase{"Floater",
                    [](SimFixture& f) {
                      PibbetProcCl* p = f.add(100, 20);
                      p->assignSkill(SKILL_FLOATER);
                      return p;
                    },
                    100, 100, 160, {{139, 100, 99}}},
        // The climber reads the pixel it has just climbed into.
        ContactCase{"Climber",
                    [](SimFixture& f) {
                      f.fill(60, 100, 62, 149);
                      PibbetProcCl* p = f.walker(58, 149);
                      p->assignSkill(SKILL_CLIMBER);
                      return p;
                    },
                    59, 146, 40, {{28, 59, 146}}},
        // The builder reads the pixel ahead of each of its two paces.
        ContactCase{"Builder", [](SimFixture& f) { return given(f, SKILL_BUILDER); }, 104, 148, 70, {{65, 103, 148}}},
        // The digger reads the seven pixels below before it sinks one pixel.
        ContactCase{"Digger", [](SimFixture& f) { return given(f, SKILL_DIGGER); }, 104, 150, 40, {{1, 101, 150}}},
        // The basher reads its arm's pixel on check ticks (count 13: two ahead).
        ContactCase{"Basher", [](SimFixture& f) { return given(f, SKILL_BASHER); }, 103, 149, 40, {{13, 101, 149}}},
        // The miner reads the ground two ahead and two down at count 37.
        ContactCase{"Miner", [](SimFixture& f) { return given(f, SKILL_MINER); }, 103, 151, 80, {{37, 101, 149}}},
        // A blocker never looks, not even at its own pixel.
        ContactCase{"Blocker", [](SimFixture& f) { return given(f, SKILL_BLOCKER); }, 101, 149, 100, {}},
        ContactCase{"BlockerGround", [](SimFixture& f) { return given(f, SKILL_BLOCKER); }, 101, 150, 100, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only walkers and builders honour the turn fields.
TEST_F(AuditContact, FallersAndDiggersIgnoreTurnFieldsBuildersHonourThem) {
  build(320, 200);
  fill(0, 150, 319, 199);
  level.setTerrainBits(100, 150, TERRAIN_TURN_LEFT);
  alignToWalkerTick();
  PibbetProcCl* lander = add(100, 149);
  step();  // lands on the marked ground, then walks on
  EXPECT_EQ(lander->facingRight, 1);
  EXPECT_EQ(lander->x, 101);
  playing->pibbets.killRange(1, 1);

  build(320, 200);
  fill(0, 150, 319, 199);
  PibbetProcCl* digger = given(*this, SKILL_DIGGER);
  for (int x = 98; x <= 104; ++x)
    for (int y = 150; y <= 160; ++y) level.setTerrainBits(x, y, TERRAIN_TURN_LEFT | TERRAIN_TURN_RIGHT);
  step(100);
  EXPECT_EQ(type(digger), PROC_DIGGER);
  EXPECT_EQ(digger->facingRight, 1);
  playing->pibbets.killRange(1, 1);

  build(320, 200);
  fill(0, 150, 319, 199);
  PibbetProcCl* builder = given(*this, SKILL_BUILDER);
  level.setTerrainBits(103, 148, TERRAIN_TURN_LEFT);
  step(65);  // the first stair step: the field ahead of its first pace turns it,
             // and its second pace goes the new way
  EXPECT_EQ(type(builder), PROC_BUILDER);
  EXPECT_EQ(builder->facingRight, 0);
  EXPECT_EQ(builder->x, 101);
  EXPECT_EQ(builder->y, 148);
}

}  // namespace
}  // namespace sim
