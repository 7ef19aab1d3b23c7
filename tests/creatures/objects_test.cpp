// Level objects: how they attach (flips, trigger marks, release points,
// partners, boxes and their tint), animate, draw, and act on pibbets.
#include "play_fixture.h"

namespace play {
namespace {

constexpr int kGround = 150;  // first solid row
// A pibbet's y is the row its feet are in, so one standing on the ground is in the last empty row,
// 149.
constexpr int kFeet = kGround - 1;

// Counts marked pixels over the whole level, so a pixel shared by two trigger areas counts once.
int objectBits(LevelCl& level) {
  int n = 0;
  for (uint8_t m : level.terrainMap()) n += (m & TERRAIN_OBJECT) != 0;
  return n;
}

// An object from place is attached when the call returns. Objects from make wait for attachAll,
// which teleporters need because a partner may be made after the object that looks for it.
class ObjectsTest : public PlayFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, kGround, 319, 199);
    level.setSpritesLoaded(1);
  }
  // A walker that walks right from x into whatever lies ahead.
  PibbetProcCl* walkerAt(int x) { return walker(x, kFeet); }
};

// ---- attach ----------------------------------------------------------------------

struct GeometryCase {
  const char* label;
  // Offsets from the object's position: left, top, right, bottom, or centre x, centre y, radius
  // when the last value is -9999.
  std::array<int, 4> area;
  int flipLR, flipUD;
  Rect trigger;  // inclusive, as left, top, right, bottom
  Point hot, drawAt;
  // The value is 4 for an unflipped object, plus 1 when flipped left to right and plus 2 when
  // upside down.
  int flags;
  // Number of terrain pixels that carry the object bit: 4 x 5 = 20 for the rectangle.
  int marked;
};

class Geometry : public ObjectsTest, public ::testing::WithParamInterface<GeometryCase> {};

