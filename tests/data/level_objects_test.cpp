// Reading object records into the level's ring, attaching and running them,
// and the play state the loader prepares.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/objects.h"
#include "game/creatures/objfactory.h"
#include "level_builder.h"

namespace {

// The object definitions of the test style, without loading a style.
void fillDefinitions(SpriteSetCl& set) {
  // Definitions are stored in recipe order, because an object record names its definition by its
  // index in this table.
  const lb::StyleRecipe style = lb::testStyle();
  set.objects.clear();
  for (const lb::DefRecipe& d : style.objects.defs) {
    StyObjCl o;
    o.firstFrame = d.first;
    o.lastFrame = d.last;
    o.setKind(d.type, d.subtype);
    set.objects.push_back(o);
  }
  set.objectCount = static_cast<int>(set.objects.size());
  // All eight sprites get the same 16 x 12 rectangle, so the expected object width of 16 does not
  // depend on which frame a definition starts with.
  set.sprites.assign(8, SpriteCl{});
  for (SpriteCl& sprite : set.sprites) sprite.setRect(0, 0, 16, 12);
  set.spriteCount = 8;
}

// The bytes of a level holding objects, positioned at its Objects section.
class ObjectsStream {
 public:
  explicit ObjectsStream(const lb::LevelRecipe& recipe) : bytes_(lb::buildLevel(recipe)), in_(bytes_.data(), bytes_.size()) {
    LevelPosCl dir;
    dir.readAt(in_, 0);
    // The directory at offset 0 gives the start of each section, so the stream can jump straight
    // to the objects without reading the sections before them.
    in_.seek(static_cast<uint64_t>(dir[LEV_OBJECTS]));
  }
  InStream& in() { return in_; }

 private:
  // Must stay declared before in_: members are initialised in declaration order, and in_ is built
  // from the address and size of this buffer.
  std::vector<uint8_t> bytes_;
  MemInStream in_;
};

// Gives each test a level whose object definitions are already filled in, since records are
// checked against them during the read. read() goes from recipes to level bytes to the ring, and
// records() goes back from the ring to plain records that can be compared.
class ObjectRing : public ::testing::Test {
 protected:
  void SetUp() override { fillDefinitions(level.objectSprites); }
  void TearDown() override { level.objectSprites.objects.clear(); }

  // Passing false for terminated builds the section without its end marker, which is how a
  // truncated list is simulated.
  bool read(const std::vector<lb::ObjRecipe>& objects, bool terminated = true) {
    lb::LevelRecipe recipe;
    recipe.objects = objects;
    recipe.objectsEnd = terminated;
    ObjectsStream s(recipe);
    return level.readObjects(s.in());
  }

  // Walks from firstObject() until nextObject() returns null, so the result has one entry for each
  // node, in ring order.
  std::vector<ObjRecordSt> records() {
    std::vector<ObjRecordSt> out;
    for (ObjNode* n = level.firstObject(); n; n = level.nextObject(n)) {
      ObjRecordSt r;
      // The dynamic type of the object decides which fields are filled. An object that is neither
      // a box nor a placed object still adds a default record, so the size of the result matches
      // the number of nodes.
      if (auto* box = dynamic_cast<BoxObjCl*>(n->object)) {
        r.recordClass = OBJREC_BOX;
        r.boxType = box->kind;
        r.left = box->x1, r.top = box->y1, r.right = box->x2, r.bottom = box->y2;
      } else if (auto* o = dynamic_cast<PlacedObjCl*>(n->object)) {
        r.recordClass = OBJREC_STYLE_OBJECT;
        r.definition = o->definition;
        r.x = o->x, r.y = o->y;
        r.flipLR = o->flipLR, r.flipUD = o->flipUD, r.fake = o->fake, r.drawInBack = o->drawInBack;
        r.data = o->data;
      }
      out.push_back(r);
    }
    return out;
  }

