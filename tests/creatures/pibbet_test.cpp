// The pibbet process itself: creation and destruction counts, drawing, the
// status word, the cursor test, object contact and the step test.
#include "sim_fixture.h"

namespace sim {
namespace {

class PibbetTest : public SimFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
  }
};

TEST_F(PibbetTest, CreationTakesTheNextIdAndCountsReleasedAndOut) {
  playing->nextId = 7;
  PibbetProcCl* a = add(50, 20);
  PibbetProcCl* b = add(60, 20, 0, 0);
  EXPECT_EQ(a->id, 7);
  EXPECT_EQ(b->id, 8);
  EXPECT_EQ(playing->nextId, 9);
  EXPECT_EQ(playing->released, 2);
  EXPECT_EQ(playing->out, 2);
  EXPECT_TRUE(update.dirty & DIRTY_OUT);
  EXPECT_EQ(type(a), PROC_FALLER);
  EXPECT_EQ(a->sprite, 8);
  EXPECT_EQ(a->skillMask, 7);
  EXPECT_EQ(a->skillFlags, 0);
  EXPECT_EQ(a->bombTimer, 0);
  EXPECT_EQ(b->facingRight, 0);
  EXPECT_EQ(b->gravityDown, 0);
}

TEST_F(PibbetTest, DestructionClearsHoverAndLockAndCountsOutOnlyAboveZero) {
  PibbetProcCl* a = add(50, 20);
  PibbetProcCl* b = add(60, 20);
  playing->hovered = a;
  playing->locked = a;
  update.dirty = 0;
  playing->pibbets.removeProcess(a);
  EXPECT_EQ(playing->hovered, nullptr);
  EXPECT_EQ(playing->locked, nullptr);
  EXPECT_EQ(playing->out, 1);
  EXPECT_TRUE(update.dirty & DIRTY_OUT);
  playing->locked = b;
  playing->out = 0;
  update.dirty = 0;
  playing->pibbets.removeProcess(b);
  EXPECT_EQ(playing->out, 0);
  EXPECT_EQ(update.dirty & DIRTY_OUT, 0);
  EXPECT_EQ(playing->locked, nullptr);
}

TEST_F(PibbetTest, InactivePibbetStandsStillAndTakesNothing) {
  PibbetProcCl* p = walker(50, 149);
  p->assignSkill(SKILL_BOMBER);
  p->setActive(0);
  const int x = p->x;
  step(400);
  EXPECT_EQ(p->x, x);
  EXPECT_EQ(p->bombTimer, 1);
  EXPECT_FALSE(p->canAssign(SKILL_CLIMBER));
  EXPECT_FALSE(p->isUnderCursor());
}

TEST_F(PibbetTest, ResetFallDistanceLetsALongFallEndWalking) {
  PibbetProcCl* p = add(50, 149 - 120);
  step(60);
  p->resetFallDistance();
  step(60);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_EQ(soundCount(8), 0);
  // On a pibbet that does not fall it does nothing.
  p->resetFallDistance();
  EXPECT_EQ(type(p), PROC_WALKER);
}

// ---- drawing ---------------------------------------------------------------------

class PibbetDraw : public PibbetTest {
 protected:
  Page& view() { return *gfx.page(playing->viewPage); }
  void draw(PibbetProcCl* p) {
    fillPage(view(), nullptr, 0);
    p->draw(0, &playing->pibbets);
  }
  // The colours found in the view page, as (x, y) -> colour.
  std::vector<std::pair<Point, uint16_t>> painted() {
    std::vector<std::pair<Point, uint16_t>> out;
    for (int y = 0; y < view().height; ++y)
      for (int x = 0; x < view().width; ++x)
        if (view().at(x, y)) out.push_back({{x, y}, view().at(x, y)});
    return out;
  }
};

