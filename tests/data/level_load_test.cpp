// Loading whole levels with their style: sections, refusals, the sprite-set
// cache and the effect and music tables.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/objfactory.h"
#include "level_builder.h"

namespace {

// Writes small style, set and level files into a sandbox, loads them through loadLevelForPlay and
// checks the level, style and play state that result. The fixture's SetUp opens the default style
// and its media first, because the music table of a loaded level falls back on it. A test then
// calls open to write and open its levels, and load as often as it needs on the same level, style
// and play objects. That reuse lets the tests see what is cached, replaced or cleared between
// loads. The LevelEffects tests build their own sandbox, since they also need a sound system.
class LevelLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::StyleRecipe def = lb::testStyle("Default");
    // The default style has music 1 and 2 and the level style 2 and 3, so number 2 shows which
    // style wins when both define it.
    def.music = {1, 2};
    ASSERT_TRUE(box.write("Styles", "Default.sty", lb::buildStyle(def)));
    ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
    ASSERT_TRUE(box.defaultStyle->loadMedia());
    lb::StyleRecipe test = lb::testStyle();
    test.music = {2, 3};
    ASSERT_TRUE(box.write("Styles", "Test.sty", lb::buildStyle(test)));
    play = std::make_unique<PlayingCl>();
  }

  // Writes levels as a set file (or one level as a level file) and opens it.
  bool open(const std::vector<lb::LevelRecipe>& recipes, const std::string& name = "test.set") {
    std::vector<uint8_t> bytes;
    // The name's ending picks both the format and the folder. A .lev file holds one level, so only
    // the first recipe is used.
    if (name.ends_with(".lev")) {
      bytes = lb::buildLevel(recipes.front());
    } else {
      std::vector<std::vector<uint8_t>> levels;
      for (const auto& s : recipes) levels.push_back(lb::buildLevel(s));
      bytes = lb::buildSet("Test Set", levels);
    }
    // The file has to be on disk before openSet looks for it; the && also skips opening when the
    // write failed.
    return box.write(name.ends_with(".lev") ? "Levels" : "Sets", name, bytes) && set.openSet(name);
  }

  // Passes the same level, style and play objects each time, so a second call meets whatever the
  // first one left behind.
  bool load(int number) { return loadLevelForPlay(set, number, level, style, *play); }

  // Declared first so that it is destroyed last: its destructor clears the G pointers and deletes
  // the folder, which must not happen while the level, style and play state still exist.
  lb::Sandbox box;
  SetCl set;
  LevelCl level;
  StyleCl style;
  std::unique_ptr<PlayingCl> play;
};

