// The road of one level through the real game step: title, choose-level
// dialog, intro, play, the result screen and its retry, with the window menu
// on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/app/gameapp.h"
#include "game/app/systemvars.h"
#include "game/process/advall.h"
#include "game/screens/intro.h"
#include "game/screens/title.h"
#include "screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using scrtest::Bytes;

void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCrashState();
    G.ui = &ui;
    folder = fs::temp_directory_path() / ("zab-road-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Styles");
    fs::create_directories(folder / "Sets");
    writeFile(folder / "zabrun2", {0x7f, 'E', 'L', 'F'});
    writeFile(folder / "Styles" / "Default.sty",
              scrtest::withImages(lb::buildStyle(lb::testStyle("Default")), scrtest::defaultImages()));
    writeFile(folder / "Styles" / "Test.sty", lb::buildStyle(lb::testStyle("Test")));
    lb::LevelRecipe a, b;
    a.name = "First";
    b.name = "Second";
    writeFile(folder / "Sets" / "Road.set", lb::buildSet("Road", {lb::buildLevel(a), lb::buildLevel(b)}));
    GameStartOptions o;
    o.currentDirectory = folder.string();
    o.seed = 1;
    ASSERT_TRUE(app.create(o));
    programVars()->writeOnExit = false;
    G.playing->musicEnabled = false;
  }
  void TearDown() override {
    app.destroy();
    G.ui = nullptr;
    resetCrashState();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  BaseProcCl* first() { return G.root->firstChild() ? G.root->firstChild()->proc : nullptr; }
  // Runs game steps until the root's first child has this type; false after `limit`.
  bool stepUntilFirst(int type, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (first() && first()->type() == type) return true;
      app.stepIfDue();
    }
    return first() && first()->type() == type;
  }
  template <typename Screen>
  bool stepUntilShown(int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      auto* s = dynamic_cast<Screen*>(first());
      if (s && s->phase == 2) return true;
      app.stepIfDue();
    }
    return false;
  }

  fs::path folder;
  scrtest::ScreenUi ui;
  GameApp app;
};

TEST_F(Road, FromTheTitleToARetry) {
  ASSERT_TRUE(stepUntilFirst(5));
  ASSERT_TRUE(stepUntilShown<TitleProcCl>());

  // The title asks for a level and closes; the step loads it and shows its intro.
  ui.dialogChoice = "Road.set";
  ui.dialogLevel = 2;
  app.keyEvent(13);
  EXPECT_EQ(ui.log, std::vector<std::string>{"dialog"});
  ASSERT_TRUE(stepUntilFirst(6));
  EXPECT_EQ(G.level->stats.name, "Second");
  ASSERT_TRUE(stepUntilShown<IntroProcCl>());

  // Escape brings up the menu, which freezes the intro; Escape again goes on.
  app.keyEvent(27);
  EXPECT_EQ(first()->type(), 4);
  app.stepIfDue();
  app.keyEvent(27);
  EXPECT_EQ(first()->type(), 6);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"dialog", "menu on", "menu off"}));

  // A click plays: the driver opens with its transition.
  app.mouseEvent(MOUSE_LEFT_DOWN, 320, 240);
  ASSERT_TRUE(stepUntilFirst(9));
  auto* driver = static_cast<AdvAllProcCl*>(first());
  for (int i = 0; i < 100 && driver->phase != 2; ++i) app.stepIfDue();
  ASSERT_EQ(driver->phase, 2);

  // The level ends with nobody saved: the lost screen, whose click retries.
  G.playing->saved = 0;
  driver->startClosing();
  ASSERT_TRUE(stepUntilFirst(8));
  ASSERT_TRUE(stepUntilShown<PictureScreenProcCl>());
  app.mouseEvent(MOUSE_LEFT_DOWN, 320, 240);
  ASSERT_TRUE(stepUntilFirst(6));
  EXPECT_EQ(G.level->stats.name, "Second");
  EXPECT_EQ(G.level->levelNumber, 2);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Road, TheWonScreenOnTheLastLevelLeadsBackToTheTitle) {
  ASSERT_TRUE(stepUntilFirst(5));
  ASSERT_TRUE(G.nextLevel->request("Road.set", 2));
  ASSERT_TRUE(stepUntilShown<TitleProcCl>());
  app.mouseEvent(MOUSE_LEFT_DOWN, 10, 10);
  EXPECT_TRUE(ui.log.empty());  // a level was waiting: no dialog
  ASSERT_TRUE(stepUntilShown<IntroProcCl>());
  app.mouseEvent(MOUSE_LEFT_DOWN, 10, 10);
  ASSERT_TRUE(stepUntilFirst(9));
  G.playing->saved = G.level->stats.toSave;
  static_cast<AdvAllProcCl*>(first())->startClosing();
  ASSERT_TRUE(stepUntilFirst(7));
  ASSERT_TRUE(stepUntilShown<PictureScreenProcCl>());
  app.mouseEvent(MOUSE_LEFT_DOWN, 10, 10);
  ASSERT_TRUE(stepUntilFirst(5));
  EXPECT_EQ(G.nextLevel->requested, 0);
}

}  // namespace
