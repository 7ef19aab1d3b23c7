// Giving skills: canAssign's rules, what assignSkill changes and records,
// select priorities, and determinism of whole runs.
#include <functional>
#include <set>

#include "sim_fixture.h"

namespace sim {
namespace {

// The floor's top row is 150, so a pibbet standing on it has y 149. The coordinates in the tests
// below depend on this: row 150 is the pixel under the feet, and row 145 is four rows above them.
class SkillsTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
};

// A walker at (100, 149) facing right, prepared by `setup`, asked for `skill`.
struct AssignCase {
  // Becomes the suffix of the generated test's name, so it must be unique within the table and
  // hold only letters, digits or underscores.
  const char* name;
  int skill;
  // Runs after the walker is placed and before canAssign is asked, so it may change both the
  // pibbet and the level around it.
  std::function<void(SkillsTest&, PibbetProcCl&)> setup;
  bool ok;
};

void none(SkillsTest&, PibbetProcCl&) {}

// Each table row runs as its own test with a new fixture, so terrain or direction filters changed
// by one row can't reach the next.
class CanAssign : public SkillsTest, public ::testing::WithParamInterface<AssignCase> {};

TEST_P(CanAssign, FollowsTheRules) {
  const AssignCase& c = GetParam();
  PibbetProcCl* p = walker(99, 149);
  // The table's terrain columns are counted from x 100. Another start would shift cases such as
  // the digger's reach without an obvious cause, so the test stops here if the walker is
  // elsewhere.
  ASSERT_EQ(p->x, 100);
  c.setup(*this, *p);
  EXPECT_EQ(p->canAssign(c.skill), c.ok);
}

// Several limits are tested from both sides. In a level 200 rows high a builder is accepted at y 2
// and 197 but refused at 1 and 198. A digger at x 100 looks at columns 97 to 103 of row 150: metal
// at 97 refuses it and at 96 doesn't, while solid ground left only at 103 is enough. A skillMask
// of 7 holds the bits 1, 2 and 4, the flags of climber, floater and bomber, so blocker (8) is
// refused.
const AssignCase kAssignCases[] = {
    {"WalkerTakesClimber", SKILL_CLIMBER, none, true},
    {"NukeNever", SKILL_NUKE, none, false},
    {"NoSkillEight", 8, none, false},
    {"NoNegativeSkill", -1, none, false},
    {"InactiveNever", SKILL_CLIMBER, [](SkillsTest&, PibbetProcCl& p) { p.setActive(0); }, false},
    {"ClimberHeldAlready", SKILL_CLIMBER, [](SkillsTest&, PibbetProcCl& p) { p.assignSkill(SKILL_CLIMBER); }, false},
    {"FloaterBesideClimber", SKILL_FLOATER, [](SkillsTest&, PibbetProcCl& p) { p.assignSkill(SKILL_CLIMBER); },
     true},
    {"BomberCountingAlready", SKILL_BOMBER, [](SkillsTest&, PibbetProcCl& p) { p.assignSkill(SKILL_BOMBER); },
     false},
    {"FallerTakesFloater", SKILL_FLOATER, [](SkillsTest&, PibbetProcCl& p) { p.skillMask = 7; }, true},
    {"FallerRefusesBlocker", SKILL_BLOCKER, [](SkillsTest&, PibbetProcCl& p) { p.skillMask = 7; }, false},
    {"RightOnlyFacingLeft", SKILL_CLIMBER,
     [](SkillsTest& t, PibbetProcCl& p) {
       // The direction filter sits on playing, not on the pibbet. canAssign has to weigh it
       // against facingRight, so each filter gets one row per facing.
       t.playing->rightOnly = 1;
       p.facingRight = 0;
     },
     false},
    {"RightOnlyFacingRight", SKILL_CLIMBER, [](SkillsTest& t, PibbetProcCl&) { t.playing->rightOnly = 1; }, true},
    {"LeftOnlyFacingRight", SKILL_CLIMBER, [](SkillsTest& t, PibbetProcCl&) { t.playing->leftOnly = 1; }, false},
    {"LeftOnlyFacingLeft", SKILL_CLIMBER,
     [](SkillsTest& t, PibbetProcCl& p) {
       t.playing->leftOnly = 1;
       p.facingRight = 0;
     },
     true},
    {"BlockerOnGround", SKILL_BLOCKER, none, true},
    {"BlockerOverAHole", SKILL_BLOCKER,
     [](SkillsTest& t, PibbetProcCl&) { t.level.clearTerrainBits(100, 150, TERRAIN_SOLID); }, false},
    {"BlockerUpsideDownUnderCeiling", SKILL_BLOCKER,
     [](SkillsTest& t, PibbetProcCl& p) {
       // With gravity reversed the supporting pixel is at y - 1, so a pibbet at y 30 needs row 29
       // to be solid.
       p.gravityDown = 0;
       p.y = 30;
       t.fill(100, 29, 100, 29);
     },
     true},
    {"BuilderAtRowOne", SKILL_BUILDER, [](SkillsTest&, PibbetProcCl& p) { p.y = 1; }, false},
    {"BuilderAtRowTwo", SKILL_BUILDER, [](SkillsTest&, PibbetProcCl& p) { p.y = 2; }, true},
    {"BuilderThreeAboveTheBottom", SKILL_BUILDER, [](SkillsTest&, PibbetProcCl& p) { p.y = 197; }, true},
    {"BuilderTwoAboveTheBottom", SKILL_BUILDER, [](SkillsTest&, PibbetProcCl& p) { p.y = 198; }, false},
    {"BasherInTheOpen", SKILL_BASHER, none, true},
    {"BasherMetalAhead",
     SKILL_BASHER,
     [](SkillsTest& t, PibbetProcCl&) {
       // One metal pixel four columns ahead is enough to refuse. The air here is empty, so the
       // pixel is filled before it is marked; the digger rows mark ground that already exists.
       t.fill(104, 145, 104, 145);
       t.markSolid(104, 145, 104, 145, TERRAIN_METAL);
     },
     false},
    {"BasherMetalBehind",
     SKILL_BASHER,
     [](SkillsTest& t, PibbetProcCl&) {
       // Columns 96 to 99 lie behind a walker that faces right from x 100, so metal there doesn't
       // count.
       t.fill(96, 145, 99, 145);
       t.markSolid(96, 145, 99, 145, TERRAIN_METAL);
     },
     true},
    {"BasherOneWayAgainst",
     SKILL_BASHER,
     [](SkillsTest& t, PibbetProcCl&) {
       t.fill(101, 145, 101, 145);
       // The constant names the facing that is refused: ONEWAY_RIGHT stops a basher facing right,
       // and ONEWAY_LEFT in the next row lets the same basher through.
       t.markSolid(101, 145, 101, 145, TERRAIN_ONEWAY_RIGHT);
     },
     false},
    {"BasherOneWayWith",
     SKILL_BASHER,
     [](SkillsTest& t, PibbetProcCl&) {
       t.fill(101, 145, 101, 145);
       t.markSolid(101, 145, 101, 145, TERRAIN_ONEWAY_LEFT);
     },
     true},
    {"MinerOnGround", SKILL_MINER, none, true},
    {"MinerOnMetal", SKILL_MINER, [](SkillsTest& t, PibbetProcCl&) { t.markSolid(100, 150, 100, 150, TERRAIN_METAL); },
     false},
    {"DiggerOnGround", SKILL_DIGGER, none, true},
    {"DiggerMetalThreeAside",
     SKILL_DIGGER,
     [](SkillsTest& t, PibbetProcCl&) { t.markSolid(97, 150, 97, 150, TERRAIN_METAL); },
     false},
    {"DiggerMetalFourAside",
     SKILL_DIGGER,
     [](SkillsTest& t, PibbetProcCl&) { t.markSolid(96, 150, 96, 150, TERRAIN_METAL); },
     true},
    {"DiggerGroundOnlyAtTheEdgeOfItsReach",
     SKILL_DIGGER,
     [](SkillsTest& t, PibbetProcCl&) {
       for (int x = 97; x <= 102; ++x) t.level.clearTerrainBits(x, 150, TERRAIN_SOLID);
     },
     true},
    {"DiggerNothingBelow",
     SKILL_DIGGER,
     [](SkillsTest& t, PibbetProcCl&) {
       for (int x = 97; x <= 103; ++x) t.level.clearTerrainBits(x, 150, TERRAIN_SOLID);
     },
     false},
    {"DiggerAgainWhileDigging", SKILL_DIGGER, [](SkillsTest&, PibbetProcCl& p) { p.assignSkill(SKILL_DIGGER); },
     false},
    {"BasherWhileDigging", SKILL_BASHER, [](SkillsTest&, PibbetProcCl& p) { p.assignSkill(SKILL_DIGGER); }, true},
    {"BuilderWhileBuilding", SKILL_BUILDER, [](SkillsTest&, PibbetProcCl& p) { p.assignSkill(SKILL_BUILDER); },
     false},
};

INSTANTIATE_TEST_SUITE_P(Rules, CanAssign, ::testing::ValuesIn(kAssignCases),
                         [](const ::testing::TestParamInfo<AssignCase>& i) { return std::string(i.param.name); });

TEST_F(SkillsTest, AssignSkillSoundsAndRecordsWhileRecording) {
  PibbetProcCl* p = walker(99, 149);
  p->id = 12;
  replay.recording = 1;
  counter.tick = 345;
  // Drops whatever was played so far, so the comparison below sees just the sound of this
  // assignment.
  sounds.clear();
  EXPECT_TRUE(p->assignSkill(SKILL_FLOATER));
  EXPECT_EQ(sounds, std::vector<int>{11});
  // last is the index of the newest record, not a count, so 0 means one record was written. The
  // ASSERT also guards the read of records[0].
  ASSERT_EQ(replay.last, 0);
  const RecordCl& r = replay.records[0];
  EXPECT_EQ(r.tick, 345);
  EXPECT_EQ(r.rate, -1);
  EXPECT_EQ(r.pibbet, 12);
  EXPECT_EQ(r.a, SKILL_FLOATER);
  EXPECT_EQ(r.b, 0);
  EXPECT_EQ(r.c, 1);
  EXPECT_EQ(r.d, 1);
  // Not a skill: nothing happens, nothing is recorded.
  EXPECT_FALSE(p->assignSkill(8));
  EXPECT_FALSE(p->assignSkill(SKILL_NUKE));
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(replay.last, 0);
  // Not recording: the skill is given but not recorded.
  replay.recording = 0;
  EXPECT_TRUE(p->assignSkill(SKILL_CLIMBER));
  EXPECT_EQ(replay.last, 0);
}

// The flags give each skill one bit, from climber 1 to digger 128. The child count stays 1 because
// a working behaviour takes the walker's place instead of running beside it. A bomber keeps
// walking and gains no select priority.
TEST_F(SkillsTest, SkillsReplaceTheBehaviourOrOnlySetFlags) {
  struct Case {
    int skill;
    int behaviour;  // afterwards
    int flags;      // skillFlags afterwards
    int priority;
  };
  for (Case c : {Case{SKILL_CLIMBER, PROC_WALKER, 1, 1}, Case{SKILL_FLOATER, PROC_WALKER, 2, 1},
                 Case{SKILL_BOMBER, PROC_WALKER, 4, 0}, Case{SKILL_BLOCKER, PROC_BLOCKER, 8, 50},
                 Case{SKILL_BUILDER, PROC_BUILDER, 16, 1}, Case{SKILL_BASHER, PROC_BASHER, 32, 1},
                 Case{SKILL_MINER, PROC_MINER, 64, 1}, Case{SKILL_DIGGER, PROC_DIGGER, 128, 1}}) {
    PibbetProcCl* p = walker(99, 149);
    EXPECT_TRUE(p->assignSkill(c.skill));
    EXPECT_EQ(type(p), c.behaviour) << c.skill;
    EXPECT_EQ(p->childCount(), 1) << c.skill;
    EXPECT_EQ(p->skillFlags, c.flags) << c.skill;
    EXPECT_EQ(p->selectPriority, c.priority) << c.skill;
    // Removes this round's pibbet so that the next skill starts on a new one; p must not be used
    // after this.
    playing->pibbets.killRange(1, 1);
  }
  // Permanent skills add up; a working skill's share goes with it.
  PibbetProcCl* p = walker(99, 149);
  p->assignSkill(SKILL_CLIMBER);
  p->assignSkill(SKILL_FLOATER);
  p->assignSkill(SKILL_DIGGER);
  EXPECT_EQ(p->selectPriority, 3);
  p->assignSkill(SKILL_BLOCKER);
  // The digger's 1 is dropped and the blocker's 50 is added: 3 - 1 + 50 = 52. The flags lose the
  // digger's 128 in the same way.
  EXPECT_EQ(p->selectPriority, 52);
  EXPECT_EQ(p->skillFlags, 1 | 2 | 8);
  EXPECT_EQ(playing->explosions, 0);
}

// Both pibbets stand on the same spot, so the cursor finds both and only the priority can tell
// them apart.
TEST_F(SkillsTest, BlockerOutranksAWalkerUnderTheCursor) {
  PibbetProcCl* a = walker(99, 149);
  PibbetProcCl* b = walker(99, 149);
  b->assignSkill(SKILL_BLOCKER);
  sys->cursorLevelX = a->x;
  sys->cursorLevelY = a->y;
  EXPECT_TRUE(a->isUnderCursor());
  EXPECT_TRUE(b->isUnderCursor());
  EXPECT_GT(b->selectPriority, a->selectPriority);
  EXPECT_GE(b->selectPriority, 50);
}

// Several pibbets with skills in one level; the positions of every pibbet at
// every tick, and the particles of explosions.
std::vector<int> runScenario(SkillsTest& t, uint32_t seed, std::set<int>& seen) {
  // Runs share one fixture, so pibbets, tick counter, ids and terrain are all put back first. Ids
  // matter twice: give looks pibbets up by 0 to 6, and every id goes into the trace.
  t.playing->pibbets.killRange(1, 1);
  t.counter.reset();
  t.playing->nextId = 0;
  t.build(320, 200);
  t.fill(0, 150, 319, 199);
  t.fill(200, 120, 230, 149);
  t.fill(40, 130, 45, 149);
  // Seeded last, just before the first tick, so nothing in the setup can move the random sequence.
  gameRng().seed(seed);
  std::vector<int> trace;
  int added = 0;
  for (int tick = 0; tick < 1500; ++tick) {
    // Eight pibbets arrive at ticks 0, 40, ... 280 at x 100, 107, ... 149.
    if (tick % 40 == 0 && added < 8) t.add(100 + 7 * added++, 120);
    auto give = [&](int id, int skill) {
      PibbetProcCl* p = t.playing->findPibbet(id);
      // If the pibbet is gone or can't take the skill, the action is dropped silently. The
      // caller's check of seen is what shows that the actions took effect.
      if (p && p->canAssign(skill)) p->assignSkill(skill);
    };
    if (tick == 200) give(0, SKILL_BASHER);
    if (tick == 260) give(1, SKILL_BOMBER);
    if (tick == 300) give(2, SKILL_DIGGER);
    if (tick == 320) give(3, SKILL_BUILDER);
    if (tick == 350) give(4, SKILL_MINER);
    if (tick == 380) give(5, SKILL_BLOCKER);
    if (tick == 400) give(6, SKILL_CLIMBER);
    t.step();
    for (ProcNode* n = t.playing->pibbets.firstChild(); n; n = t.playing->pibbets.nextChild(n)) {
      auto* p = static_cast<PibbetProcCl*>(n->proc);
      trace.insert(trace.end(), {tick, p->id, p->x, p->y, p->facingRight, p->behaviourType(), p->sprite});
      seen.insert(p->behaviourType());
      // The child is looked up by its type, which is what makes the cast below valid.
      if (ProcNode* b = p->findChild(PROC_BOMBER)) {
        auto* bomber = static_cast<BomberProcCl*>(b->proc);
        for (int i = 0; i < bomber->particles.count; ++i) {
          const PixelAnimSt& q = bomber->particles.items[static_cast<size_t>(i)];
          trace.insert(trace.end(), {q.x, q.y, q.dx, q.dy, q.life});
        }
      }
    }
  }
  trace.push_back(t.playing->out);
  // Counts the solid pixels of the whole level, so a difference in the dug or built terrain shows
  // even where the positions agree.
  trace.push_back(t.solidCount(0, 0, 319, 199));
  return trace;
}

TEST_F(SkillsTest, SameLevelAndActionsGiveTheSameRunTickForTick) {
  std::set<int> seen, ignored;
  const std::vector<int> first = runScenario(*this, 99, seen);
  // Without this check two runs in which no skill was ever used would also be equal, and the test
  // would prove little.
  for (int b : {PROC_BASHER, PROC_SCREAMER, PROC_BOMBER, PROC_DIGGER, PROC_BUILDER, PROC_MINER, PROC_BLOCKER,
                PROC_CLIMBER})
    EXPECT_TRUE(seen.count(b)) << "behaviour " << b << " never ran";
  const std::vector<int> second = runScenario(*this, 99, ignored);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  // The explosion draws random numbers: another seed changes its particles.
  const std::vector<int> other = runScenario(*this, 100, ignored);
  EXPECT_FALSE(first == other);
}

}  // namespace
}  // namespace sim