  LevelCl level;
};

TEST_F(ObjectRing, KeepsEveryRecordInFileOrder) {
  lb::ObjRecipe hatch = lb::styleObject(lb::DEF_WINDOW, -5, 300, 100);
  // A flip value other than 0 or 1, to show that the reader reduces it to a flag: 5 in the file
  // comes back as 1.
  hatch.flipLR = 5;
  hatch.back = 1;
  ASSERT_TRUE(read({hatch, lb::box(BOX_METAL, 1, 2, 30, 40), lb::styleObject(lb::DEF_TELEPORT, 7, 8, 3)}));
  const auto r = records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].recordClass, OBJREC_STYLE_OBJECT);
  EXPECT_EQ(r[0].definition, lb::DEF_WINDOW);
  EXPECT_EQ(r[0].x, -5);
  EXPECT_EQ(r[0].y, 300);
  EXPECT_EQ(r[0].flipLR, 1);
  EXPECT_EQ(r[0].flipUD, 0);
  EXPECT_EQ(r[0].drawInBack, 1);
  EXPECT_EQ(r[0].data, 100);
  EXPECT_EQ(r[1].recordClass, OBJREC_BOX);
  EXPECT_EQ(r[1].boxType, BOX_METAL);
  EXPECT_EQ((Rect{r[1].left, r[1].top, r[1].right, r[1].bottom}), (Rect{1, 2, 30, 40}));
  EXPECT_EQ(r[2].definition, lb::DEF_TELEPORT);
  // Categories come from the objects themselves: the window definition gives 2, and a box has a
  // category of its own.
  EXPECT_EQ(level.firstObject()->object->category(), 2);
  EXPECT_EQ(level.nextObject(level.firstObject())->object->category(), OBJ_CATEGORY_BOX);
  EXPECT_EQ(level.firstObject()->object->width, 16);
}

// One bad record, with the label that becomes part of the test name. GoogleTest accepts only
// letters, digits and underscores there.
struct RefusedCase {
  const char* label;
  lb::ObjRecipe object;
};

class RefusedObject : public ObjectRing, public ::testing::WithParamInterface<RefusedCase> {};

// The bad record sits between two good exits. A count of 1 shows that the first exit stays and
// that reading stops at the refusal; going on to the last exit would give 2, and emptying the ring
// would give 0.
TEST_P(RefusedObject, FailsTheReadAndKeepsTheObjectsBefore) {
  EXPECT_FALSE(read({lb::styleObject(lb::DEF_EXIT, 1, 1), GetParam().object, lb::styleObject(lb::DEF_EXIT, 2, 2)}));
  EXPECT_EQ(level.objectCount(), 1);
}

// Only the class is set and the other fields keep the recipe's defaults, so the class is what the
// read refuses.
lb::ObjRecipe recordOfClass(int cls) {
  lb::ObjRecipe o;
  o.cls = cls;
  return o;
}