TEST_F(PibbetDraw, BodyIsMirroredWhenFacingLeftAndFlippedUpsideDown) {
  struct Case {
    int facingRight, gravityDown;
    // Where the sprite's top-left and top-right pixels land, from the position.
    Point topLeft, topRight;
  };
  for (Case c : {Case{1, 1, {0, 0}, {1, 0}}, Case{0, 1, {0, 0}, {-1, 0}}, Case{1, 0, {0, 0}, {1, 0}},
                 Case{0, 0, {0, 0}, {-1, 0}}}) {
    PibbetProcCl* p = add(100, 50, c.facingRight, c.gravityDown);
    p->sprite = 3;
    playing->view = {40, 20, 360, 220};
    draw(p);
    const int sx = 60, sy = 30;
    EXPECT_EQ(view().at(sx + c.topLeft.x, sy + c.topLeft.y), kBodyColours[0]);
    EXPECT_EQ(view().at(sx + c.topRight.x, sy + c.topRight.y), kBodyColours[1]);
    // The sprite's second row lies below when upright and above upside down.
    EXPECT_EQ(view().at(sx, sy + (c.gravityDown ? 1 : -1)), kBodyColours[2]);
    EXPECT_EQ(painted().size(), 4u);
    playing->pibbets.removeProcess(p);
  }
}

TEST_F(PibbetDraw, CountdownDigitShowsTheSecondsLeft) {
  struct Case {
    int bombTimer;
    int digit;  // 0..4 = sprite 53..57, -1 none
  };
  for (int gravityDown : {1, 0}) {
    PibbetProcCl* p = add(100, 50, 1, gravityDown);
    p->sprite = 0;
    for (Case c : {Case{0, -1}, Case{1, 0}, Case{60, 0}, Case{61, 1}, Case{241, 4}, Case{300, 4}, Case{-1, -1}}) {
      p->bombTimer = c.bombTimer;
      draw(p);
      // Above the pibbet when upright; below it, not flipped, upside down.
      const uint16_t at = view().at(100, gravityDown ? 45 : 55);
      EXPECT_EQ(at, c.digit < 0 ? 0 : kDigitColour + c.digit) << c.bombTimer << " " << gravityDown;
    }
    playing->pibbets.removeProcess(p);
  }
}

TEST_F(PibbetDraw, InactivePibbetsAndNoSpriteDrawNothing) {
  PibbetProcCl* p = add(100, 50);
  p->sprite = -1;
  draw(p);
  EXPECT_TRUE(painted().empty());
  p->sprite = 0;
  p->setActive(0);
  draw(p);
  EXPECT_TRUE(painted().empty());
}

// ---- status word -------------------------------------------------------------------

TEST_F(PibbetTest, StatusWordNamesTheBehaviour) {
  struct Case {
    int skill;  // given to a walker, -1 none
    int flags;  // permanent skills held
    const char* word;
  };
  for (Case c : {Case{-1, 0, "Walker"}, Case{-1, 1, "Climber"}, Case{-1, 2, "Floater"}, Case{-1, 3, "Athlete"},
                 Case{SKILL_BLOCKER, 0, "Blocker"}, Case{SKILL_BUILDER, 0, "Builder"},
                 Case{SKILL_BASHER, 0, "Basher"}, Case{SKILL_MINER, 0, "Miner"}, Case{SKILL_DIGGER, 0, "Digger"}}) {
    PibbetProcCl* p = walker(100, 149);
    p->skillFlags = static_cast<uint8_t>(c.flags);
    if (c.skill >= 0) p->assignSkill(c.skill);
    update.statusText.assign(1, 'x');
    update.dirty = 0;
    EXPECT_EQ(p->draw(1, &playing->pibbets), PROC_STOP);
    EXPECT_EQ(update.statusText, c.word);
    EXPECT_TRUE(update.dirty & DIRTY_STATUS);
    playing->pibbets.killRange(1, 1);
  }
  // A faller has its word; an ending has none and clears the text.
  PibbetProcCl* p = add(100, 20);
  p->draw(1, &playing->pibbets);
  EXPECT_EQ(update.statusText, "Faller");
  p->addChild(new FlamerProcCl(p));
  p->setActiveRange(0, PROC_FALLER, PROC_FALLER);
  EXPECT_EQ(p->draw(1, &playing->pibbets), 0);
  EXPECT_EQ(update.statusText, "");
  // The same word again does not mark the panel.
  update.dirty = 0;
  p->draw(1, &playing->pibbets);
  EXPECT_EQ(update.dirty & DIRTY_STATUS, 0);
}

