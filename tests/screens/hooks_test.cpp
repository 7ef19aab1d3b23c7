// The factories the game step and the game driver use make the screens and
// transitions, and the driver hands over to the result screens.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/app/gameapp.h"
#include "game/process/advall.h"
#include "game/screens/endscreens.h"
#include "game/screens/intro.h"
#include "game/screens/title.h"
#include "screen_fixture.h"

namespace {

using scrtest::ScreenTest;

// Makes screens and transitions through the factories and tells them apart by their type numbers,
// then lets the driver use the same transitions by itself. The driver's phase links the steps: its
// opening fade takes it from 1 to 2, startClosing() sets 3, and at 4 the next run replaces the
// driver with a result screen. That choice compares the saved count with the level's toSave of 20,
// so the level is loaded before a driver is made.
class HooksTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writeDefaultStyle();
    lb::LevelRecipe recipe;
    recipe.toSave = 20;
    loadLevel({recipe});
  }
};

TEST_F(HooksTest, TheHooksMakeTheScreens) {
  struct Case {
    std::function<BaseProcCl*()> make;
    int type;
  };
  const DriverHooks hooks = gameDriverHooks();
  for (const Case& c : {Case{newTitleScreen, 5}, Case{newIntroScreen, 6}, Case{hooks.wonScreen, 7},
                        Case{hooks.lostScreen, 8}}) {
    std::unique_ptr<BaseProcCl> p(c.make());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type(), c.type);
    EXPECT_EQ(childTypes(*p), std::vector<int>{35});  // each opens with a transition
  }
  int phase = 0;
  std::unique_ptr<BaseProcCl> opening(hooks.openingFade(&phase));
  EXPECT_EQ(opening->type(), 35);
  EXPECT_EQ(phase, 1);
  // Both fades share one phase integer, and the later constructor overwrites the 1 with 3.
  std::unique_ptr<BaseProcCl> closing(hooks.closingFade(&phase));
  EXPECT_EQ(closing->type(), 36);
  EXPECT_EQ(phase, 3);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(HooksTest, TheDriverOpensAndClosesWithTransitions) {
  auto* driver = new AdvAllProcCl;
  root.addChild(driver);
  EXPECT_EQ(driver->phase, 1);
  EXPECT_EQ(childTypes(*driver).back(), 35);
  for (int i = 0; i < 49; ++i) root.run(nullptr);
  EXPECT_EQ(driver->phase, 2);

  driver->startClosing();
  EXPECT_EQ(driver->phase, 3);
  EXPECT_EQ(childTypes(*driver).back(), 36);
}

TEST_F(HooksTest, AFinishedLevelHandsOverToItsResultScreen) {
  // 19 is one short of toSave and leads to the lost screen, 8; 20 just reaches it and leads to the
  // won screen, 7.
  for (int saved : {19, 20}) {
    SCOPED_TRACE(saved);
    // Clears the result screen of the round before, which rootTypes() would otherwise list as
    // well.
    root.killRange(1, 1);
    playing->saved = saved;
    auto* driver = new AdvAllProcCl;
    root.addChild(driver);
    // Stands in for a finished closing fade, so a single run is enough for the hand-over.
    driver->phase = 4;
    root.run(nullptr);
    EXPECT_EQ(rootTypes(), std::vector<int>{saved < 20 ? 8 : 7});
  }
}

}  // namespace
