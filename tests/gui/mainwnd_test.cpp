// The main window's game menu and accelerators: the actions with their texts
// and shortcuts, the menu bar over the picture, accelerators that work with
// the menu hidden and obey the enable rules, and the states an opened menu shows.
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "game/app/commands.h"
#include "game/app/cwm_mainwnd.h"
#include "game/app/gameapp.h"
#include "game_world.h"
#include "gui_app.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/overlaymenubar.h"

namespace {

// Records the keys that reach the game.
class KeyLog : public BaseProcCl {
 public:
  explicit KeyLog(std::vector<int>& keys) : keys_(keys) {}
  int type() const override { return 3; }
  int key(int code) override {
    keys_.push_back(code);
    return 0;
  }

 private:
  std::vector<int>& keys_;
};

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    wnd = std::make_unique<Cwm_MainWnd>(game, nullptr);
    wnd->loadGameMenu();
    wnd->resize(800, 600);
    wnd->show();
    wnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wnd.get()));
    G.root->addChild(new KeyLog(keys));
  }
  void TearDown() override {
    // The window's destroy handler deletes the game objects; the sandbox owns these.
    G.sys = nullptr;
    G.gfx = nullptr;
    G.clock = nullptr;
    G.counter = nullptr;
    G.defaultStyle = nullptr;
    wnd.reset();
  }
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) { QTest::keyClick(wnd.get(), key, mods); }
  QMenu* menu(const char* title) const {
    for (QAction* a : wnd->gameMenuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  }

  World world;
  GameApp game;
  std::unique_ptr<Cwm_MainWnd> wnd;
  std::vector<int> keys;
};

TEST_F(MainWindow, EveryCommandIsAWindowActionWithItsTextAndAccelerator) {
  for (const GameCommandSt& c : gameCommands()) {
    QAction* a = wnd->commandAction(c.id);
    ASSERT_NE(a, nullptr) << c.id;
    EXPECT_EQ(a->objectName(), QString::number(c.id));
    EXPECT_EQ(a->text(), QString::fromLatin1(c.menuText));
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.id;
    EXPECT_EQ(a->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(wnd->actions().contains(a)) << c.id;
  }
  // Each command sits in one of the three menus.
  int placed = 0;
  for (const char* title : {"&Game", "&Level", "&Hints"}) {
    QMenu* m = menu(title);
    ASSERT_NE(m, nullptr) << title;
    for (QAction* a : m->actions())
      if (!a->isSeparator()) {
        ++placed;
        EXPECT_NE(findCommand(a->objectName().toInt()), nullptr);
      }
  }
  EXPECT_EQ(placed, 11);
}

TEST_F(MainWindow, ShowsTheGameIconDrawnAtEachIconSize) {
  const QIcon icon = wnd->windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
    // The picture of that size itself, not another one scaled: a rounded
    // tile with see-through corners and an opaque middle.
    const QImage img = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(size - 1, size - 1)), 0);
    EXPECT_EQ(qAlpha(img.pixel(size / 2, size / 2)), 255);
  }
}

TEST_F(MainWindow, TheMenuBarLiesOverThePictureWhileAttached) {
  OverlayMenuBar* bar = wnd->gameMenuBar();
  const QRect picture = wnd->pictureRect();
  EXPECT_FALSE(bar->isVisible());
  ASSERT_TRUE(wnd->attachMenu());
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(bar->width(), wnd->width());
  EXPECT_EQ(wnd->pictureRect(), picture);
  EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
  wnd->resize(1024, 768);
  EXPECT_EQ(bar->width(), 1024);
  wnd->detachMenu();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(wnd->size(), QSize(1024, 768));
  // Resized while hidden: attached again, the bar spans the new width.
  wnd->resize(800, 600);
  ASSERT_TRUE(wnd->attachMenu());
  EXPECT_EQ(bar->width(), 800);
  EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
}

// The hidden bar measures its items only when attached; a font set while it
// is hidden lays them out as on a bar that was shown all along.
TEST_F(MainWindow, AFontSetWhileTheMenuBarIsHiddenTakesEffectWhenAttached) {
  OverlayMenuBar* bar = wnd->gameMenuBar();
  ASSERT_FALSE(bar->isVisible());
  QFont big = bar->font();
  big.setPointSize(big.pointSize() * 3);
  bar->setFont(big);
  ASSERT_TRUE(wnd->attachMenu());

  QWidget other;
  other.resize(800, 600);
  other.show();
  QMenuBar shown(&other);
  shown.setNativeMenuBar(false);
  for (QAction* a : bar->actions()) shown.addAction(a->text());
  shown.setFont(big);
  shown.setGeometry(0, 0, other.width(), shown.sizeHint().height());
  shown.show();
  QApplication::processEvents();
  ASSERT_FALSE(bar->actions().isEmpty());
  EXPECT_EQ(bar->height(), shown.height());
  EXPECT_EQ(bar->actionGeometry(bar->actions().back()), shown.actionGeometry(shown.actions().back()));
  QFont small = big;
  small.setPointSize(big.pointSize() / 3);
  EXPECT_GT(bar->actionGeometry(bar->actions().back()).right(),
            QFontMetrics(small).horizontalAdvance("&Game&Level&Hints"));
}