// Flips mirror offsets within the 10 x 8 size: x becomes 9 - x and y becomes 7 - y. Columns 1 to 4
// thus turn into 5 to 8, giving 105 to 108, and the hot spot (3, 5) becomes (6, 2) when both flips
// are set. A mirrored circle moves its centre from (4, 3) to (5, 4) and keeps its radius. The
// drawing position moves to the far edge, 100 + 9 or 50 + 7.
TEST_P(Geometry, MirrorsAreaAndHotSpotAndMarksTheTrigger) {
  const GeometryCase& c = GetParam();
  auto* o = place<ConObjCl>(definition(4, OBJ_HARMLESS, c.area, 3, 5), {100, 50, c.flipLR, c.flipUD}, 10, 8);
  EXPECT_EQ((Rect{o->areaLeft, o->areaTop, o->areaRight, o->areaBottom}), c.trigger);
  EXPECT_EQ((Point{o->hotX, o->hotY}), c.hot);
  EXPECT_EQ((Point{o->drawX, o->drawY}), c.drawAt);
  EXPECT_EQ(o->drawFlags, c.flags);
  EXPECT_EQ(objectBits(level), c.marked);
  // The edges belong to the area, while one pixel to the right or above is outside. For a circle
  // this corner is contained although its pixel is not marked.
  EXPECT_TRUE(o->contains(c.trigger.left, c.trigger.top));
  EXPECT_TRUE(o->contains(c.trigger.right, c.trigger.bottom));
  EXPECT_FALSE(o->contains(c.trigger.right + 1, c.trigger.bottom));
  EXPECT_FALSE(o->contains(c.trigger.left, c.trigger.top - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Geometry,
    ::testing::Values(
        GeometryCase{"Plain", {1, 2, 4, 6}, 0, 0, {101, 52, 104, 56}, {103, 55}, {100, 50}, 4, 20},
        GeometryCase{"LeftRight", {1, 2, 4, 6}, 1, 0, {105, 52, 108, 56}, {106, 55}, {109, 50}, 5, 20},
        GeometryCase{"UpsideDown", {1, 2, 4, 6}, 0, 1, {101, 51, 104, 55}, {103, 52}, {100, 57}, 6, 20},
        GeometryCase{"Both", {1, 2, 4, 6}, 1, 1, {105, 51, 108, 55}, {106, 52}, {109, 57}, 7, 20},
        // A circle of radius 2 marks 13 pixels; contains uses its bounding square.
        GeometryCase{"Circle", {4, 3, 2, -9999}, 0, 0, {102, 51, 106, 55}, {103, 55}, {100, 50}, 4, 13},
        GeometryCase{"CircleMirrored", {4, 3, 2, -9999}, 1, 1, {103, 52, 107, 56}, {106, 52}, {109, 57}, 7, 13}),
    [](const auto& info) { return std::string(info.param.label); });

// With the centre at (104, 53) and radius 2, a pixel is marked when its squared distance is at
// most 4. (104, 51) gives 4 and is marked; the corner (102, 51) gives 4 + 4 = 8 and is not.
TEST_F(ObjectsTest, CircleMarksOnlyPixelsWithinTheRadius) {
  place<ConObjCl>(definition(4, OBJ_HARMLESS, {4, 3, 2, -9999}), {100, 50});
  EXPECT_TRUE(level.terrainAt(104, 51) & TERRAIN_OBJECT);
  EXPECT_TRUE(level.terrainAt(106, 53) & TERRAIN_OBJECT);
  EXPECT_FALSE(level.terrainAt(102, 51) & TERRAIN_OBJECT);  // corner of the square
  EXPECT_FALSE(level.terrainAt(106, 55) & TERRAIN_OBJECT);
}

// The areas hang over the edges: the first spans x -20 to 10 and y 190 to 220, and the second is a
// circle centred above the level at (318, -1). Its pixel (319, 0) is 1 + 1 = 2 from the centre in
// squared distance, within the limit of 4. The third circle is far larger than the level on all
// sides.
TEST_F(ObjectsTest, TriggerAreasAreMarkedOnlyInsideTheLevel) {
  place<ConObjCl>(definition(4, OBJ_WATER, {0, 0, 30, 30}), {-20, 190});
  place<ConObjCl>(definition(4, OBJ_WATER, {0, 0, 2, -9999}), {318, -1});
  place<ConObjCl>(definition(4, OBJ_WATER, {10, 10, 40000, -9999}), {0, 0});  // huge radius
  EXPECT_EQ(level.terrainAt(0, 199) & TERRAIN_OBJECT, TERRAIN_OBJECT);
  EXPECT_EQ(level.terrainAt(319, 0) & TERRAIN_OBJECT, TERRAIN_OBJECT);
}

// Attaching rewrites kind itself, for constant and activated objects alike, so code that acts on
// kind afterwards needs no look at the flip. Flipped water shows that other kinds keep theirs.
TEST_F(ObjectsTest, UpsideDownGravityObjectsSwapDirection) {
  auto* up = place<ConObjCl>(definition(4, OBJ_GRAVITY_UP), {0, 0, 0, 1});
  auto* down = place<ActObjCl>(definition(3, OBJ_GRAVITY_DOWN), {20, 0, 0, 1});
  auto* plain = place<ConObjCl>(definition(4, OBJ_GRAVITY_UP), {40, 0});
  auto* water = place<ConObjCl>(definition(4, OBJ_WATER), {60, 0, 0, 1});
  EXPECT_EQ(up->kind, OBJ_GRAVITY_DOWN);
  EXPECT_EQ(down->kind, OBJ_GRAVITY_UP);
  EXPECT_EQ(plain->kind, OBJ_GRAVITY_UP);
  EXPECT_EQ(water->kind, OBJ_WATER);
}

// ---- entrances ----------------------------------------------------------------------

TEST_F(ObjectsTest, EntrancesAddReleasePointsByNumberAndFlips) {
  // The hot spot (2, 3) is where pibbets come out, mirrored with the hatch. In its 8 x 8 size, x 2
  // becomes 5 when flipped left to right (70 + 5 = 75), and y 3 becomes 4 when upside down (10 + 4
  // = 14).
  const StyObjCl hatch = definition(2, 0, {0, 0, 0, 0}, 2, 3);
  make<WindowObjCl>(hatch, {10, 10, 0, 0, 0, 0, 2});
  make<WindowObjCl>(hatch, {30, 10, 0, 0, 0, 0, 0});     // number 0
  make<WindowObjCl>(hatch, {50, 10, 0, 0, 1, 0, 3});     // fake
  make<WindowObjCl>(hatch, {70, 10, 1, 0, 0, 0, 1});     // mirrored: faces left
  make<WindowObjCl>(hatch, {90, 10, 0, 1, 0, 0, 4});     // upside down
  attachAll();
  ASSERT_EQ(playing->releasePoints.size(), 3u);
  // Made in the order 2, 1, 4, the entrances arrive as 1, 4, 2. A release point therefore has to
  // be told by its number, not by its place in the list.
  const ReleasePointSt& a = playing->releasePoints[0];
  const ReleasePointSt& b = playing->releasePoints[1];
  const ReleasePointSt& c = playing->releasePoints[2];
  EXPECT_EQ((std::array<int, 5>{a.number, a.x, a.y, a.facingRight, a.gravityDown}), (std::array<int, 5>{1, 75, 13, 0, 1}));
  EXPECT_EQ((std::array<int, 5>{b.number, b.x, b.y, b.facingRight, b.gravityDown}), (std::array<int, 5>{4, 92, 14, 1, 0}));
  EXPECT_EQ((std::array<int, 5>{c.number, c.x, c.y, c.facingRight, c.gravityDown}), (std::array<int, 5>{2, 12, 13, 1, 1}));
  // Entrances are never triggered and mark nothing.
  EXPECT_EQ(objectBits(level), 0);
  EXPECT_FALSE(level.firstObject()->object->contains(12, 13));
}

TEST_F(ObjectsTest, EntrancesOpenFromTick170AndStayOpen) {
  const StyObjCl hatch = definition(2, 0, {0, 0, 0, 0}, 0, 0, 2, 5);
  auto* real = place<WindowObjCl>(hatch, {10, 10, 0, 0, 0, 0, 1});
  auto* fake = place<WindowObjCl>(hatch, {40, 10, 0, 0, 1, 0, 2});
  std::vector<int> frames;
  for (int t = 0; t < 220; ++t) {
    level.runObjects();
    counter.advance();
    // Objects run before the counter advances, so a remainder of 1 here means that the run just
    // done was at a multiple of 6, an animation tick. Entry 28 of the list is thus tick 6 x 28 =
    // 168.
    if (counter.tick % 6 == 1) frames.push_back(real->frame);
  }
  // Animation ticks 168, 174, 180, 186, 192: closed until 170, then 3, 4, 5, 5.
  EXPECT_EQ(std::vector<int>(frames.begin() + 28, frames.begin() + 33), (std::vector<int>{2, 3, 4, 5, 5}));
  // A fake entrance opens like a real one; what it lacks is the release point.
  EXPECT_EQ(fake->frame, 5);
}

// ---- boxes ------------------------------------------------------------------------------

TEST_F(ObjectsTest, BoxesMarkOnlySolidPixelsAndLeaveTheRing) {
  const int metal[3] = {BOX_METAL, BOX_ONEWAY_LEFT, BOX_ONEWAY_RIGHT};
  // The names cross over on purpose of the rule: a terrain bit names the direction it stops, so a
  // box whose arrow points left sets the bit that stops a miner facing right.
  const uint8_t bit[3] = {TERRAIN_METAL, TERRAIN_ONEWAY_RIGHT, TERRAIN_ONEWAY_LEFT};
  for (int k = 0; k < 3; ++k) {
    auto* b = new BoxObjCl(metal[k]);
    b->x1 = 10 + 40 * k;
    b->y1 = 140;
    b->x2 = 20 + 40 * k;
    b->y2 = 160;
    level.addObject(b);
  }
  level.setSpritesLoaded(1);
  attachAll();
  // Boxes do their work while attaching and then leave the ring, so nothing of them is run or
  // drawn later; their effect lives on in the terrain bytes.
  EXPECT_EQ(level.objectCount(), 0);
  // Each box spans rows 140 to 160, across the ground line at 150. Row 155 is solid and takes the
  // mark, row 145 is air and stays 0, and row 161 lies just below the box.
  for (int k = 0; k < 3; ++k) {
    const int x = 15 + 40 * k;
    EXPECT_EQ(level.terrainAt(x, 155), TERRAIN_SOLID | bit[k]) << k;
    EXPECT_EQ(level.terrainAt(x, 145), 0) << k;        // empty: nothing marked
    EXPECT_EQ(level.terrainAt(x, 161), TERRAIN_SOLID) << k;  // below the box
  }
}

TEST_F(ObjectsTest, OneWayBoxesTintUnderTheArrowPixels) {
  // Arrow 58: 2 x 1, its right pixel empty, so every other column is tinted.
  defineSprite(level.standardSprites, SPRITE_ARROW_LEFT, 2, 1, 0, 0, 0xF800);
  const SpriteCl& arrow = level.standardSprites.sprites[SPRITE_ARROW_LEFT];
  // Colour 0 counts as empty in a sprite, so this leaves one arrow pixel that tints and one that
  // does not.
  gfx.page(arrow.pageIndex)->set(arrow.left + 1, arrow.top, 0);
  BoxObjCl box(BOX_ONEWAY_LEFT);
  box.x1 = 10;
  box.y1 = 145;
  box.x2 = 13;
  box.y2 = 151;
  // The arrow is repeated from the box's left edge: columns 10 and 12 fall on its filled pixel, 11
  // and 13 on the empty one. Being one row high, it also repeats in row 151.
  box.attach(level, *playing);
  const uint16_t tinted = oneWayTint(sim::kEarth, 0xF800, false);
  EXPECT_NE(tinted, sim::kEarth);
  EXPECT_EQ(terrainPixel(10, 150), tinted);
  EXPECT_EQ(terrainPixel(11, 150), sim::kEarth);
  EXPECT_EQ(terrainPixel(12, 151), tinted);
  EXPECT_EQ(terrainPixel(14, 150), sim::kEarth);  // outside the box
  EXPECT_EQ(terrainPixel(10, 149), 0);            // empty stays empty
}

TEST_F(ObjectsTest, MissingOrEmptyArrowSkipsTheTintButMarks) {
  // Arrow 59 was never defined (an empty rectangle); the set has no sprite 58 at all.
  BoxObjCl right(BOX_ONEWAY_RIGHT);
  right.x1 = 10, right.y1 = 150, right.x2 = 20, right.y2 = 155;
  right.attach(level, *playing);
  EXPECT_EQ(terrainPixel(10, 150), sim::kEarth);
  EXPECT_TRUE(level.terrainAt(10, 150) & TERRAIN_ONEWAY_LEFT);
  // Cutting the count to 40 puts sprite 58 past the end of the set, a different case from 59
  // above, which has a place but no picture. Both must be caught before the tint reads arrow
  // pixels.
  level.standardSprites.spriteCount = 40;
  BoxObjCl left(BOX_ONEWAY_LEFT);
  left.x1 = 30, left.y1 = 150, left.x2 = 40, left.y2 = 155;
  left.attach(level, *playing);
  EXPECT_EQ(terrainPixel(30, 150), sim::kEarth);
  EXPECT_TRUE(level.terrainAt(30, 150) & TERRAIN_ONEWAY_RIGHT);
}

TEST(OneWayTint, AveragesTheChannelsInEitherFormat) {
  // (terrain + 2 x arrow) / 3 on the 8-bit channels.
  EXPECT_EQ(oneWayTint(0xFFFF, 0xF800, false), rgb565(248, 84, 82));
  // Red is (0 + 2 x 96) / 3 = 64, green 252 / 3 = 84 and blue 2 x 248 / 3 = 165, with the fraction
  // dropped.
  EXPECT_EQ(oneWayTint(rgb565(0, 252, 0), rgb565(96, 0, 248), false), rgb565(64, 84, 165));
  // The last argument selects the format with five bits per channel. Red is 248 / 3 = 82 and blue
  // 2 x 120 / 3 = 80.
  EXPECT_EQ(oneWayTint(rgb555(248, 0, 0), rgb555(0, 0, 120), true), rgb555(82, 0, 80));
}

// ---- drawing -------------------------------------------------------------------------------

struct DrawCase {
  const char* label;
  int back, layer;
  int viewLeft;
  bool hint;
  // A hint shows while hints are on and hintIndex equals its data number, except that number 0
  // never shows, even when both are 0.
  int hintsOn, hintIndex, data;
  bool drawn;
};

class Drawing : public ObjectsTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(Drawing, OnlyInItsLayerInsideTheViewAndWhileItsHintShows) {
  const DrawCase& c = GetParam();
  level.objectSprites.wrapPage(gfx.createPage(256, 256, -2), 4);
  defineSprite(level.objectSprites, 0, 8, 8, 0, 0, 0x1234);
  const StyObjCl def = definition(4, c.hint ? OBJ_HINT : OBJ_HARMLESS, {0, 0, 7, 7}, 0, 0, 0, 0);
  // The cast gives both branches of the conditional the same base pointer type, which the
  // expression needs to compile.
  PlacedObjCl* o = c.hint ? static_cast<PlacedObjCl*>(place<ConHintObjCl>(def, {100, 50, 0, 0, 0, c.back, c.data}))
                          : place<ConObjCl>(def, {100, 50, 0, 0, 0, c.back, c.data});
  playing->drawLayer = c.layer;
  playing->view = {c.viewLeft, 40, c.viewLeft + 320, 240};
  playing->hintsOn = c.hintsOn;
  playing->hintIndex = c.hintIndex;
  // Clearing the page first means that any pixel of colour 0x1234 counted below was painted by
  // this draw.
  fillPage(*gfx.page(playing->viewPage), nullptr, 0);
  o->draw();
  const Page& view = *gfx.page(playing->viewPage);
  int painted = 0;
  for (uint16_t px : view.pixels) painted += px == 0x1234;
  if (!c.drawn) {
    EXPECT_EQ(painted, 0);
  } else if (c.viewLeft == 0) {
    EXPECT_EQ(painted, 64);
    // World position (100, 50) less the view's corner (0, 40) gives (100, 10) on the page.
    EXPECT_EQ(view.at(100, 10), 0x1234);
  } else {
    // The object covers columns 100 to 107. A view starting at 103 leaves 5 of them, so 8 x 5 = 40
    // pixels; one starting at 108 leaves none.
    EXPECT_EQ(painted, 8 * (108 - c.viewLeft));  // cut at the view's left edge
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drawing,
    ::testing::Values(DrawCase{"FrontLayer", 0, 0, 0, false, 0, 0, 0, true},
                      DrawCase{"BackObjectInFrontLayer", 1, 0, 0, false, 0, 0, 0, false},
                      DrawCase{"BackLayer", 1, 1, 0, false, 0, 0, 0, true},
                      DrawCase{"OutsideTheView", 0, 0, 108, false, 0, 0, 0, false},
                      DrawCase{"PartlyInside", 0, 0, 103, false, 0, 0, 0, true},
                      DrawCase{"HintShown", 0, 0, 0, true, 1, 2, 2, true},
                      DrawCase{"HintsOff", 0, 0, 0, true, 0, 2, 2, false},
                      DrawCase{"OtherHint", 0, 0, 0, true, 1, 1, 2, false},
                      DrawCase{"HintNumberZero", 0, 0, 0, true, 1, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- constant objects ----------------------------------------------------------------------

struct EndingCase {
  const char* label;
  int kind;
  int behaviour;
  int saved;
};

class ConstantEnding : public ObjectsTest, public ::testing::WithParamInterface<EndingCase> {};

// The trigger covers x 60 to 67, and the walker is taken in the tick it reaches 60. The exit
// raises saved right then, since an exiter counts at its start and not when its frames have run
// out.
TEST_P(ConstantEnding, StartsTheEndingAtOnce) {
  const EndingCase& c = GetParam();
  place<ConObjCl>(definition(4, c.kind, {0, 0, 7, 7}), {60, 145});
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return type(p) != PROC_WALKER; }, 100);
  EXPECT_EQ(type(p), c.behaviour);
  EXPECT_EQ(p->x, 60);
  EXPECT_EQ(playing->saved, c.saved);
  EXPECT_EQ(soundCount(30), 1);
  // The walker stays, inactive, beside its ending.
  ProcNode* w = p->findChild(PROC_WALKER);
  ASSERT_NE(w, nullptr);
  // An active walker would go on moving the pibbet under its ending.
  EXPECT_EQ(w->proc->active, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConstantEnding,
                         ::testing::Values(EndingCase{"Exit", OBJ_EXIT, PROC_EXITER, 1},
                                           EndingCase{"Water", OBJ_WATER, PROC_DROWNER, 0},
                                           EndingCase{"Fire", OBJ_FIRE, PROC_FLAMER, 0},
                                           EndingCase{"SplatPad", OBJ_SPLAT, PROC_SPLATTER, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// A builder's stair step takes two paces in one run; an object whose area
// holds both acts once, and another object entered on the second pace still
// acts.
TEST_F(ObjectsTest, ObjectsActOncePerEntryWithinOneRun) {
  PibbetProcCl* p = walkerAt(100);  // walks to (101, 149)
  ASSERT_TRUE(p->canAssign(SKILL_BUILDER));
  p->assignSkill(SKILL_BUILDER);
  // The stair step goes up to row 148 and paces to x 102, then 103.
  sim::CountingObjCl* both = addObject({102, 140, 110, 148});
  sim::CountingObjCl* second = addObject({103, 140, 110, 148});
  tick(65);
  ASSERT_EQ(p->x, 103);
  ASSERT_EQ(p->y, 148);
  EXPECT_EQ(both->acts, 1);
  EXPECT_EQ(second->acts, 1);
}

TEST_F(ObjectsTest, ConstantExitTakesABuilderPacingThroughItOnce) {
  PibbetProcCl* p = walkerAt(100);
  // An exiter raises saved no further than released. With one pibbet released, a second exiter
  // would go unnoticed; with two, it would push saved to 2.
  PibbetProcCl* other = walkerAt(200);  // released, never saved
  ASSERT_TRUE(p->canAssign(SKILL_BUILDER));
  p->assignSkill(SKILL_BUILDER);
  // The area ends at row 148, so the pibbet standing in row 149 is outside until the stair step
  // lifts it.
  place<ConObjCl>(definition(4, OBJ_EXIT, {0, 0, 8, 8}), {102, 140});
  tickUntil([&] { return p->findChild(PROC_EXITER) != nullptr; }, 100);
  int exiters = 0;
  // Counting the children finds a doubled ending directly, which findChild could not tell from a
  // single one.
  for (ProcNode* n = p->firstChild(); n; n = p->nextChild(n)) exiters += n->proc->type() == PROC_EXITER;
  EXPECT_EQ(exiters, 1);
  EXPECT_EQ(playing->saved, 1);
  EXPECT_EQ(soundCount(30), 1);
  tickUntil([&] { return !inPlay(p); }, 100);
  EXPECT_EQ(playing->saved, 1);
  EXPECT_EQ(playing->released, 2);
  EXPECT_TRUE(inPlay(other));
}

TEST_F(ObjectsTest, HarmlessAndHintObjectsOnlySound) {
  place<ConObjCl>(definition(4, OBJ_HARMLESS), {60, 145});
  place<ConHintObjCl>(definition(4, OBJ_HINT, {0, 0, 7, 7}, 0, 0, 0, 3, 31), {80, 145});
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return p->x > 90; }, 400);
  EXPECT_EQ(type(p), PROC_WALKER);
  // The walker spends eight paces in each area, yet each sounds once, because an object acts on
  // entry and not on every pace inside.
  EXPECT_EQ(soundCount(30), 1);
  EXPECT_EQ(soundCount(31), 1);
}

// One frame passes per 6 ticks, from 2 up to 4 and back to 2, so the first value recorded is 3.
TEST_F(ObjectsTest, ConstantObjectsLoopTheirAnimation) {
  auto* o = place<ConObjCl>(definition(4, OBJ_WATER, {0, 0, 7, 7}, 0, 0, 2, 4), {60, 100});
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    tick(6);
    frames.push_back(o->frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{3, 4, 2, 3, 4}));
}

// A constant gravity object turns the pibbet that touches it and leaves the distant one alone. The
// activated kind, tested further down, turns them all.
TEST_F(ObjectsTest, GravityForOneTurnsOnlyTheToucher) {
  place<ConObjCl>(definition(4, OBJ_GRAVITY_DOWN), {60, 145, 0, 1});  // flipped: gravity up
  PibbetProcCl* p = walkerAt(55);
  PibbetProcCl* far = walkerAt(200);
  tickUntil([&] { return p->gravityDown == 0; }, 100);
  EXPECT_EQ(p->gravityDown, 0);
  EXPECT_EQ(far->gravityDown, 1);
}

// A floater turned by a gravity object moves with its new gravity in the
// same tick: one pixel back out of the area, then on the new way.
struct FloatTurnCase {
  const char* label;
  int gravityDown;  // the floater's before the turn
  int startY;
  Placement object;  // a gravity-up object; flipped upside down it pulls down
  // The floater's y at the end of the tick before the turn, and at the end of the tick with the
  // turn.
  int turnedAt, movedTo;
};

// GoogleTest picks this up by argument lookup and prints the label where it would otherwise dump
// the bytes of the struct.
void PrintTo(const FloatTurnCase& c, std::ostream* os) { *os << c.label; }

class FloatTurn : public ObjectsTest, public ::testing::WithParamInterface<FloatTurnCase> {};

TEST_P(FloatTurn, MovesWithTheGravityItWasJustGiven) {
  const FloatTurnCase& c = GetParam();
  place<ConObjCl>(definition(4, OBJ_GRAVITY_UP), c.object);
  PibbetProcCl* p = add(100, c.startY, 1, c.gravityDown);
  p->assignSkill(SKILL_FLOATER);
  std::vector<int> ys;
  tickUntil(
      [&] {
        // The condition doubles as a recorder: it notes y each time it is asked, so the last entry
        // belongs to the tick of the turn and the one before it to the previous tick.
        ys.push_back(p->y);
        return p->gravityDown != c.gravityDown;
      },
      400);
  ASSERT_NE(p->gravityDown, c.gravityDown);
  ASSERT_GE(ys.size(), 2u);
  EXPECT_EQ(type(p), PROC_FLOATER);
  EXPECT_EQ(ys[ys.size() - 2], c.turnedAt);
  EXPECT_EQ(p->y, c.movedTo);
  // It never goes further into the area.
  tick(20);
  // A floater sinks every second tick, so 20 ticks make 10 pixels. One that had been falling down
  // now moves up, hence -10.
  EXPECT_EQ(p->y - c.movedTo, c.gravityDown ? -10 : 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatTurn,
                         ::testing::Values(FloatTurnCase{"Up", 1, 20, {95, 100}, 100, 99},
                                           FloatTurnCase{"Down", 0, 140, {95, 60, 0, 1}, 67, 68}),
                         [](const auto& info) { return std::string(info.param.label); });

// From row 20 to 149 is a fall of 129 pixels, well over the 75 a pibbet survives. The pad covers
// rows 135 to 144, so the faller passes through it shortly before landing.
TEST_F(ObjectsTest, AntiSplatPadSavesALongFall) {
  for (bool pad : {false, true}) {
    if (pad) place<ConObjCl>(definition(4, OBJ_ANTI_SPLAT, {0, 0, 9, 9}), {95, 135});
    PibbetProcCl* p = add(100, 20);
    tickUntil([&] { return type(p) != PROC_FALLER; }, 300);
    EXPECT_EQ(type(p), pad ? PROC_WALKER : PROC_SPLATTER) << pad;
    playing->pibbets.killRange(1, 1);
  }
}

// ---- activated objects -------------------------------------------------------------------------

TEST_F(ObjectsTest, AnimatedExitSavesWhenItsAnimationEnds) {
  // Frames run 0 to 3 and the object rests at 0. Touching it shows frame 1 at once and takes the
  // pibbet out of action; saved and out change only when the animation has ended.
  auto* exit = place<ActObjCl>(definition(3, OBJ_EXIT, {0, 0, 7, 7}, 0, 0, 0, 3), {60, 145});
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return exit->busy != 0; }, 100);
  EXPECT_EQ(exit->frame, 1);
  EXPECT_EQ(p->active, 0);
  EXPECT_EQ(exit->held, p);
  EXPECT_EQ(playing->saved, 0);
  EXPECT_EQ(playing->out, 1);
  tickUntil([&] { return !inPlay(p); }, 100);
  EXPECT_FALSE(inPlay(p));
  EXPECT_EQ(playing->saved, 1);
  EXPECT_EQ(playing->out, 0);
  EXPECT_EQ(exit->frame, 0);
  EXPECT_EQ(exit->busy, 0);
  EXPECT_EQ(exit->held, nullptr);
}

TEST_F(ObjectsTest, DeathTrapKillsWhenItsAnimationEnds) {
  auto* trap = place<ActObjCl>(definition(3, OBJ_DEATH_TRAP), {60, 145});
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return !inPlay(p); }, 200);
  EXPECT_FALSE(inPlay(p));
  EXPECT_EQ(playing->saved, 0);
  EXPECT_EQ(playing->out, 0);
  EXPECT_EQ(trap->busy, 0);
}

// Sound 30 stands for the trap acting. The first pibbet sets it off, and the second enters while
// it is busy and is passed over. Becoming free does not make the trap act on someone already
// inside; that takes a new entry.
TEST_F(ObjectsTest, BusyTrapIgnoresAPibbetUntilItLeavesAndReenters) {
  auto* trap = place<ActObjCl>(definition(3, OBJ_HARMLESS, {0, 0, 7, 7}, 0, 0, 0, 3), {60, 145});
  fill(75, 130, 76, 149);  // a wall: pibbets turn and walk back through the trap
  PibbetProcCl* a = walkerAt(57);
  PibbetProcCl* b = walkerAt(55);
  tickUntil([&] { return trap->busy != 0; }, 100);
  tickUntil([&] { return trap->contains(b->x, b->y); }, 100);
  EXPECT_EQ(soundCount(30), 1);  // b entered while the trap was busy
  tickUntil([&] { return trap->busy == 0; }, 100);
  // The next check means something only if b is still inside at the moment the trap becomes free.
  ASSERT_TRUE(trap->contains(b->x, b->y));
  // Still inside after the trap is free: nothing happens.
  tickUntil([&] { return !trap->contains(a->x, a->y) && !trap->contains(b->x, b->y); }, 200);
  EXPECT_EQ(soundCount(30), 1);
  // Back from the wall into the trap: it acts again.
  tickUntil([&] { return trap->contains(a->x, a->y) || trap->contains(b->x, b->y); }, 400);
  EXPECT_EQ(soundCount(30), 2);
  EXPECT_EQ(type(a), PROC_WALKER);
  EXPECT_EQ(type(b), PROC_WALKER);
}

TEST_F(ObjectsTest, GravityForAllTurnsEveryPibbetAndResetsFalls) {
  place<ActObjCl>(definition(3, OBJ_GRAVITY_UP), {60, 145});
  PibbetProcCl* p = walkerAt(45);
  PibbetProcCl* far = walkerAt(200);
  PibbetProcCl* falling = add(250, 20);
  tick(10);
  // This pointer is used after the turn, so the pibbet must not land meanwhile. It has 129 pixels
  // to fall at one per tick, while the waits add up to 110 ticks at most.
  auto* faller = static_cast<FallerProcCl*>(falling->findChild(PROC_FALLER)->proc);
  ASSERT_GT(faller->fallDistance(), 0);
  tickUntil([&] { return p->gravityDown == 0; }, 100);
  EXPECT_EQ(p->gravityDown, 0);
  EXPECT_EQ(far->gravityDown, 0);
  EXPECT_EQ(falling->gravityDown, 0);
  // One pixel may already have been fallen in the new direction in the tick of the turn.
  EXPECT_LE(faller->fallDistance(), 1);
}

// ---- teleporters ------------------------------------------------------------------------------------

class TeleportTest : public ObjectsTest {
 protected:
  // Adds the teleporter without attaching it, so partner stays unset until attachAll is called
  // after the last one is made.
  ActTeleObjCl* tele(int kind, Placement at, Point hot = {4, 4}) {
    return make<ActTeleObjCl>(definition(3, kind, {0, 0, 7, 7}, hot.x, hot.y, 0, 3), at);
  }
  // An inactive pibbet, as one being teleported.
  PibbetProcCl* inTransit(int x) {
    PibbetProcCl* p = walkerAt(x);
    p->setActive(0);
    return p;
  }
};

// A sender looks for a receiver with its own data number, passing over the one numbered 6.
// Receivers have no partner, a single teleporter is its own, and a number nobody shares leaves the
// partner null.
TEST_F(TeleportTest, PairsByDataNumberWithReceiversAndTwoWays) {
  auto* t = tele(OBJ_TELEPORTER, {10, 100, 0, 0, 0, 0, 5});
  tele(OBJ_RECEIVER, {30, 100, 0, 0, 0, 0, 6});
  auto* r = tele(OBJ_RECEIVER, {50, 100, 0, 0, 0, 0, 5});
  auto* w = tele(OBJ_TWO_WAY, {70, 100, 0, 0, 0, 0, 5});
  auto* s = tele(OBJ_SINGLE_TELEPORTER, {90, 100, 0, 0, 0, 0, 5});
  auto* lone = tele(OBJ_TELEPORTER, {110, 100, 0, 0, 0, 0, 9});
  attachAll();
  EXPECT_EQ(t->partner, r);
  EXPECT_EQ(r->partner, nullptr);
  EXPECT_EQ(w->partner, r);
  EXPECT_EQ(s->partner, s);
  EXPECT_EQ(lone->partner, nullptr);
}

TEST_F(TeleportTest, SendsToTheReceiverAndOutAtItsHotSpot) {
  auto* t = tele(OBJ_TELEPORTER, {60, 145, 0, 0, 0, 0, 5});
  auto* r = tele(OBJ_RECEIVER, {200, 145, 0, 0, 0, 0, 5});
  attachAll();
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return t->busy != 0; }, 100);
  EXPECT_EQ(p->active, 0);
  EXPECT_EQ(t->held, p);
  // The pibbet passes from one hold to the other without being active in between, so it can't walk
  // or touch anything on the way.
  tickUntil([&] { return r->busy != 0; }, 100);
  EXPECT_EQ(t->busy, 0);
  EXPECT_EQ(r->held, p);
  EXPECT_EQ(p->active, 0);
  tickUntil([&] { return p->active != 0; }, 100);
  // The receiver's position (200, 145) plus its hot spot (4, 4).
  EXPECT_EQ((Point{p->x, p->y}), (Point{204, 149}));
  EXPECT_EQ(r->busy, 0);
  EXPECT_EQ(r->frame, 0);
  tick(8);
  EXPECT_EQ(type(p), PROC_WALKER);
  EXPECT_GT(p->x, 204);
}