// ---- cursor ------------------------------------------------------------------------

TEST_F(PibbetTest, UnderTheCursorWithinItsBox) {
  struct Case {
    int dx, dy;  // pibbet minus cursor
    int gravityDown;
    bool under;
  };
  // Upright: x within 8 either way, y from 6 above to 13 below the cursor;
  // upside down the box starts 8 higher.
  for (Case c : {Case{0, 0, 1, true}, Case{-8, 0, 1, true}, Case{8, 0, 1, true}, Case{-9, 0, 1, false},
                 Case{9, 0, 1, false}, Case{0, -6, 1, true}, Case{0, -7, 1, false}, Case{0, 13, 1, true},
                 Case{0, 14, 1, false}, Case{0, -14, 0, true}, Case{0, -15, 0, false}, Case{0, 5, 0, true},
                 Case{0, 6, 0, false}}) {
    PibbetProcCl* p = add(100, 50, 1, c.gravityDown);
    sys->cursorLevelX = 100 - c.dx;
    sys->cursorLevelY = 50 - c.dy;
    EXPECT_EQ(p->isUnderCursor(), c.under) << c.dx << "," << c.dy << " g" << c.gravityDown;
    playing->pibbets.removeProcess(p);
  }
}

// ---- objects -------------------------------------------------------------------------

TEST_F(PibbetTest, AnObjectActsOncePerEntry) {
  CountingObjCl* o = addObject({110, 140, 112, 149});
  PibbetProcCl* p = walker(100, 149);
  std::vector<int> actsAtX(130, -1);
  while (p->x < 125 && p->facingRight) {
    step();
    actsAtX[static_cast<size_t>(p->x)] = o->acts;
  }
  EXPECT_EQ(actsAtX[109], 0);
  EXPECT_EQ(actsAtX[110], 1);
  EXPECT_EQ(actsAtX[112], 1);  // standing in it for many ticks does not act again
  EXPECT_EQ(o->lastPibbet, p);
  // Leaving and entering again acts again.
  p->turnAbout();
  stepUntil([&] { return p->x == 112; }, 100);
  EXPECT_EQ(o->acts, 2);
}

