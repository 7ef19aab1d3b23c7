// The level intro screen: its texts and map box, the input that plays or
// leaves, its animation, and the screens' pictures and their fallbacks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/media/graphics.h"
#include "game/screens/endscreens.h"
#include "game/screens/intro.h"
#include "screen_fixture.h"

namespace {

using scrtest::glyphsOf;
using scrtest::readText;
using scrtest::ScreenTest;

// Builds levels from recipes, opens the intro and result screens on them and reads back what they
// drew. Texts, map and picture are on a screen's own page as soon as it is constructed, so the
// tests of these run no frame; animation and transitions are checked on the back page after run().
// The level has to be loaded and the default style written before a screen is made, since its
// constructor draws from them. In the input test root owns the intro and passes it both frames and
// input.
lb::LevelRecipe caveLevel() {
  lb::LevelRecipe recipe;
  recipe.name = "Deep Cave";
  recipe.author = "Ann Example";
  recipe.pibbets = 40;
  recipe.toSave = 20;
  recipe.rate = 50;
  recipe.minutes = 5;
  recipe.seconds = 0;
  recipe.intro = "Dig down, then go right.\r\nMind the water!";
  return recipe;
}

class IntroTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writeDefaultStyle();
  }
  // Reads the screen's own page rather than the back page, so the result doesn't depend on how far
  // a transition has come.
  std::string text(const IntroProcCl& intro, Rect r) { return readText(*box.gfx.page(intro.page), r); }
};

TEST_F(IntroTest, ShowsTheLevelsTexts) {
  // The set holds two levels and the second is loaded, so "Level: 2" can't come from a default of
  // 1.
  loadLevel({caveLevel(), caveLevel()}, "Test.set", 2);
  IntroProcCl intro(1);
  ASSERT_GE(intro.page, 0);
  struct Line {
    Rect rect;
    std::string expected;
  };
  const Line lines[] = {
      {{4, 4, 640, 22}, "Deep Cave"},
      {{215, 26, 640, 44}, "Set: Test.set"},
      {{215, 48, 640, 66}, "Level: 2"},
      {{215, 70, 640, 88}, "By: Ann Example"},
      {{19, 140, 484, 158}, "Save 20 out of 40"},
      {{19, 165, 484, 183}, "Time Limit: 05:00"},
      {{19, 190, 484, 208}, "Release Rate: 50"},
      {{4, 260, 634, 454}, "Dig down, then go right.\rMind the water!"},
      {{4, 458, 640, 476}, "Left Click to Play or Right Click to Exit"},
  };
  for (const Line& l : lines) EXPECT_EQ(text(intro, l.rect), glyphsOf(l.expected)) << l.expected;
}

TEST_F(IntroTest, ALevelFileShowsNoSetAndNoNumber) {
  lb::LevelRecipe recipe = caveLevel();
  recipe.minutes = 12;
  recipe.seconds = 7;
  loadLevel({recipe}, "One.lev");
  IntroProcCl intro(1);
  // One rectangle spans the set line and the level line, so both have to be blank.
  EXPECT_EQ(text(intro, {215, 26, 640, 66}), "");
  EXPECT_EQ(text(intro, {215, 70, 640, 88}), glyphsOf("By: Ann Example"));
  EXPECT_EQ(text(intro, {19, 165, 484, 183}), glyphsOf("Time Limit: 12:07"));
}

TEST_F(IntroTest, ALongIntroWrapsAndIsCutOff) {
  lb::LevelRecipe recipe = caveLevel();
  // 42 glyphs fit in a line of 630 pixels; 9 lines fit above y = 454 - 18.
  recipe.intro.clear();
  for (int i = 0; i < 4; ++i) recipe.intro += std::string(50, 'B') + "\r\n";
  // The four long lines wrap into 42 + 8 glyphs and fill eight lines. The Cs make the ninth, at y
  // = 260 + 8 * 22 = 436, the last start that fits, and DDD would be the tenth.
  recipe.intro += std::string(40, 'C') + "\r\nDDD";
  loadLevel({recipe});
  IntroProcCl intro(1);
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += std::string(42, 'B') + "\n" + std::string(8, 'B') + "\n";
  expected += std::string(40, 'C');
  // The tenth line would be at y = 458: it is cut, and the footer is there alone.
  EXPECT_EQ(text(intro, {4, 260, 640, 480}), expected + "\n" + glyphsOf("Left Click to Play or Right Click to Exit"));
}

