#include <gtest/gtest.h>

#include "editor/document/imagewrite.h"
#include "editor/document/levelsource.h"
#include "editor/editorstyle_builder.h"

using namespace zabtest;

namespace {

class BuildLevelTest : public ::testing::Test {
 protected:
  void SetUp() override { box.installStyles(); }
  bool build(const std::string& source) { return buildLevelFromSource(box.env, box.level, source, error); }
  Page& terrain() { return *box.gfx.page(box.level.terrainPage); }
  std::vector<BaseObjClass*> objects() {
    std::vector<BaseObjClass*> out;
    for (BaseObjClass* o = box.level.firstObject(); o; o = box.level.nextObject(o)) out.push_back(o);
    return out;
  }

  DocSandbox box;
  std::string error;
};

const char* kExample = R"(# A small test level
name "Über den Berg"     # UTF-8 in the source, Windows-1252 in the file
author "Tester"
style "test.sty"
size 400 250
pibbets 60
save 45
rate 70
time 3:30
music 4
background 10 20 30
start 80 50
skills climbers 5 digger 10
skill Floater 2

intro "First line" "Second line"
hint "Dig down" "near the start"
hint "Then build"

piece 0 at 0 240              # 20 x 10 brown block
piece 2 at 100 100 flip-lr
piece 0 at 95 98 behind       # only fills what is empty
piece 1 at -2 200             # metal: a metal box follows it
erase 0 at 2 242

object entrance at 10 10
object entrance at 50 10 flip-ud
object exit at 300 200 data 7
object water.1 at 200 230 behind fake
object 3 at 250 100
box left 120 50 160 80
box metal 180 90 170 60
)";

TEST_F(BuildLevelTest, BuildsTheExample) {
  ASSERT_TRUE(build(kExample)) << error;
  LevelDocClass& d = box.level;
  EXPECT_EQ(d.name, "\xDC" "ber den Berg");
  EXPECT_EQ(d.author, "Tester");
  EXPECT_EQ(box.style.fileName(), "Test.sty");
  EXPECT_EQ(d.width, 400);
  EXPECT_EQ(d.height, 250);
  EXPECT_EQ(d.pibbetCount, 60);
  EXPECT_EQ(d.toSave, 45);
  EXPECT_EQ(d.releaseRate, 70);
  EXPECT_EQ(d.minutes, 3);
  EXPECT_EQ(d.seconds, 30);
  EXPECT_EQ(d.music, 4);
  EXPECT_EQ(d.background, 0x001E140Au);
  EXPECT_EQ(d.startX, 80);
  EXPECT_EQ(d.startY, 50);
  int skills[8] = {5, 2, 0, 0, 0, 0, 0, 10};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.skillCounts[i], skills[i]) << i;
  EXPECT_EQ(d.intro, "First line\r\nSecond line");
  EXPECT_EQ(d.hints, "Dig down\r\nnear the start\r\n\r\nThen build");

  const Page& t = terrain();
  uint16_t brown = rgb565(160, 96, 32), green = rgb565(40, 200, 40), grey = rgb565(128, 128, 128);
  EXPECT_EQ(t.at(19, 249), brown);
  EXPECT_EQ(t.at(2, 242), 0);  // erased
  EXPECT_EQ(t.at(5, 245), 0);
  EXPECT_EQ(t.at(6, 246), brown);
  // The mirrored piece has its hole mirrored: columns 2..3 become 4..5.
  EXPECT_EQ(t.at(102, 101), green);
  EXPECT_EQ(t.at(104, 101), brown);  // the mirrored hole, filled from behind
  EXPECT_EQ(t.at(101, 101), green);
  // Behind: the green piece stays in front, the brown fills around it.
  EXPECT_EQ(t.at(100, 100), green);
  EXPECT_EQ(t.at(96, 99), brown);
  EXPECT_EQ(t.at(0, 200), grey);

  auto objs = objects();
  ASSERT_EQ(objs.size(), 8u);
  auto* metal = dynamic_cast<BoxObjClass*>(objs[0]);
  ASSERT_NE(metal, nullptr);
  EXPECT_EQ(metal->bounds(), (ObjRect{0, 200, 3, 205}));
  auto* e1 = dynamic_cast<StyleObjClass*>(objs[1]);
  auto* e2 = dynamic_cast<StyleObjClass*>(objs[2]);
  auto* exit = dynamic_cast<StyleObjClass*>(objs[3]);
  auto* water = dynamic_cast<StyleObjClass*>(objs[4]);
  auto* byIndex = dynamic_cast<StyleObjClass*>(objs[5]);
  ASSERT_TRUE(e1 && e2 && exit && water && byIndex);
  EXPECT_EQ(e1->dataNumber, 1);  // entrances are numbered in order
  EXPECT_EQ(e2->dataNumber, 2);
  EXPECT_EQ(e2->flipUpDown, 1);
  EXPECT_EQ(exit->definitionIndex, 3);
  EXPECT_EQ(exit->dataNumber, 7);
  EXPECT_EQ(water->definitionIndex, 1);
  EXPECT_EQ(water->inBack, 1);
  EXPECT_EQ(water->fake, 1);
  EXPECT_EQ(byIndex->definitionIndex, 3);
  EXPECT_EQ(objs[6]->bounds(), (ObjRect{120, 50, 160, 80}));
  EXPECT_EQ(objs[7]->bounds(), (ObjRect{170, 60, 180, 90}));  // corners in any order
}

