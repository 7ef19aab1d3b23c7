// Level objects: the entrance's drawing anchor, what sending a pibbet does to
// its fall, and activated objects of a single frame.
#include "play_fixture.h"

namespace play {
namespace {

class AuditObjects : public PlayFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
    level.setSpritesLoaded(1);
  }
};

// Flip flags with the drawing position and flags they must lead to.
struct HatchCase {
  int flipLR, flipUD;
  Point drawAt;
  int flags;
};

void PrintTo(const HatchCase& c, std::ostream* os) { *os << c.flipLR << c.flipUD; }

class HatchAnchor : public AuditObjects, public ::testing::WithParamInterface<HatchCase> {};

// The hatch is 10 by 8 at (100, 50). A mirrored axis starts at its last pixel: 100 + 10 - 1 = 109
// across, 50 + 8 - 1 = 57 down. The flags are 4, plus 1 for left-right and 2 for upside down.
TEST_P(HatchAnchor, MirroredHatchesAreDrawnFromTheirFarEdge) {
  const HatchCase& c = GetParam();
  auto* w = place<WindowObjCl>(definition(2, 0, {0, 0, 0, 0}, 2, 3), {100, 50, c.flipLR, c.flipUD, 0, 0, 1}, 10, 8);
  EXPECT_EQ((Point{w->drawX, w->drawY}), c.drawAt);
  EXPECT_EQ(w->drawFlags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, HatchAnchor,
                         ::testing::Values(HatchCase{0, 0, {100, 50}, 4}, HatchCase{1, 0, {109, 50}, 5},
                                           HatchCase{0, 1, {100, 57}, 6}, HatchCase{1, 1, {109, 57}, 7}));

TEST_F(AuditObjects, SendingAFallingPibbetForgetsHowFarItFell) {
  auto* t = make<ActTeleObjCl>(definition(3, OBJ_TELEPORTER), {60, 100, 0, 0, 0, 0, 4});
  make<ActTeleObjCl>(definition(3, OBJ_RECEIVER), {200, 100, 0, 0, 0, 0, 4});
  // Attaching comes after both objects exist, because the teleporter needs its partner before it
  // can act.
  attachAll();
  ASSERT_NE(t->partner, nullptr);
  PibbetProcCl* p = add(64, 20);
  // The pibbet starts in the air at row 20, far above the ground at row 150, so twenty steps leave
  // it still falling.
  step(20);
  // The same faller is read before and after the sending, so the reset has to happen in place and
  // not through a new process.
  auto* faller = static_cast<FallerProcCl*>(p->findChild(PROC_FALLER)->proc);
  ASSERT_GT(faller->fallDistance(), 10);
  ASSERT_TRUE(t->act(p));
  EXPECT_EQ(faller->fallDistance(), 0);
  EXPECT_EQ(p->active, 0);
}

// An exit or trap whose animation is one frame ends it at the next step.
struct OneFrameCase {
  const char* label;
  int kind;
  bool kept;  // the pibbet is still in play afterwards
  int saved;
};

void PrintTo(const OneFrameCase& c, std::ostream* os) { *os << c.label; }

class OneFrame : public AuditObjects, public ::testing::WithParamInterface<OneFrameCase> {};

TEST_P(OneFrame, FinishesAtTheFirstAnimationStep) {
  const OneFrameCase& c = GetParam();
  // The animation both starts and ends at frame 5, so the frame number cannot show that it
  // finished; busy and held do.
  auto* o = place<ActObjCl>(definition(3, c.kind, {0, 0, 7, 7}, 0, 0, 5, 5), {60, 142});
  PibbetProcCl* p = walker(30, 149);
  // Calling act directly saves waiting for the walker to get from x 30 to the object at 60.
  ASSERT_TRUE(o->act(p));
  EXPECT_EQ(o->frame, 5);
  EXPECT_EQ(o->busy, 1);
  EXPECT_TRUE(o->animate());
  EXPECT_EQ(o->busy, 0);
  EXPECT_EQ(o->frame, 5);
  EXPECT_EQ(o->held, nullptr);
  EXPECT_EQ(inPlay(p), c.kept);
  EXPECT_EQ(playing->saved, c.saved);
}

// Only the exit counts a pibbet as saved. The death trap also takes it out of play, but saved
// stays 0, and the harmless object lets it go.
INSTANTIATE_TEST_SUITE_P(Cases, OneFrame,
                         ::testing::Values(OneFrameCase{"Exit", OBJ_EXIT, false, 1},
                                           OneFrameCase{"DeathTrap", OBJ_DEATH_TRAP, false, 0},
                                           OneFrameCase{"Harmless", OBJ_HARMLESS, true, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace play