TEST_F(IntroTest, TheMapBox) {
  const uint16_t mapColour = 0x0333, elsewhere = 0x0555, brown = box.gfx.rgb(128, 64, 0);
  struct Case {
    int mapW, mapH;
    Rect shown;  // where the map appears on the screen
  };
  // The box holds at most 200 x 100. A map of 100 x 40 still fits when doubled and is shown as 200
  // x 80; 150 x 40 would become 300 wide, so it keeps its size; 300 x 120 is cut to the box.
  for (const Case& c : {Case{100, 40, {4, 26, 204, 106}}, Case{150, 40, {4, 26, 154, 66}},
                        Case{300, 120, {4, 26, 204, 126}}}) {
    SCOPED_TRACE(c.mapW);
    lb::LevelRecipe recipe = caveLevel();
    recipe.width = c.mapW * 5;
    recipe.height = c.mapH * 5;
    recipe.map = scrtest::solidPage(c.mapW, c.mapH, elsewhere);
    // Only the top left 200 x 100 gets the map colour. If the cut took another part of a larger
    // map, the second colour would show.
    for (int y = 0; y < std::min(c.mapH, 100); ++y)
      for (int x = 0; x < std::min(c.mapW, 200); ++x) recipe.map.set(x, y, mapColour);
    loadLevel({recipe});
    IntroProcCl intro(1);
    const Page& p = *box.gfx.page(intro.page);
    const Rect& s = c.shown;
    for (int y = s.top; y < s.bottom; y += 3)
      for (int x = s.left; x < s.right; x += 3) ASSERT_EQ(p.at(x, y), mapColour) << x << "," << y;
    // The steps of 3 can miss the last row and column, so the far corner is checked by itself.
    ASSERT_EQ(p.at(s.right - 1, s.bottom - 1), mapColour);
    // right and bottom lie just outside the map, so these four points are the corners of a brown
    // frame one pixel wide. One pixel further out the background has to show again.
    for (auto [x, y] : {std::pair{s.left - 1, s.top - 1}, std::pair{s.right, s.bottom}, std::pair{s.right, s.top},
                        std::pair{s.left - 1, s.bottom}})
      EXPECT_EQ(p.at(x, y), brown) << x << "," << y;
    EXPECT_EQ(p.at(s.right + 1, s.bottom + 1), scrtest::kIntroColour);
  }
}

TEST_F(IntroTest, InputPlaysOrLeavesOnceShown) {
  struct Case {
    bool isKey;
    int code;
    bool plays;
  };
  for (const Case& c : {Case{false, MOUSE_LEFT_DOWN, true}, Case{true, 13, true}, Case{true, 32, true},
                        Case{false, MOUSE_RIGHT_DOWN, false}, Case{true, 8, false}}) {
    SCOPED_TRACE(testing::Message() << c.isKey << " " << c.code);
    loadLevel({caveLevel()});
    auto* intro = new IntroProcCl(1);
    root.addChild(intro);
    // Sends the case's key or mouse event through root, the way real input reaches the screen.
    auto press = [&] { return c.isKey ? root.key(c.code) : root.mouse(c.code); };
    // Ignored while the screen opens.
    root.run(nullptr);
    EXPECT_EQ(press(), 0);
    EXPECT_EQ(childTypes(*intro), std::vector<int>{35});
    // With the run above this makes 49, the whole opening transition.
    for (int i = 0; i < 48; ++i) root.run(nullptr);
    ASSERT_EQ(intro->phase, 2);

    EXPECT_EQ(press(), 0);
    EXPECT_EQ(intro->phase, 3);
    EXPECT_EQ(intro->exitRequested, c.plays ? 0 : 1);
    // A second press in phase 3 must not add another fade, or the child list below would hold two.
    EXPECT_EQ(press(), 0);  // no second transition
    EXPECT_EQ(childTypes(*intro), std::vector<int>{36});
    for (int i = 0; i < 47; ++i) root.run(nullptr);
    // Phase 4 is set by the fade's last frame, but the intro stays at the root until its next run
    // sees it.
    ASSERT_EQ(intro->phase, 4);
    EXPECT_EQ(rootTypes(), std::vector<int>{6});
    root.run(nullptr);  // the intro goes; playing starts the driver
    EXPECT_EQ(rootTypes(), c.plays ? std::vector<int>{9} : std::vector<int>{});
    // Removes the driver that a playing case leaves behind, so the next case starts with an empty
    // root.
    root.killRange(1, 1);
  }
}