TEST_F(TeleportTest, UnpairedTeleporterAndReceiverLetPibbetsWalkOn) {
  auto* lone = tele(OBJ_TELEPORTER, {60, 145, 0, 0, 0, 0, 9});
  auto* r = tele(OBJ_RECEIVER, {80, 145, 0, 0, 0, 0, 7});
  attachAll();
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return p->x > 95; }, 400);
  EXPECT_EQ(p->active, 1);
  EXPECT_EQ(lone->busy + r->busy, 0);
}

TEST_F(TeleportTest, SingleTeleporterPutsThePibbetOnItsOwnHotSpot) {
  auto* s = tele(OBJ_SINGLE_TELEPORTER, {60, 145, 0, 0, 0, 0, 1}, {40, 4});
  attachAll();
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return s->busy != 0; }, 100);
  EXPECT_EQ(p->active, 0);
  tickUntil([&] { return p->active != 0; }, 100);
  // The hot spot offset (40, 4) from (60, 145) lies outside the teleporter's own area, which ends
  // at x 67.
  EXPECT_EQ((Point{p->x, p->y}), (Point{100, 149}));
  EXPECT_EQ(s->busy, 0);
}

TEST_F(TeleportTest, TwoWayTeleportersWorkBothWaysWithoutBouncing) {
  auto* a = tele(OBJ_TWO_WAY, {60, 145, 0, 0, 0, 0, 3});
  auto* b = tele(OBJ_TWO_WAY, {200, 145, 0, 0, 0, 0, 3});
  attachAll();
  EXPECT_EQ(a->partner, b);
  EXPECT_EQ(b->partner, a);
  PibbetProcCl* p = walkerAt(55);
  tickUntil([&] { return b->busy != 0; }, 200);
  // Received backwards from the frame before the last; b comes after a in the
  // ring, so it has already stepped back once in the same pass.
  EXPECT_EQ(b->receiving, 1);
  EXPECT_EQ(b->frame, 1);
  // The pibbet comes out at (204, 149), inside b's own area. Being remembered as its last object
  // keeps b from sending it straight back.
  EXPECT_EQ(p->lastObject, b);
  tickUntil([&] { return p->active != 0; }, 100);
  EXPECT_EQ((Point{p->x, p->y}), (Point{204, 149}));
  tick(60);
  EXPECT_EQ(b->busy, 0);
  EXPECT_EQ(p->active, 1);
  // The area of b ends at x 207, so the pibbet has walked right out of it without setting it off.
  EXPECT_GT(p->x, 210);
}