TEST_F(LevelLoad, ReadsEverySectionAndAttachesTheObjects) {
  lb::LevelRecipe recipe;
  recipe.name = "Wide";
  recipe.width = 960;
  recipe.height = 400;
  recipe.viewX = 700;  // beyond 960 - 320
  recipe.viewY = 300;  // beyond 400 - 200
  recipe.rate = 42;
  // Pairs of skill and uses: skill 0 gets 3 and skill 7 gets 9, and the skills not listed must
  // come out as 0.
  recipe.tools = {{0, 3}, {7, 9}};
  recipe.objects = {lb::box(BOX_METAL, 0, 0, 50, 50), lb::styleObject(lb::DEF_WINDOW, 100, 100, 1),
                  lb::box(BOX_ONEWAY_LEFT, 60, 0, 80, 50), lb::styleObject(lb::DEF_WATER, 200, 350)};
  ASSERT_TRUE(open({recipe}));
  ASSERT_TRUE(load(1));

  EXPECT_EQ(level.stats.name, "Wide");
  EXPECT_EQ(level.stats.viewX, 640);
  EXPECT_EQ(level.stats.viewY, 200);
  EXPECT_EQ(play->view, (Rect{640, 200, 960, 400}));
  EXPECT_EQ(play->releaseRate, 42);
  EXPECT_EQ(level.skillCounts, (std::array<int, 8>{3, 0, 0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(play->skillCounts, level.skillCounts);
  // The builder makes the map a fifth of the level: 960 / 5 = 192 and 400 / 5 = 80.
  EXPECT_EQ(level.map.mapWidth, 192);
  EXPECT_EQ(level.map.mapHeight, 80);
  EXPECT_GE(level.map.liveMapPage, 0);
  EXPECT_EQ(level.width(), 960);
  // The builder's ground starts at three quarters of the height, 400 * 3 / 4 = 300, so row 299 is
  // the last empty one. Column 0 at these rows lies clear of both boxes.
  EXPECT_EQ(level.terrainAt(0, 299), 0);
  EXPECT_EQ(level.terrainAt(0, 300), TERRAIN_SOLID);
  EXPECT_EQ(level.pibbetSprites.spriteCount, 8);
  EXPECT_EQ(level.objectSprites.objectCount, lb::DEF_COUNT);
  EXPECT_EQ(level.standardSprites.spriteCount, 70);
  EXPECT_EQ(level.spritesLoaded(), 1);
  EXPECT_EQ(level.setTitle, "Test Set");
  EXPECT_EQ(level.levelNumber, 1);
  // Loading opens the set and style files for reading, and both must be closed again once it is
  // done.
  EXPECT_EQ(set.streamOpen, 0);
  EXPECT_EQ(style.streamOpen, 0);

  // Boxes act at attach time and leave the ring.
  std::vector<int> categories;
  // Four objects were written, but only the window and the water remain, in file order.
  for (ObjNode* n = level.firstObject(); n; n = level.nextObject(n)) categories.push_back(n->object->category());
  EXPECT_EQ(categories, (std::vector<int>{OBJ_KIND_WINDOW, OBJ_KIND_CONSTANT}));

  // Music: the default style's entries, the level style's over them.
  EXPECT_EQ(level.music(1), &box.defaultStyle->music[1]);
  EXPECT_EQ(level.music(2), &style.music[2]);
  EXPECT_EQ(level.music(3), &style.music[3]);
  EXPECT_EQ(level.music(4), nullptr);
  EXPECT_EQ(level.music(41), nullptr);
  // Neither style has effects: every number plays nothing.
  ASSERT_TRUE(level.hasEffectTable());
  // The table exists even when empty, and each number from 0 to 40 gives null rather than an entry
  // without sound.
  for (int n = 0; n <= 40; ++n) EXPECT_EQ(level.effect(n), nullptr) << n;
}

// The label becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The change is a plain function pointer, so the lambdas given for it cannot capture
// anything.
struct RefusedLevel {
  const char* label;
  void (*change)(lb::LevelRecipe&);
};

class LevelRefused : public LevelLoad, public ::testing::WithParamInterface<RefusedLevel> {};

TEST_P(LevelRefused, FailsTheLoad) {
  lb::LevelRecipe recipe;
  GetParam().change(recipe);
  // Opening must still succeed, because the set reads as a whole; it is the load of the level that
  // refuses. A failed load must close both streams just as a good one does.
  ASSERT_TRUE(open({recipe}));
  EXPECT_FALSE(load(1));
  EXPECT_EQ(set.streamOpen, 0);
  EXPECT_EQ(style.streamOpen, 0);
}

// Each case spoils one thing in a recipe that otherwise loads. The version cases index the array
// by directory entry. StyleOutsideTheFolder names a path that leads back to the real Test.sty, so
// it is the form of the name that is refused and not a missing file. DEF_COUNT is 8, one past the
// last definition, 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRefused,
    ::testing::Values(
        RefusedLevel{"HeaderInLowerCase", [](lb::LevelRecipe& s) { s.header = "frugon mimblet level editor"; }},
        RefusedLevel{"HeaderVersion", [](lb::LevelRecipe& s) { s.versions[LEV_HEADER] = 0; }},
        RefusedLevel{"StyleVersion", [](lb::LevelRecipe& s) { s.versions[LEV_STYLE] = 2; }},
        RefusedLevel{"StatsVersion", [](lb::LevelRecipe& s) { s.versions[LEV_STATS] = 2; }},
        RefusedLevel{"ToolsVersion", [](lb::LevelRecipe& s) { s.versions[LEV_TOOLS] = 2; }},
        RefusedLevel{"MapVersion", [](lb::LevelRecipe& s) { s.versions[LEV_MAP] = 2; }},
        RefusedLevel{"ObjectsVersion", [](lb::LevelRecipe& s) { s.versions[LEV_OBJECTS] = 2; }},
        RefusedLevel{"TerrainVersion", [](lb::LevelRecipe& s) { s.versions[LEV_TERRAIN] = 2; }},
        RefusedLevel{"MissingStyle", [](lb::LevelRecipe& s) { s.style = "Missing.sty"; }},
        RefusedLevel{"StyleOutsideTheFolder", [](lb::LevelRecipe& s) { s.style = "../Styles/Test.sty"; }},
        RefusedLevel{"StyleInASubfolder", [](lb::LevelRecipe& s) { s.style = "Styles\\Test.sty"; }},
        RefusedLevel{"EmptyStyleName", [](lb::LevelRecipe& s) { s.style = ""; }},
        RefusedLevel{"Terrain320x199",
                     [](lb::LevelRecipe& s) {
                       s.height = 199;
                       // Keeps the map at a fifth of the new size, 320 / 5 = 64 and 199 / 5 = 39,
                       // so the height of 199 is the only thing left to refuse.
                       s.map = Page(64, 39);
                     }},
        RefusedLevel{"TerrainLargerThanStats", [](lb::LevelRecipe& s) { s.terrain = lb::groundPage(330, 200, 150); }},
        RefusedLevel{"ActivateOfSubtype2",
                     [](lb::LevelRecipe& s) { s.objects = {lb::styleObject(lb::DEF_ACT_WATER, 10, 10)}; }},
        RefusedLevel{"DefinitionOutsideTheStyle",
                     [](lb::LevelRecipe& s) { s.objects = {lb::styleObject(lb::DEF_COUNT, 10, 10)}; }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LevelLoad, RefusedStyleResetsTheLevelStyle) {
  lb::LevelRecipe good, missing;
  missing.style = "Missing.sty";
  ASSERT_TRUE(open({good, missing}));
  ASSERT_TRUE(load(1));
  EXPECT_FALSE(load(2));
  // The style opened for level 1 must not stay valid after level 2 failed to get its own.
  EXPECT_EQ(style.valid, 0);
}

TEST_F(LevelLoad, StyleNameInAnotherCaseIsFound) {
  lb::LevelRecipe recipe;
  recipe.style = "TEST.STY";
  ASSERT_TRUE(open({recipe}));
  ASSERT_TRUE(load(1));
  // The path holds the file's name as it is spelled on disk, not as the level spells it.
  EXPECT_EQ(style.path, box.sys->stylesFolder + "Test.sty");
}

TEST_F(LevelLoad, FailedObjectsKeepTheRingReadSoFarAndDropTheSprites) {
  lb::LevelRecipe recipe;
  // The first object is good and the second has no object class, so the load stops after one
  // object is attached. That one stays in the ring, while the sprites count as not loaded.
  recipe.objects = {lb::styleObject(lb::DEF_EXIT, 1, 1), lb::styleObject(lb::DEF_CON_TELE, 2, 2)};
  ASSERT_TRUE(open({recipe}));
  EXPECT_FALSE(load(1));
  EXPECT_EQ(level.objectCount(), 1);
  EXPECT_EQ(level.spritesLoaded(), 0);
}

TEST_F(LevelLoad, RetryKeepsTheSpriteSetsAndLevelTwoReloadsThem) {
  ASSERT_TRUE(open({lb::LevelRecipe{}, lb::LevelRecipe{}}));
  ASSERT_TRUE(load(1));
  const int sheet = level.pibbetSprites.pageIndex;
  // With a broken style file only a load that skips the sprite sets succeeds.
  ASSERT_TRUE(box.write("Styles", "Test.sty", {1, 2, 3}));
  ASSERT_TRUE(load(1));
  EXPECT_EQ(level.pibbetSprites.pageIndex, sheet);
  // Level 2 names the same style in the same set, yet its sprite sets are read again, which fails
  // on the three-byte file.
  EXPECT_FALSE(load(2));
}

TEST_F(LevelLoad, CacheFollowsTheFileNotTheTitle) {
  // Two level files with the same title ("NOTASET Untitled") and number, each
  // with its own style.
  lb::StyleRecipe other = lb::testStyle("Other");
  // Five pibbet frames instead of eight make it visible which style's sprites the level holds.
  other.pibbets = lb::spriteRow(5, 8, 10);
  ASSERT_TRUE(box.write("Styles", "Other.sty", lb::buildStyle(other)));
  lb::LevelRecipe a, b;
  b.style = "Other.sty";
  ASSERT_TRUE(open({a}, "a.lev"));
  ASSERT_TRUE(load(1));
  EXPECT_EQ(level.pibbetSprites.spriteCount, 8);
  ASSERT_TRUE(open({b}, "b.lev"));
  // Confirms the premise: the newly opened file has the same title as the level still loaded, so
  // title and number alone cannot tell the two apart.
  EXPECT_EQ(set.title, level.setTitle);
  ASSERT_TRUE(load(1));
  EXPECT_EQ(level.pibbetSprites.spriteCount, 5);

  // The same style for a second file: its sprite sets are read again too.
  lb::LevelRecipe c;
  c.style = "Other.sty";
  ASSERT_TRUE(open({c}, "c.lev"));
  // Broken only after the style served b.lev, so a load that reused those sprite sets would
  // succeed. The expected failure proves that they are read again.
  ASSERT_TRUE(box.write("Styles", "Other.sty", {1, 2, 3}));
  EXPECT_FALSE(load(1));
}

TEST_F(LevelLoad, BadTerrainAfterAGoodLevelClearsTheLevel) {
  lb::LevelRecipe good, bad;
  // The image is 210 rows high while the level's statistics still say 200, so the terrain is
  // refused after the other sections were read.
  bad.terrain = lb::groundPage(320, 210, 150);
  ASSERT_TRUE(open({good, bad}));
  ASSERT_TRUE(load(1));
  EXPECT_FALSE(load(2));
  EXPECT_EQ(level.spritesLoaded(), 0);
  // The set's title is "Test Set", so "Untitled" shows that the level went back to its defaults.
  EXPECT_EQ(level.setTitle, "Untitled");
  EXPECT_FALSE(level.hasTerrain());
  EXPECT_EQ(level.pibbetSprites.pageIndex, -1);
}

TEST_F(LevelLoad, LevelsOfOtherSizesReplaceTheTerrain) {
  lb::LevelRecipe small, large;
  large.width = 960;
  large.height = 400;
  ASSERT_TRUE(open({small, large}));
  // Counts the valid pages from index 3 up. Comparing this count between loads shows whether an
  // old terrain page was left behind.
  auto pagesInUse = [this]() {
    int used = 0;
    for (int p = 3; p < box.gfx.pageCount(); ++p) used += box.gfx.valid(p);
    return used;
  };
  ASSERT_TRUE(load(1));
  const int pages = pagesInUse();
  // Goes from small to large, back to small, to large again, and then loads the same level twice,
  // so growing, shrinking and an unchanged size are all covered.
  for (int n : {2, 1, 2, 2}) {
    ASSERT_TRUE(load(n)) << n;
    const int w = n == 1 ? 320 : 960, h = n == 1 ? 200 : 400;
    EXPECT_EQ(level.width(), w);
    EXPECT_EQ(level.height(), h);
    // The ground begins at row 150 or 300 depending on the level, so the row just above it must be
    // empty and the bottom row solid, checked in the last column.
    EXPECT_EQ(level.terrainAt(w - 1, h * 3 / 4 - 1), 0);
    EXPECT_EQ(level.terrainAt(w - 1, h - 1), TERRAIN_SOLID);
    EXPECT_EQ(pagesInUse(), pages) << n;
  }
}

TEST_F(LevelLoad, EveryPageIsReleasedByClear) {
  ASSERT_TRUE(open({lb::LevelRecipe{}}));
  ASSERT_TRUE(load(1));
  // The level and the style each give back their own pages, so both calls are needed before
  // counting.
  level.clear();
  style.reset();
  int used = 0;
  for (int p = 3; p < box.gfx.pageCount(); ++p) used += box.gfx.valid(p);
  EXPECT_EQ(used, 1);  // the play state's view page
}

}  // namespace

namespace {

// The default style's effects decode in the foreground or on a worker that is
// most likely still running when the level loads: the table and the slots come
// out the same either way.
TEST(LevelEffects, LevelStyleEffectsOverTheDefaultOnes) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "decoded on a worker" : "decoded in the foreground");
    lb::Sandbox box;
    SoundSystem sound;
    if (!sound.init(82)) GTEST_SKIP() << "no audio device";
    // The sandbox sets the other global pointers but not this one, so it has to be set before the
    // styles load their effects.
    G.sound = &sound;
    lb::StyleRecipe def = lb::testStyle("Default");
    def.sounds = {1, 2};
    // The default style gets 1, 2 and 5 to 40, which is 38 effects. Number 2 is shared with the
    // level style, 3 is the level style's alone, and 4 is left out of both.
    for (int n = 5; n <= 40; ++n) def.sounds.push_back(n);
    lb::StyleRecipe test = lb::testStyle();
    test.sounds = {2, 3};
    ASSERT_TRUE(box.write("Styles", "Default.sty", lb::buildStyle(def)));
    ASSERT_TRUE(box.write("Styles", "Test.sty", lb::buildStyle(test)));
    ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
    ASSERT_TRUE(box.defaultStyle->loadMedia(background));
    ASSERT_TRUE(box.write("Levels", "one.lev", lb::buildLevel(lb::LevelRecipe{})));
    {
      // An inner block, so that the level, style and play state are gone before the default style
      // and the sound system they use.
      SetCl set;
      LevelCl level;
      StyleCl style;
      PlayingCl play;
      ASSERT_TRUE(set.openSet("one.lev"));
      ASSERT_TRUE(loadLevelForPlay(set, 1, level, style, play));
      EXPECT_EQ(level.effect(1), &box.defaultStyle->effects[1]);
      EXPECT_EQ(level.effect(2), &style.effects[2]);
      EXPECT_EQ(level.effect(3), &style.effects[3]);
      // Neither style defines 4: it plays nothing.
      EXPECT_EQ(level.effect(4), nullptr);
      for (int n = 5; n <= 40; ++n) EXPECT_EQ(level.effect(n), &box.defaultStyle->effects[static_cast<size_t>(n)]) << n;
      // The default style's effects hold the lowest slots in record order,
      // the level style's the next ones.
      EXPECT_EQ(box.defaultStyle->effects[1].slot, 0);
      EXPECT_EQ(box.defaultStyle->effects[2].slot, 1);
      // From 5 on the slot is the number minus 3, so effect 40 holds slot 37, and the level
      // style's two effects follow in 38 and 39.
      EXPECT_EQ(box.defaultStyle->effects[40].slot, 37);
      EXPECT_EQ(style.effects[2].slot, 38);
      EXPECT_EQ(style.effects[3].slot, 39);
      // The default effect plays aloud through the level's table.
      ASSERT_NE(level.effect(40), nullptr);
      level.effect(40)->play(100, 0);
      EXPECT_TRUE(sound.copyPlaying(level.effect(40)->slot, 1));
      // The level goes first because its effect table points into the style that is reset next.
      level.clear();
      style.reset();
    }
    // The sound system is declared after the sandbox and so is destroyed before it. Left to the
    // sandbox's destructor, the default style would give its slots back too late.
    box.defaultStyle->reset();
    G.sound = nullptr;
  }
}

// A style reset or destroyed while its effects still decode waits for the
// worker and gives every slot back.
TEST(LevelEffects, ResetWhileEffectsDecode) {
  lb::Sandbox box;
  SoundSystem sound;
  if (!sound.init(82)) GTEST_SKIP() << "no audio device";
  G.sound = &sound;
  lb::StyleRecipe def = lb::testStyle("Default");
  // All 41 numbers from 0 to 40, to give the worker enough to do that it is likely still busy when
  // the style goes away.
  for (int n = 0; n <= 40; ++n) def.sounds.push_back(n);
  ASSERT_TRUE(box.write("Styles", "Default.sty", lb::buildStyle(def)));
  // Repeated because slots lost in one round would push the starting slot of a later load above 0.
  for (int round = 0; round < 3; ++round) {
    {
      // The first style is destroyed at the end of this block, right after its decoding began; the
      // second one below is reset explicitly instead.
      StyleCl style;
      ASSERT_TRUE(style.open("Default.sty", 0));
      ASSERT_TRUE(style.loadMedia(true));
    }
    StyleCl style;
    ASSERT_TRUE(style.open("Default.sty", 0));
    ASSERT_TRUE(style.loadMedia(true));
    style.reset();
    // A slot of -1 means the effect holds none.
    for (const EffectCl& e : style.effects) EXPECT_EQ(e.slot, -1);
    // Every slot is free again: a foreground load starts at slot 0.
    ASSERT_TRUE(style.open("Default.sty", 0));
    // Loaded in the foreground, so the slots can be checked as soon as the call returns.
    ASSERT_TRUE(style.loadMedia());
    EXPECT_EQ(style.effects[0].slot, 0) << round;
    EXPECT_EQ(style.effects[40].slot, 40) << round;
  }
  G.sound = nullptr;
}

}  // namespace