TEST_F(MainWindow, AcceleratorsWorkWithTheMenuHiddenAndOnlyWhenTheirRuleAllows) {
  ASSERT_FALSE(wnd->gameMenuBar()->isVisible());
  // No game driver: Restart is disabled; the key never reaches the game either.
  press(Qt::Key_R);
  EXPECT_EQ(findDriver(), nullptr);
  world.add(9);
  press(Qt::Key_R);
  ASSERT_NE(findDriver(), nullptr);
  EXPECT_EQ(findDriver()->closingStarts, 1);

  // Hints: a level with two, the accelerators step through them.
  world.hints(2, 0, 0);
  press(Qt::Key_N);
  EXPECT_EQ(G.playing->hintsOn, 0);
  press(Qt::Key_H);
  EXPECT_EQ(G.playing->hintIndex, 1);
  press(Qt::Key_N);
  EXPECT_EQ(G.playing->hintIndex, 2);
  press(Qt::Key_N);
  EXPECT_EQ(G.playing->hintIndex, 2);
  press(Qt::Key_P);
  EXPECT_EQ(G.playing->hintIndex, 1);
  press(Qt::Key_S);
  EXPECT_EQ(G.playing->hintsOn, 0);
  // The accelerator takes the key press (Ctrl+P never pauses); as with
  // accelerator tables, Ctrl itself and the releases still reach the game.
  for (int code : keys) EXPECT_TRUE(code == 17 || code < 0) << code;
  keys.clear();
  press(Qt::Key_P, Qt::NoModifier);
  EXPECT_EQ(keys, (std::vector<int>{80, -80}));

  press(Qt::Key_C);
  press(Qt::Key_V);
  EXPECT_TRUE(world.ui.calls.empty());
  press(Qt::Key_O);
  press(Qt::Key_X);
  EXPECT_EQ(world.ui.calls, (std::vector<std::string>{"options", "close", "quit 0"}));
}

TEST_F(MainWindow, AnOpenedMenuShowsWhichCommandsAreEnabled) {
  ASSERT_TRUE(wnd->attachMenu());
  world.add(9);
  world.hints(3, 1, 3);
  QMenu* hints = menu("&Hints");
  QMenu* level = menu("&Level");
  auto enabled = [this](int id) { return wnd->commandAction(id)->isEnabled(); };
  emit hints->aboutToShow();
  EXPECT_TRUE(enabled(CMD_FIRST_HINT));
  EXPECT_FALSE(enabled(CMD_NEXT_HINT));
  EXPECT_TRUE(enabled(CMD_PREVIOUS_HINT));
  EXPECT_TRUE(enabled(CMD_STOP_HINTS));
  emit hints->aboutToHide();
  emit level->aboutToShow();
  EXPECT_TRUE(enabled(CMD_RESTART));
  EXPECT_FALSE(enabled(CMD_CHOOSE));
  EXPECT_FALSE(enabled(CMD_VIEW_STATS));
  EXPECT_FALSE(enabled(CMD_SAVE_REPLAY));
  EXPECT_FALSE(enabled(CMD_LOAD_REPLAY));
  emit level->aboutToHide();
  // Closed again, the actions wait for their accelerators; the rule decides then.
  for (const GameCommandSt& c : gameCommands()) EXPECT_TRUE(enabled(c.id)) << c.id;
}

TEST_F(MainWindow, ACommandDoesNotEnterTheGameWhileAnInputHandlerRuns) {
  world.add(9);
  class ClickCommand : public BaseProcCl {
   public:
    explicit ClickCommand(Cwm_MainWnd& w) : w_(w) {}
    int type() const override { return 3; }
    int mouse(int code) override {
      if (code == MOUSE_LEFT_DOWN) w_.command(CMD_RESTART), w_.command(CMD_EXIT);
      return 0;
    }

   private:
    Cwm_MainWnd& w_;
  };
  G.root->addChild(new ClickCommand(*wnd));
  QTest::mouseClick(wnd.get(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(findDriver()->closingStarts, 0);
  EXPECT_EQ(world.ui.calls, (std::vector<std::string>{"close", "quit 0"}));
}

}  // namespace

namespace {

TEST_F(MainWindow, DialogsGrowWithTheWholeFactorOfThePicture) {
  struct Case {
    QSize window;
    int scale;
  };
  const QFont before = QApplication::font();
  const Case cases[] = {{{640, 480}, 1}, {{1300, 990}, 2}, {{1920, 1440}, 3}, {{800, 600}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    wnd->resize(c.window);
    QApplication::processEvents();
    ASSERT_EQ(wnd->size(), c.window);
    EXPECT_EQ(dialogScale(), c.scale);
    EXPECT_EQ(dialogUnits(100, 80), QSize(150 * c.scale, 130 * c.scale));
    if (before.pointSizeF() > 0) {
      EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), before.pointSizeF() * c.scale);
    }
  }
}

}  // namespace