TEST_F(PibbetTest, TouchObjectsHonoursTheSelectedBits) {
  CountingObjCl* first = addObject({100, 149, 100, 149}, true);
  CountingObjCl* second = addObject({100, 149, 100, 149}, true);
  PibbetProcCl* p = add(100, 149);
  // Objects are only looked at when the object bit is both in the byte and selected.
  p->touchObjects(TERRAIN_OBJECT, 0x60);
  p->touchObjects(0x60, TERRAIN_OBJECT);
  EXPECT_EQ(first->acts, 0);
  EXPECT_EQ(p->currentObject, nullptr);
  // A handled action stops the walk.
  p->touchObjects(TERRAIN_OBJECT, TERRAIN_OBJECT);
  EXPECT_EQ(first->acts, 1);
  EXPECT_EQ(second->acts, 0);
  EXPECT_EQ(p->currentObject, first);
  // The object of the last tick is passed over and the next one acts.
  p->lastObject = first;
  p->touchObjects(TERRAIN_OBJECT, TERRAIN_OBJECT);
  EXPECT_EQ(first->acts, 1);
  EXPECT_EQ(second->acts, 1);
  EXPECT_EQ(p->currentObject, second);
  // Objects whose area does not hold the pibbet are passed over.
  p->x = 101;
  p->lastObject = nullptr;
  p->touchObjects(TERRAIN_OBJECT, TERRAIN_OBJECT);
  EXPECT_EQ(first->acts + second->acts, 2);
  EXPECT_EQ(p->currentObject, nullptr);
  // Turn fields: right, then left wins when both are set; only when selected.
  p->facingRight = 0;
  p->touchObjects(TERRAIN_TURN_RIGHT, 98);
  EXPECT_EQ(p->facingRight, 1);
  p->touchObjects(TERRAIN_TURN_RIGHT | TERRAIN_TURN_LEFT, 98);
  EXPECT_EQ(p->facingRight, 0);
  p->touchObjects(TERRAIN_TURN_RIGHT, TERRAIN_OBJECT);
  EXPECT_EQ(p->facingRight, 0);
  // An inactive pibbet touches nothing.
  p->x = 100;
  p->setActive(0);
  p->touchObjects(TERRAIN_OBJECT | TERRAIN_TURN_RIGHT, 98);
  EXPECT_EQ(p->facingRight, 0);
  EXPECT_EQ(first->acts, 1);
}

TEST_F(PibbetTest, AnUnhandledActionLetsLaterObjectsAct) {
  CountingObjCl* passive = addObject({100, 149, 100, 149}, false);
  CountingObjCl* active = addObject({100, 149, 100, 149}, true);
  PibbetProcCl* p = add(100, 149);
  p->touchObjects(TERRAIN_OBJECT, TERRAIN_OBJECT);
  EXPECT_EQ(passive->acts, 1);
  EXPECT_EQ(active->acts, 1);
  EXPECT_EQ(p->currentObject, active);
}

TEST_F(PibbetTest, LastObjectFollowsTheCurrentOneEachTick) {
  CountingObjCl* o = addObject({50, 100, 50, 120});
  PibbetProcCl* p = add(50, 95);
  step(6);  // falling into the area at y 100
  EXPECT_EQ(o->acts, 1);
  EXPECT_EQ(p->lastObject, o);
  step(30);
  EXPECT_EQ(o->acts, 1);
  EXPECT_EQ(p->lastObject, nullptr);  // left the area below y 120
}

// ---- step test ---------------------------------------------------------------------------

TEST_F(PibbetTest, StepTestResults) {
  struct Case {
    const char* name;
    int column[12];  // rows 140..151 of column 101: 1 solid
    int g;
    int y;
    int result;
  };
  // Only column 101 holds terrain, drawn per case (x = 100, dir +1).
  const Case cases[] = {
      {"level", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, 1, 149, 0},
      {"up one", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, 1, 149, -1},
      {"up two", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 1, 149, STEP_STEEP},
      {"up six", {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 149, STEP_STEEP},
      {"wall", {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 149, STEP_WALL},
      {"down one", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 149, 1},
      {"edge", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 149, STEP_EDGE},
      // Gravity up at y 142, hanging under the rows from 140: mirrored tests.
      {"ceiling level", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 142, 0},
      {"ceiling up one", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 142, 1},
      {"ceiling steep", {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 142, STEP_STEEP},
      {"ceiling wall", {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}, -1, 142, STEP_WALL},
      {"ceiling down one", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 142, -1},
      {"ceiling edge", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 142, STEP_EDGE},
  };
  for (const Case& c : cases) {
    build(320, 200);
    for (int i = 0; i < 12; ++i)
      if (c.column[i]) fill(101, 140 + i, 101, 140 + i);
    EXPECT_EQ(stepTest(level, 100, c.y, 1, c.g), c.result) << c.name;
    // The same column seen from the other side.
    EXPECT_EQ(stepTest(level, 102, c.y, -1, c.g), c.result) << c.name << " facing left";
  }
}

}  // namespace
}  // namespace sim