TEST_F(TeleportTest, ASecondPibbetIsIgnoredWhileTheFirstIsSent) {
  auto* t = tele(OBJ_TELEPORTER, {60, 145, 0, 0, 0, 0, 5});
  tele(OBJ_RECEIVER, {250, 145, 0, 0, 0, 0, 5});
  attachAll();
  PibbetProcCl* first = walkerAt(57);
  PibbetProcCl* second = walkerAt(55);
  tickUntil([&] { return t->busy != 0; }, 100);
  tickUntil([&] { return t->contains(second->x, second->y); }, 100);
  EXPECT_EQ(t->held, first);
  EXPECT_EQ(second->active, 1);
  // Asked directly, a busy sender refuses, and the false result tells the caller that the pibbet
  // was not taken.
  EXPECT_FALSE(t->act(second));
}

TEST_F(TeleportTest, AReceiverStillReceivingFinishesThatPibbetFirst) {
  auto* r = tele(OBJ_RECEIVER, {200, 100, 0, 0, 0, 0, 5}, {4, 49});
  attachAll();
  PibbetProcCl* p1 = inTransit(50);
  PibbetProcCl* p2 = inTransit(80);
  ASSERT_TRUE(r->act(p1));
  // Accepting p2 puts p1 out at the hot spot at once, its animation unfinished, so a receiver
  // holds one pibbet at a time and none is lost.
  ASSERT_TRUE(r->act(p2));
  EXPECT_EQ(p1->active, 1);
  EXPECT_EQ((Point{p1->x, p1->y}), (Point{204, 149}));
  EXPECT_EQ(r->held, p2);
  EXPECT_EQ(r->busy, 1);
  EXPECT_EQ(p2->active, 0);
}