// Both speeds have to show the same picture at the same time: frame 57 at divisor 1 gives 57 % 24
// / 8 = 1, and so does frame 30 at divisor 2, with 60 % 24 / 8 = 1.
TEST_F(IntroTest, IdleAnimation) {
  loadLevel({caveLevel()});
  for (int fd : {1, 2}) {
    SCOPED_TRACE(fd);
    box.clock.setDivisor(fd);
    // The game's generator and r get the same seed, so r foretells the screen's draw. The result
    // lies between 3 and 8. Seeding comes before the constructor so that no draw is missed.
    gameRng().seed(99);
    Rng15 r;
    r.seed(99);
    const int extra = r.next() % 6 + 3;
    IntroProcCl intro(1);
    // Each run adds fd ticks: 241 runs give 241 at divisor 1, and 121 runs give 242 at divisor 2.
    const int chosenAt = 240 / fd + 1;  // the run after which idleTicks exceeds 240
    for (int k = 0; k < chosenAt; ++k) {
      // Read before the run, because the run that ends the transition sets phase 2 but still shows
      // the fade's picture.
      const bool shown = intro.phase == 2;
      intro.run(&root);
      if (!shown) continue;
      // The three-picture loop, each picture for 8 frames at 60 frames per second.
      ASSERT_EQ(backAt(516, 110), scrtest::kIntroAnimBase + (k * fd % 24) / 8) << k;
      // The extra picture's place stays background up to and including the run that chooses it;
      // the following run is the first to draw it.
      ASSERT_EQ(backAt(410, 90), scrtest::kIntroColour) << k;
    }
    EXPECT_EQ(intro.extraFrame, extra);
    intro.run(&root);
    EXPECT_EQ(backAt(410, 90), scrtest::kIntroAnimBase + extra);
    runTimes(intro, 100);
    EXPECT_EQ(intro.extraFrame, extra);  // it stays
    EXPECT_EQ(backAt(410, 90), scrtest::kIntroAnimBase + extra);
  }
}

