// The window menu: Escape at the root opens it, it freezes the game, and
// Escape or a left click closes it again.
#include <gtest/gtest.h>

#include <vector>

#include "game/media/graphics.h"
#include "game/process/pageflip.h"
#include "game/screens/fade.h"
#include "game/screens/menu.h"
#include "game/screens/title.h"
#include "screen_fixture.h"

namespace {

using scrtest::ScreenTest;

// A game process of type 9 that counts its runs and the input it sees.
class GameProbe : public BaseProcCl {
 public:
  int type() const override { return 9; }
  int run(BaseProcCl*) override {
    ++runs;
    return 0;
  }
  int key(int code) override {
    keys.push_back(code);
    return 0;
  }
  int mouse(int event) override {
    events.push_back(event);
    return 0;
  }
  int runs = 0;
  std::vector<int> keys, events;
};

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    probe = new GameProbe;
    root.addChild(probe);
    root.addChild(new PageFlipProcCl);
  }
  GameProbe* probe = nullptr;
};

TEST_F(MenuTest, EscapeTogglesTheMenu) {
  EXPECT_EQ(root.key(27), 0);
  EXPECT_EQ(rootTypes(), (std::vector<int>{4, 9, 39}));
  ASSERT_NE(dynamic_cast<MenuProcCl*>(root.firstChild()->proc), nullptr);
  EXPECT_EQ(ui.log, std::vector<std::string>{"menu on"});
  EXPECT_EQ(probe->keys, std::vector<int>{27});  // the game saw it and let it pass

  // While the menu is up it takes every key, Escape closes it.
  EXPECT_EQ(root.key(80), PROC_STOP);
  EXPECT_EQ(root.key(-80), PROC_STOP);
  EXPECT_EQ(root.key(27), PROC_STOP);
  EXPECT_EQ(rootTypes(), (std::vector<int>{9, 39}));
  EXPECT_EQ(ui.log, (std::vector<std::string>{"menu on", "menu off"}));
  EXPECT_EQ(probe->keys, std::vector<int>{27});
}

TEST_F(MenuTest, TheMenuFreezesEverythingAfterIt) {
  root.key(27);
  const int frames = presenter.frames;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(root.run(nullptr), PROC_STOP);
  EXPECT_EQ(probe->runs, 0);
  EXPECT_EQ(presenter.frames, frames);  // the page flip stands still too

  root.key(27);
  root.run(nullptr);
  EXPECT_EQ(probe->runs, 1);
  EXPECT_EQ(presenter.frames, frames + 1);
}

TEST_F(MenuTest, NoTransitionAdvancesUnderTheMenu) {
  writeDefaultStyle();
  auto* title = new TitleProcCl(1);
  root.addChild(title);
  auto* fade = static_cast<FadeProcCl*>(title->firstChild()->proc);
  root.key(27);
  root.run(nullptr);
  root.run(nullptr);
  EXPECT_EQ(fade->size, 8);
  EXPECT_EQ(title->phase, 1);
}

TEST_F(MenuTest, MouseUnderTheMenu) {
  root.key(27);
  ui.log.clear();
  EXPECT_EQ(root.mouse(MOUSE_RIGHT_DOWN), PROC_STOP);
  EXPECT_EQ(root.mouse(MOUSE_MOVE), PROC_STOP);
  EXPECT_EQ(root.mouse(MOUSE_LEFT_UP), PROC_STOP);
  EXPECT_EQ(root.mouse(MOUSE_SET_CURSOR), PROC_STOP);
  EXPECT_EQ(ui.log, std::vector<std::string>{"arrow"});
  EXPECT_EQ(rootTypes(), (std::vector<int>{4, 9, 39}));
  EXPECT_TRUE(probe->events.empty());

  // A left click into the picture closes the menu; the game does not get it.
  EXPECT_EQ(root.mouse(MOUSE_LEFT_DOWN), PROC_STOP);
  EXPECT_EQ(rootTypes(), (std::vector<int>{9, 39}));
  EXPECT_EQ(ui.log, (std::vector<std::string>{"arrow", "menu off"}));
  EXPECT_TRUE(probe->events.empty());
}

TEST_F(MenuTest, AMenuThatCannotBeAttachedGoesAtTheNextRun) {
  ui.menuAttaches = false;
  root.key(27);
  EXPECT_EQ(rootTypes(), (std::vector<int>{4, 9, 39}));
  root.run(nullptr);
  EXPECT_EQ(rootTypes(), (std::vector<int>{9, 39}));
  EXPECT_EQ(probe->runs, 1);  // the frame is not lost
  EXPECT_EQ(ui.log, (std::vector<std::string>{"menu on", "menu off"}));
}

TEST_F(MenuTest, TheShownPictureStaysOnTheBackPage) {
  Page& front = *box.gfx.page(0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) front.set(x, y, static_cast<uint16_t>(x * 3 + y * 7));
  MenuProcCl menu(1);
  for (int y = 0; y < 480; y += 9)
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(backAt(x, y), static_cast<uint16_t>(x * 3 + y * 7));
}

}  // namespace