TEST_F(TeleportTest, AReceiverWhoseHotSpotIsInsideItsAreaDoesNotRecurse) {
  auto* r = tele(OBJ_RECEIVER, {100, 145, 0, 0, 0, 0, 5}, {3, 4});
  attachAll();
  // This is what makes recursion possible: putting p1 on (103, 149) during act places it inside
  // the area of the very object that is acting.
  ASSERT_TRUE(r->contains(r->hotX, r->hotY));
  PibbetProcCl* p1 = inTransit(50);
  PibbetProcCl* p2 = inTransit(60);
  ASSERT_TRUE(r->act(p1));
  ASSERT_TRUE(r->act(p2));
  EXPECT_EQ(p1->active, 1);
  EXPECT_EQ((Point{p1->x, p1->y}), (Point{103, 149}));
  // Recorded as the object p1 is already in, so its arrival does not count as a new entry.
  EXPECT_EQ(p1->currentObject, r);
  EXPECT_EQ(r->held, p2);
}

TEST_F(TeleportTest, ABusySendingTwoWayPartnerRefusesAndThePibbetLandsOnItsHotSpot) {
  auto* a = tele(OBJ_TWO_WAY, {60, 100, 0, 0, 0, 0, 3});
  auto* b = tele(OBJ_TWO_WAY, {200, 100, 0, 0, 0, 0, 3}, {4, 49});
  attachAll();
  PibbetProcCl* q = walkerAt(30);
  PibbetProcCl* p = walkerAt(120);
  ASSERT_TRUE(b->act(q));  // b sends q
  ASSERT_TRUE(a->act(p));  // a sends p
  EXPECT_EQ(p->active, 0);
  // animate is called on a alone so that b stays busy with q. Frame 1 showed at the touch, so
  // three calls go through 2 and 3 to the end, where a tries to hand p over.
  for (int i = 0; i < 3; ++i) a->animate();
  EXPECT_EQ(a->busy, 0);
  EXPECT_EQ(b->held, q);
  EXPECT_EQ(p->active, 1);
  // Refused by b, p is put out at b's hot spot straight away and does not stay inactive with
  // nobody holding it. Row 149 is below b's area, which ends at row 107.
  EXPECT_EQ((Point{p->x, p->y}), (Point{204, 149}));
  EXPECT_EQ(p->lastObject, a);
}

}  // namespace
}  // namespace play
