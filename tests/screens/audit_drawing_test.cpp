// How the screens draw: a screen's transition works on the picture the screen
// has just drawn, and the animation sheets show white as transparent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/media/graphics.h"
#include "game/screens/endscreens.h"
#include "game/screens/fade.h"
#include "game/screens/intro.h"
#include "game/screens/title.h"
#include "screen_fixture.h"

namespace {

using scrtest::ScreenTest;

class DrawingTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    lb::LevelRecipe recipe;
    recipe.toSave = 20;
    recipes = {recipe};
  }
  std::vector<lb::LevelRecipe> recipes;
};

TEST_F(DrawingTest, TheOpeningTransitionShrinksTheScreensOwnPicture) {
  writeDefaultStyle();
  loadLevel(recipes);
  playing->saved = 25;
  struct Screen {
    const char* name;
    std::function<BaseProcCl*()> make;
    uint16_t picture;  // the colour at (10, 10) once the screen is shown
    bool wholePage;    // the picture covers the whole screen
  };
  const Screen screens[] = {
      {"title", [] { return new TitleProcCl(1); }, scrtest::kTitleColour, false},
      {"intro", [] { return new IntroProcCl(1); }, scrtest::kIntroColour, true},
      {"won", [] { return new GoodEndProcCl; }, scrtest::kWonColour, true},
      {"lost", [] { return new BadEndProcCl; }, scrtest::kLostColour, true},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    // Left over from before: a white back page.
    box.gfx.fill(2, nullptr, scrtest::kWhite);
    std::unique_ptr<BaseProcCl> screen(s.make());
    screen->run(&root);
    // The first frame is the screen's picture reduced to 8 x 5 pixels and
    // darkened by 30: each of these colours turns black. Where the picture
    // covers the screen, the white of the previous one does not show through.
    EXPECT_EQ(backAt(10, 10), 0);
    if (s.wholePage) {
      EXPECT_EQ(backAt(639, 479), 0);
    }
    runTimes(*screen, 48);
    EXPECT_EQ(backAt(10, 10), s.picture);
  }
}

// A white sheet of `count` L-shaped sprites of w x h, 2 pixels apart: only the
// top row and the left column of each have colour base + i, the rest of its
// rectangle is white.
Page lSheetOf(int count, int w, int h, uint16_t base) {
  Page p = scrtest::solidPage(count * (w + 2) + 2, h + 4, scrtest::kWhite);
  for (int i = 0; i < count; ++i) {
    const int left = 2 + i * (w + 2);
    const uint16_t c = static_cast<uint16_t>(base + i);
    for (int x = left; x < left + w; ++x) p.set(x, 2, c);
    for (int y = 2; y < 2 + h; ++y) p.set(left, y, c);
  }
  return p;
}

TEST_F(DrawingTest, AnimationSheetsShowWhiteAsTransparent) {
  constexpr int kW = 12, kH = 12;
  auto images = scrtest::defaultImages();
  images[6] = lSheetOf(6, kW, kH, scrtest::kFallerBase);
  images[7] = lSheetOf(9, kW, kH, scrtest::kIntroAnimBase);
  images[8] = lSheetOf(11, kW, kH, scrtest::kWonAnimBase);
  writeDefaultStyle(images);
  loadLevel(recipes);
  playing->saved = 25;

  // A sprite drawn at (x, y): its own colour on the L, the picture elsewhere.
  auto expectSprite = [&](int x, int y, uint16_t colour, uint16_t picture) {
    EXPECT_EQ(backAt(x, y), colour);
    EXPECT_EQ(backAt(x + kW - 1, y), colour);
    EXPECT_EQ(backAt(x, y + kH - 1), colour);
    EXPECT_EQ(backAt(x + 1, y + 1), picture);
    EXPECT_EQ(backAt(x + kW - 1, y + kH - 1), picture);
  };

  {
    SCOPED_TRACE("title");
    TitleProcCl title(1);
    runTimes(title, 49);
    ASSERT_EQ(title.phase, 2);
    // Every pibbet but the first re-enters above the screen; the first one
    // stands still inside the 64 x 48 title picture and keeps its frame.
    for (auto& a : title.anims) a.y = 600;
    auto& a = title.anims[0];
    a.active = 1;
    a.x = 20;
    a.y = 16;
    a.dy = 0;
    a.firstFrame = a.frame = 3;
    a.lastFrame = 5;
    a.ticks = 1;
    title.run(&root);
    expectSprite(20, 16, scrtest::kFallerBase + 3, scrtest::kTitleColour);
  }
  {
    SCOPED_TRACE("intro");
    IntroProcCl intro(1);
    runTimes(intro, 49);
    intro.blinkTicks = 8;
    intro.extraFrame = 5;
    intro.run(&root);
    expectSprite(516, 110, scrtest::kIntroAnimBase + 1, scrtest::kIntroColour);
    expectSprite(410, 90, scrtest::kIntroAnimBase + 5, scrtest::kIntroColour);
  }
  {
    SCOPED_TRACE("won");
    GoodEndProcCl won;
    runTimes(won, 49);
    won.thrownTicks = 0;
    won.thrownFrame = 9;
    won.thrownPos[0] = 300 * 16;
    won.thrownPos[1] = 200 * 16;
    won.thrownVel[0] = won.thrownVel[1] = 0;
    won.walkerTicks = 16;  // sprite 3
    won.walkerPos[0] = 100;
    won.walkerPos[1] = 10;
    won.run(&root);
    expectSprite(300, 200, scrtest::kWonAnimBase + 9, scrtest::kWonColour);
    expectSprite(100, 10, scrtest::kWonAnimBase + 3, scrtest::kWonColour);
  }
}

}  // namespace