TEST_F(IntroTest, AnInvalidLevelStyleGivesAnEmptyScreen) {
  loadLevel({caveLevel()});
  // Dropped after loading, so there is a level but no style. Pages and generator state are noted
  // afterwards, to show that the screens take nothing from either.
  levelStyle.reset();
  const int pages = freeWorkPages();
  const uint32_t rng = gameRng().state();
  for (const std::function<BaseProcCl*()>& make :
       {std::function<BaseProcCl*()>([] { return new IntroProcCl(1); }), std::function<BaseProcCl*()>([] {
          return new GoodEndProcCl;
        }),
        std::function<BaseProcCl*()>([] { return new BadEndProcCl; })}) {
    std::unique_ptr<BaseProcCl> screen(make());
    auto& s = static_cast<PictureScreenProcCl&>(*screen);
    EXPECT_EQ(s.page, -1);
    EXPECT_EQ(screen->childCount(), 0);
    EXPECT_EQ(freeWorkPages(), pages);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(screen->run(&root), 0);
    EXPECT_EQ(screen->mouse(MOUSE_LEFT_DOWN), 0);
    // Still 0 after 60 runs and a click: no transition was ever started, so nothing moves the
    // phase.
    EXPECT_EQ(s.phase, 0);
    EXPECT_EQ(screen->childCount(), 0);
  }
  EXPECT_EQ(gameRng().state(), rng);  // no rhyme was drawn
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(IntroTest, PicturesComeFromTheLevelStyleElseTheDefaultStyle) {
  struct Screen {
    int image;
    std::function<PictureScreenProcCl*()> make;
    uint16_t defaultColour;
  };
  const Screen screens[] = {
      {2, [] { return new IntroProcCl(1); }, scrtest::kIntroColour},
      {3, [] { return new GoodEndProcCl; }, scrtest::kWonColour},
      {4, [] { return new BadEndProcCl; }, scrtest::kLostColour},
  };
  const uint16_t levelColour = scrtest::kLevelIntroColour;
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.image);
    // From the level style.
    std::map<int, Page> own;
    // The picture is only 16 x 12, so finding its colour at (639, 479) also shows that it was
    // stretched over the whole page.
    own.emplace(s.image, scrtest::solidPage(16, 12, levelColour));
    loadLevel({caveLevel()}, "Test.set", 1, own);
    {
      std::unique_ptr<PictureScreenProcCl> screen(s.make());
      EXPECT_EQ(pageAt(screen->page, 639, 479), levelColour);
    }
    // From the default style.
    loadLevel({caveLevel()}, "Test.set", 1, {});
    {
      std::unique_ptr<PictureScreenProcCl> screen(s.make());
      EXPECT_EQ(pageAt(screen->page, 639, 479), s.defaultColour);
      EXPECT_TRUE(ui.boxes.empty());
    }
    // From neither: fatal, and the screen carries on with a blank page.
    auto images = scrtest::defaultImages();
    images.erase(s.image);
    writeDefaultStyle(images);
    {
      const int pages = freeWorkPages();
      std::unique_ptr<PictureScreenProcCl> screen(s.make());
      EXPECT_EQ(ui.boxes, std::vector<std::string>{"Invalid Image in Default Style"});
      EXPECT_GE(screen->page, 0);
      // Destroyed before counting, as its page is in use until then.
      screen.reset();
      EXPECT_EQ(freeWorkPages(), pages);  // the page and the sheet are freed
    }
    // The box log, the crash state and the default style are all put back, or the missing image
    // would carry over into the next screen's checks.
    ui.boxes.clear();
    resetCrashState();
    writeDefaultStyle();
  }
}

TEST_F(IntroTest, NoFreePageIsFatal) {
  loadLevel({caveLevel()});
  std::vector<int> taken;
  for (int p; (p = box.gfx.createPage(8, 8, -2)) >= 0;) taken.push_back(p);
  {
    IntroProcCl intro(1);
    EXPECT_EQ(intro.page, -1);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.front(), "Invalid Image in Default Style");  // no page for the picture either
    // Looked up anywhere in the list, since the picture's failure is reported first.
    EXPECT_NE(std::find(ui.boxes.begin(), ui.boxes.end(), "Out of Graphic Pages"), ui.boxes.end());
  }
  for (int p : taken) box.gfx.freePage(p);
}

TEST_F(IntroTest, LeavingBlackensTheScreenAndFreesThePages) {
  loadLevel({caveLevel()});
  const int pages = freeWorkPages();
  auto intro = std::make_unique<IntroProcCl>(1);
  // 60 runs are more than the 49 of the opening, so the picture is fully shown before the screen
  // is destroyed.
  runTimes(*intro, 60);
  EXPECT_NE(backAt(320, 240), 0);
  const int frames = presenter.frames;
  // The destructor blackens both the back page and page 0 and presents once, so the old picture
  // isn't left standing.
  intro.reset();
  EXPECT_EQ(freeWorkPages(), pages);
  EXPECT_EQ(backAt(320, 240), 0);
  EXPECT_EQ(box.gfx.page(0)->at(320, 240), 0);
  EXPECT_EQ(presenter.frames, frames + 1);
}

}  // namespace
