// The page flip: the back page goes to the front page with the vertical-blank
// setting, and the frame clock starts the wait for the next frame.
#include "game/process/pageflip.h"

#include <gtest/gtest.h>

#include "game/core/frameclock.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "media/graphics_fixture.h"

namespace {

class PageFlipTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    vars.waitVSync = 0;
    G.sys = &vars;
    G.clock = &clock;
  }
  void TearDown() override {
    G.sys = nullptr;
    G.clock = nullptr;
    GraphicsTest::TearDown();
  }
  GameVars vars;
  FrameClock clock;
};

TEST_F(PageFlipTest, TheProcessPresentsEveryFrameItRuns) {
  BaseProcCl root;
  root.addChild(new PageFlipProcCl);
  EXPECT_NE(root.findChild(PROC_PAGEFLIP), nullptr);
  fillPage(page(2), nullptr, 0x2468);
  EXPECT_EQ(root.run(nullptr), 0);
  EXPECT_EQ(page(0).at(639, 479), 0x2468);
  EXPECT_FALSE(gfx.lastWaitVSync());
  EXPECT_TRUE(clock.waitPending());

  clock.endWait(clock.now());
  root.setActiveRange(0, PROC_PAGEFLIP, PROC_PAGEFLIP);
  fillPage(page(2), nullptr, 0x1357);
  EXPECT_EQ(root.run(nullptr), 0);
  EXPECT_EQ(page(0).at(0, 0), 0x2468);
  EXPECT_FALSE(clock.waitPending());

  // The flip survives the removal of every screen.
  root.killRange(PROC_SCREEN_LOW, PROC_SCREEN_HIGH);
  EXPECT_EQ(root.childCount(), 1);
}

TEST_F(PageFlipTest, AFrameNotShownStartsNoWait) {
  vars.waitVSync = 1;
  EXPECT_TRUE(presentFrame());
  EXPECT_TRUE(gfx.lastWaitVSync());
  EXPECT_TRUE(clock.waitPending());
  clock.endWait(clock.now());

  gfx.setActive(false);
  EXPECT_FALSE(presentFrame());
  EXPECT_FALSE(clock.waitPending());
  gfx.setActive(true);
  gfx.freePage(0);
  EXPECT_FALSE(presentFrame());
  EXPECT_FALSE(clock.waitPending());

  // Without system variables the frame waits for the vertical blank.
  G.sys = nullptr;
  ASSERT_TRUE(gfx.createPrimary(2));
  EXPECT_TRUE(presentFrame());
  EXPECT_TRUE(gfx.lastWaitVSync());
}

}  // namespace