// The cases cover three grounds for refusal: a definition whose type is not accepted, a number
// outside the definition table or the box types, and an unknown record class. DEF_COUNT stands for
// the first index past the last definition.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedObject,
    ::testing::Values(RefusedCase{"ActivateWater", lb::styleObject(lb::DEF_ACT_WATER, 0, 0)},
                      RefusedCase{"ConstantTeleporter", lb::styleObject(lb::DEF_CON_TELE, 0, 0)},
                      RefusedCase{"DefinitionPastTheEnd", lb::styleObject(lb::DEF_COUNT, 0, 0)},
                      RefusedCase{"BoxType19", lb::box(19, 0, 0, 1, 1)},
                      RefusedCase{"BoxType23", lb::box(23, 0, 0, 1, 1)},
                      RefusedCase{"Class3", recordOfClass(3)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ObjectRing, RefusesMissingEndAndWrongVersion) {
  // The exit record itself is valid, as the later reads show, so the missing end marker alone
  // makes this fail.
  EXPECT_FALSE(read({lb::styleObject(lb::DEF_EXIT, 1, 1)}, false));
  lb::LevelRecipe recipe;
  recipe.versions[LEV_OBJECTS] = 0;
  ObjectsStream s(recipe);
  EXPECT_FALSE(level.readObjects(s.in()));
  // A new read starts from an empty ring.
  ASSERT_TRUE(read({lb::styleObject(lb::DEF_EXIT, 1, 1)}));
  ASSERT_TRUE(read({lb::styleObject(lb::DEF_WATER, 1, 1)}));
  EXPECT_EQ(level.objectCount(), 1);
}

// Three boxes surround one water object. The first attach runs before the sprites are marked as
// loaded and leaves all four; the second removes the three boxes, and category 4 identifies the
// water as the one that stays.
TEST_F(ObjectRing, AttachRemovesBoxesOnlyWithSpritesLoaded) {
  ASSERT_TRUE(read({lb::box(BOX_METAL, 0, 0, 5, 5), lb::styleObject(lb::DEF_WATER, 1, 1),
                    lb::box(BOX_ONEWAY_LEFT, 0, 0, 5, 5), lb::box(BOX_ONEWAY_RIGHT, 0, 0, 5, 5)}));
  lb::Sandbox box;
  PlayingCl play;
  level.attachObjects(play);
  EXPECT_EQ(level.objectCount(), 4);
  level.setSpritesLoaded(1);
  level.attachObjects(play);
  ASSERT_EQ(level.objectCount(), 1);
  EXPECT_EQ(level.firstObject()->object->category(), 4);
}

// An object that counts its animation steps and stays while keep is set.
class StepObj : public BaseObjCl {
 public:
  StepObj(int& steps, bool keep) : steps_(steps), keep_(keep) {}
  // The return value tells runObjects() whether to keep the object; false makes the level drop it
  // after this step.
  bool animate() override {
    ++steps_;
    return keep_;
  }

 private:
  // A reference to a counter owned by the test, so the count can still be read once the level has
  // dropped the object, and two objects can add to the same total.
  int& steps_;
  bool keep_;
};

TEST(LevelObjects, RunEverySixthTickAndDropThoseThatEnd) {
  CounterCl counter;
  G.counter = &counter;
  LevelCl level;
  int kept = 0, dropped = 0;
  ASSERT_TRUE(level.addObject(new StepObj(kept, true)));
  ASSERT_TRUE(level.addObject(new StepObj(dropped, false)));
  ASSERT_TRUE(level.addObject(new StepObj(kept, true)));
  // The counter advances after each run, so the 13 runs see ticks 0 to 12.
  for (int t = 0; t < 13; ++t) {
    level.runObjects();
    counter.advance();
  }
  // Ticks 0, 6 and 12.
  EXPECT_EQ(kept, 6);
  // The two kept objects step on three ticks each, which makes 6. The other steps once at tick 0,
  // returns false and is gone by tick 6.
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(level.objectCount(), 2);
  EXPECT_FALSE(level.addObject(nullptr));
  level.removeObject(level.firstObject());
  EXPECT_EQ(level.objectCount(), 1);
  // The global points at a local variable, so it is reset before that variable goes out of scope.
  G.counter = nullptr;
}

TEST(PlayingReset, StartsFromTheLevel) {
  lb::Sandbox box;
  LevelCl level;
  level.stats.viewX = 40;
  level.stats.viewY = 10;
  level.stats.releaseRate = 33;
  level.stats.minutes = 4;
  level.stats.seconds = 30;
  level.skillCounts = {1, 2, 3, 4, 5, 6, 7, 8};
  PlayingCl play;
  // Leftovers of an earlier game, each different from the value expected after the reset, so a
  // field that is not reset shows up.
  play.speed = 6;
  play.saved = 9;
  play.selectedSkill = 5;
  play.releaseTimer = 12;
  play.addReleasePoint(1, 0, 0, 1, 1);
  play.pibbets.addChild(new BaseProcCl);
  box.counter.tick = 77;
  play.resetForLevel(level);
  // The view starts at the level's position and spans 320 x 200: 40 + 320 = 360 and 10 + 200 =
  // 210.
  EXPECT_EQ(play.view, (Rect{40, 10, 360, 210}));
  EXPECT_EQ(play.speed, 1);
  EXPECT_EQ(play.saved, 0);
  EXPECT_EQ(play.selectedSkill, 0);
  EXPECT_EQ(play.releaseTimer, -1);
  EXPECT_EQ(play.modeButton, -1);
  EXPECT_EQ(play.releaseRate, 33);
  EXPECT_EQ(play.minutes, 4);
  EXPECT_EQ(play.seconds, 30);
  EXPECT_EQ(play.skillCounts, level.skillCounts);
  EXPECT_TRUE(play.releasePoints.empty());
  EXPECT_FALSE(play.pibbets.hasChildren());
  EXPECT_EQ(box.counter.tick, 0);
  EXPECT_EQ(play.mapPibbetColour, box.gfx.rgb(0, 255, 0));
}

TEST(PlayingReset, ReleasePointsFollowTheirNumbers) {
  lb::Sandbox box;
  PlayingCl play;
  // Adds points in the given order to an emptied list and returns the order in which they are
  // kept.
  auto order = [&play](std::vector<int> numbers) {
    play.releasePoints.clear();
    for (int n : numbers) play.addReleasePoint(n, n, 0, 1, 1);
    std::vector<int> got;
    for (const ReleasePointSt& p : play.releasePoints) got.push_back(p.number);
    return got;
  };
  // The list is not simply sorted: a 3 that arrives after 1 and 2 ends up between them, while 3,
  // 2, 1 comes out ascending. The last case shows that number 0 adds no point.
  EXPECT_EQ(order({1, 2, 3}), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(order({3, 2, 1}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(order({0, 2, 0}), (std::vector<int>{2}));
}

}  // namespace