TEST_F(BuildLevelTest, ErrorsNameTheirLine) {
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {"style \"Test.sty\"\nfly 3", "line 2: unknown keyword \"fly\""},
      {"name Bare", "line 1: the name must be written in double quotes"},
      {"name \"open", "line 1: a text is missing its closing quote"},
      {"name \"" + std::string(255, 'x') + "\"", "line 1: the name is longer than 254 bytes"},
      {std::string("style \"Test.sty\"\nhint \"a\0b\"", 27), "line 2: a line may not hold a NUL character"},
      {"pibbets 300", "line 1: pibbets must lie within 0..255"},
      {"pibbets x", "line 1: pibbets: \"x\" is not a number"},
      {"pibbets", "line 1: \"pibbets\" needs 1 values"},
      {"music 41", "line 1: music must lie within 0..40"},
      {"size 325 200", "line 1: width and height must be multiples of 10"},
      {"size 300 200", "line 1: the width must lie within 320..1500"},
      {"time 5", "line 1: the time is written minutes:seconds, as 5:00"},
      {"time 0:03", "line 1: the time limit must be at least 0:05"},
      {"start 700 0", "line 1: the starting view must lie within the level (at most 640 0)"},
      {"skill pilot 3", "line 1: unknown skill \"pilot\" (climber, floater, bomber, blocker, builder, basher, "
                        "miner, digger)"},
      {"skill climber", "line 1: expected pairs of a skill and a count"},
      {"piece 0 at 1 1", "line 1: name the style before placing anything"},
      {"style \"Missing.sty\"", "line 1: cannot load the style \"Missing.sty\": Missing Style File!"},
      {"style \"sub/Test.sty\"", "line 1: the style is a file name in the Styles folder, without folders"},
      {"style \"Test.sty\"\n\n# note\npiece 9 at 0 0", "line 4: the style has no terrain piece 9"},
      {"style \"Test.sty\"\npiece 0 0 0", "line 2: expected \"at X Y\""},
      {"style \"Test.sty\"\npiece", "line 2: \"piece\" needs the number of a piece"},
      {"style \"Test.sty\"\nErase  # which?", "line 2: \"Erase\" needs the number of an eraser"},
      {"style \"Test.sty\"\npiece 0 at 0 0 sideways", "line 2: unknown option \"sideways\""},
      {"style \"Test.sty\"\nerase 0 at 0 0 behind", "line 2: unknown option \"behind\""},
      {"style \"Test.sty\"\nobject fire at 0 0", "line 2: the style has no object \"fire\""},
      {"style \"Test.sty\"\nobject water.2 at 0 0", "line 2: the style has no object \"water.2\""},
      {"style \"Test.sty\"\nobject 4 at 0 0", "line 2: the style has no object definition 4"},
      {"style \"Test.sty\"\nobject exit at 0 0 data 101", "line 2: data must lie within 0..100"},
      {"style \"Test.sty\"\nbox round 0 0 5 5", "line 2: unknown box type \"round\" (metal, left or right)"},
      {"style \"Test.sty\"\nbox metal 0 0 5", "line 2: \"box\" needs 4 values"},
      {"name \"x\"", "the source names no style"},
      {"style \"Test.sty\"\npibbets 10\nsave 11", "more pibbets to save than there are"},
      {"style \"Test.sty\"\nintro \"" + std::string(200, 'a') + "\" \"" + std::string(60, 'b') + "\"",
       "the introduction is longer than 254 bytes"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(build(c.source)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

TEST_F(BuildLevelTest, MetalBoxesCanBeLeftOut) {
  ASSERT_TRUE(build("style \"Test.sty\"\nautomatic-metal off\npiece 1 at 10 10\n")) << error;
  EXPECT_TRUE(objects().empty());
  EXPECT_EQ(terrain().at(10, 10), rgb565(128, 128, 128));
}

TEST_F(BuildLevelTest, PiecesBehindEverythingOrOutsideChangeNothing) {
  ASSERT_TRUE(build("style \"Test.sty\"\npiece 0 at -30 -30 behind\npiece 0 at 2000 10 behind\n"
                    "piece 0 at 950 195\n"))
      << error;
  EXPECT_EQ(terrain().at(959, 199), rgb565(160, 96, 32));  // clipped at the level's edge
  EXPECT_EQ(terrain().at(0, 0), 0);
}

TEST_F(BuildLevelTest, BuiltLevelsSaveAndReadBack) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  ASSERT_TRUE(build(kExample)) << error;
  Page before = terrain();
  size_t count = objects().size();
  std::string p = box.levels("built.lev");
  ASSERT_TRUE(box.level.saveLevel(p, 0, static_cast<int>(p.size()) - 4)) << box.env.vars.messageLine2;
  box.level.resetToNew();
  ASSERT_TRUE(box.level.openLevel(p, 0, static_cast<int>(p.size()) - 4)) << box.env.vars.messageLine2;
  EXPECT_EQ(terrain().pixels, before.pixels);
  EXPECT_EQ(objects().size(), count);
  EXPECT_EQ(box.level.hints, "Dig down\r\nnear the start\r\n\r\nThen build");
}

}  // namespace
