// The whole program driven like a player would: the real window, step runner,
// screens, dialogs and bundled styles in a program folder, with synthesised
// mouse and keys. One road goes from the title through the choose-level
// dialog, the intro and a level won with a skill to the next level; the other
// loses a level and retries it with its replay.
//
// With ZAB_SCREENSHOT_DIR set (and a real display, e.g. under xvfb-run with
// QT_QPA_PLATFORM=xcb) the screens and dialogs are saved there as PNG files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/app_fixtures.h"
#include "data/level_builder.h"
#include "game/app/commands.h"
#include "game/app/cwm_application.h"
#include "game/app/cwm_mainwnd.h"
#include "game/app/cwm_optionsdlg.h"
#include "game/core/world.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/data/level.h"
#include "game/media/graphics.h"
#include "game/process/advall.h"
#include "game/screens/cwm_chooseleveldlg.h"
#include "game/screens/cwm_viewstatsdlg.h"
#include "game/screens/endscreens.h"
#include "game/screens/intro.h"
#include "game/screens/nextlevel.h"
#include "game/screens/title.h"
#include "gui_app.h"
#include "platform/qt/overlaymenubar.h"

namespace fs = std::filesystem;

namespace {

// Frames are paced at this rate instead of 30 a second, so the road takes
// seconds; ticks per frame and frame counts stay the game's own.
constexpr int kFramesPerSecond = 250;

const std::string kTool = std::string(ZAB_PROGRAM_DIR) + "/zabtool";
const std::string kStyles = std::string(ZAB_BINARY_DIR) + "/content/out/Styles";
const std::string kSources = std::string(ZAB_SOURCE_DIR) + "/tests/gui/road";

// Runs the event loop until pred holds; false after ms milliseconds.
bool waitFor(const std::function<bool()>& pred, int ms = 15000) {
  QElapsedTimer t;
  t.start();
  QTimer wake;
  wake.start(5);
  while (!pred()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

template <typename T>
T* process(int type) {
  ProcNode* n = G.root ? G.root->findChild(type) : nullptr;
  return n ? static_cast<T*>(n->proc) : nullptr;
}

template <typename T>
bool shown(int type) {
  T* p = process<T>(type);
  return p && p->phase == 2;
}

// The player at the window.
class Player {
 public:
  explicit Player(Cwm_GameHost& host) : host_(host) {}

  Cwm_MainWnd* window() const { return host_.mainWindow(); }
  // A dialog is up: it belongs to the game window, and the game stands still.
  void expectFrozenUnder(const QDialog& d) {
    EXPECT_EQ(d.parentWidget(), window());
    EXPECT_EQ(host_.game().gameWindowActive, 0);
    EXPECT_EQ(G.root->active, 0);
    EXPECT_FALSE(G.gfx->isActive());
  }
  // A logical (640 x 480) position in widget pixels.
  QPoint at(int x, int y) const {
    const QRect p = window()->pictureRect();
    return {p.x() + (2 * x + 1) * p.width() / 1280, p.y() + (2 * y + 1) * p.height() / 960};
  }
  void click(int x = 320, int y = 240) { QTest::mouseClick(window(), Qt::LeftButton, {}, at(x, y)); }
  void move(int x, int y) { QTest::mouseMove(window(), at(x, y)); }
  // Keys go to the window once it has the keyboard (again, after a dialog).
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(window(), 3000));
    QTest::keyClick(window(), k, m);
  }

  // Runs drive(dialog) inside the modal loop of the next dialog of type D,
  // which must come up within five seconds.
  template <typename D>
  void whenDialog(std::function<void(D&)> drive) {
    auto* poll = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, drive] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      const bool late = waited->elapsed() > 5000;
      if (!(d && d->isVisible()) && !late) return;
      poll->stop();
      poll->deleteLater();
      delete waited;
      if (late && !d) {
        ADD_FAILURE() << "no dialog came up";
        return;
      }
      drive(*d);
    });
    poll->start(10);
  }

  // Hovers the pibbet with this id and clicks it: the selected skill goes to it.
  bool clickPibbet(int id) {
    PibbetProcCl* p = nullptr;
    if (!waitFor([&] { return (p = G.playing->findPibbet(id)) != nullptr; })) return false;
    // It walks on: the pointer follows it until the game finds it under it.
    auto follow = [&] {
      const Rect& v = G.playing->view;
      move((p->x - v.left) * 2, (p->y - 4 - v.top) * 2);
    };
    if (!waitFor([&] { return follow(), G.playing->hovered == p; }, 3000)) return false;
    const Rect& v = G.playing->view;
    click((p->x - v.left) * 2, (p->y - 4 - v.top) * 2);
    return true;
  }

  void screenshot(const char* name) const {
    const char* dir = std::getenv("ZAB_SCREENSHOT_DIR");
    if (!dir || QGuiApplication::platformName() == "offscreen") return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString(dir) + "/" + name + ".png");
  }

 private:
  Cwm_GameHost& host_;
};

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    if (!fs::exists(kStyles + "/Default.sty")) GTEST_SKIP() << "bundled styles not built";
    for (const char* f : {"Styles", "Levels", "Sets"}) fs::create_directories(dir / f);
    for (const auto& e : fs::directory_iterator(kStyles)) fs::copy_file(e.path(), dir / "Styles" / e.path().filename());
    writeBytes(dir / "zabrun2", {});
    const std::string quick = build("quick"), shortFuse = build("short");
    ASSERT_FALSE(quick.empty());
    ASSERT_FALSE(shortFuse.empty());
    writeBytes(dir / "Sets/road.set", lb::buildSet("Road", {readBytes(quick), readBytes(shortFuse)}));
    fs::copy_file(quick, dir / "Levels/quick.lev");
  }

  // Builds tests/gui/road/<name>.lev.txt with zabtool; the .lev path or "".
  std::string build(const std::string& name) {
    const std::string out = dir / (name + ".lev");
    QProcess p;
    p.start(QString::fromStdString(kTool),
            {"build-level", QString::fromStdString(kSources + "/" + name + ".lev.txt"), QString::fromStdString(out), "--folder",
             QString::fromStdString(dir.path())});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) {
      ADD_FAILURE() << p.readAllStandardError().toStdString();
      return {};
    }
    return out;
  }

  // Runs the program with the script; returns its exit code.
  int play(const std::function<void(Player&)>& script) {
    GameStartOptions o;
    o.currentDirectory = dir.path();
    o.programFileName = "zabrun2";
    o.seed = 1;
    Cwm_GameHost host(o);
    Player player(host);
    QTimer::singleShot(0, [&] {
      if (G.clock) G.clock->setFrameRate(kFramesPerSecond);
      script(player);
      // Ends the program whatever the script reached.
      if (host.mainWindow()) host.mainWindow()->command(CMD_EXIT);
    });
    return host.run();
  }

  // From the title through the dialog (choosing level `number` of the road
  // set) and the intro into play.
  void startLevel(Player& p, int number) {
    ASSERT_TRUE(waitFor([] { return shown<TitleProcCl>(5); }));
    p.screenshot("title");
    p.whenDialog<Cwm_ChooseLevelDlg>([&p, number](Cwm_ChooseLevelDlg& d) {
      auto* tree = d.findChild<QTreeWidget*>("10007");
      ASSERT_EQ(tree->topLevelItemCount(), 1);
      QTreeWidgetItem* road = tree->topLevelItem(0);
      EXPECT_EQ(road->text(0), "Road");
      ASSERT_EQ(road->childCount(), 2);
      EXPECT_EQ(road->child(0)->text(0), "1: Quick Dig");
      EXPECT_EQ(road->child(1)->text(0), "2: Short Fuse");
      p.expectFrozenUnder(d);
      tree->expandAll();
      tree->setCurrentItem(road->child(number - 1));
      EXPECT_EQ(d.findChild<QListWidget*>("10009")->item(1)->text(), "Road Test");
      p.screenshot("choose-level");
      QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    p.click();
    ASSERT_EQ(G.nextLevel->requested, 1);
    EXPECT_EQ(G.nextLevel->fileName, "road.set");
    EXPECT_EQ(G.nextLevel->levelNumber, number);
    enterLevel(p);
  }

  // From the intro into play.
  void enterLevel(Player& p) {
    ASSERT_TRUE(waitFor([] { return shown<IntroProcCl>(6); }));
    p.screenshot(G.level->levelNumber == 1 ? "intro" : "intro-2");
    p.click();
    ASSERT_TRUE(waitFor([] { return findDriver() && findDriver()->phase == PHASE_PLAYING; }));
  }

  TempDir dir;
};

TEST_F(Road, TitleChooseIntroPlayWonAndTheNextLevel) {
  int code = play([this](Player& p) {
    startLevel(p, 1);
    if (HasFatalFailure()) return;
    EXPECT_EQ(G.level->stats.name, "Quick Dig");

    // The digger, given to the first pibbet on the ledge, takes both down.
    p.key(Qt::Key_8);
    EXPECT_EQ(G.playing->selectedSkill, 7);
    ASSERT_TRUE(waitFor([] { return G.counter->tick >= 300; }));
    ASSERT_TRUE(p.clickPibbet(0));
    EXPECT_EQ(G.playing->skillCounts[7], 0);
    waitFor([] { return G.counter->tick >= 420; });
    p.screenshot("play");

    // The window menu over the frozen game, and a command chosen from it.
    p.key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return process<BaseProcCl>(4) != nullptr; }));
    OverlayMenuBar* bar = p.window()->gameMenuBar();
    EXPECT_TRUE(bar->isVisible());
    // The system arrow while the menu is up; the game draws its own pointer otherwise.
    p.move(300, 300);
    EXPECT_EQ(p.window()->cursor().shape(), Qt::ArrowCursor);
    const int frozenAt = G.counter->tick;
    waitFor([] { return false; }, 200);
    EXPECT_EQ(G.counter->tick, frozenAt);
    p.screenshot("menu");
    QAction* hintsTitle = bar->actions().at(2);
    ASSERT_EQ(hintsTitle->text(), "&Hints");
    QMenu* hints = hintsTitle->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(hintsTitle).center());
    ASSERT_TRUE(waitFor([hints] { return hints->isVisible(); }, 3000));
    QAction* first = p.window()->commandAction(CMD_FIRST_HINT);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(p.window()->commandAction(CMD_NEXT_HINT)->isEnabled());
    EXPECT_FALSE(p.window()->commandAction(CMD_STOP_HINTS)->isEnabled());
    p.screenshot("menu-hints");
    QTest::mouseClick(hints, Qt::LeftButton, {}, hints->actionGeometry(first).center());
    EXPECT_EQ(G.playing->hintsOn, 1);
    EXPECT_EQ(G.playing->hintIndex, 1);
    // The hint command closes the menu.
    EXPECT_EQ(process<BaseProcCl>(4), nullptr);
    EXPECT_FALSE(bar->isVisible());
    p.move(310, 300);
    EXPECT_EQ(p.window()->cursor().shape(), Qt::BlankCursor);
    waitFor([frozenAt] { return G.counter->tick >= frozenAt + 10; });
    p.screenshot("hint");
    p.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(G.playing->hintsOn, 0);

    p.key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return process<BaseProcCl>(4) != nullptr; }));
    p.whenDialog<Cwm_ViewStatsLevelDlg>([&p](Cwm_ViewStatsLevelDlg& d) {
      auto* list = d.findChild<QListWidget*>("10019");
      EXPECT_EQ(list->item(0)->text(), "Level 1: Quick Dig");
      EXPECT_EQ(list->item(1)->text(), "Set: Road");
      p.expectFrozenUnder(d);
      p.screenshot("view-stats");
      QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    p.key(Qt::Key_V, Qt::ControlModifier);
    // The statistics close the menu too.
    EXPECT_EQ(process<BaseProcCl>(4), nullptr);
    EXPECT_FALSE(bar->isVisible());

    p.whenDialog<Cwm_OptionsDlg>([&p](Cwm_OptionsDlg& d) {
      EXPECT_EQ(d.windowTitle(), "Change Options");
      p.expectFrozenUnder(d);
      p.screenshot("options");
      QTest::mouseClick(d.findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    p.key(Qt::Key_O, Qt::ControlModifier);

    // Fast forward to the end.
    p.key(Qt::Key_Return);
    EXPECT_EQ(G.playing->speed, 6);

    ASSERT_TRUE(waitFor([] { return shown<GoodEndProcCl>(7); }, 20000));
    EXPECT_EQ(G.playing->saved, 2);
    p.screenshot("won");
    p.click();
    ASSERT_TRUE(waitFor([] { return shown<IntroProcCl>(6); }));
    EXPECT_EQ(G.level->levelNumber, 2);
    EXPECT_EQ(G.level->stats.name, "Short Fuse");
  });
  EXPECT_EQ(code, 0);
}

TEST_F(Road, ALostLevelIsRetriedWithItsReplay) {
  int code = play([this](Player& p) {
    startLevel(p, 2);
    if (HasFatalFailure()) return;
    EXPECT_EQ(G.level->stats.name, "Short Fuse");
    p.key(Qt::Key_1);
    ASSERT_TRUE(waitFor([] { return G.counter->tick >= 300; }));
    ASSERT_TRUE(p.clickPibbet(0));
    ASSERT_EQ(G.playing->skillCounts[0], 0);
    ASSERT_EQ(G.replay->last, 2);  // two releases and the climber
    const RecordCl climber = G.replay->records[2];
    EXPECT_EQ(climber.a, 0);
    p.key(Qt::Key_Return);

    ASSERT_TRUE(waitFor([] { return shown<BadEndProcCl>(8); }, 20000));
    EXPECT_EQ(G.playing->saved, 0);
    p.screenshot("lost");
    p.click();

    // The retry replays the attempt: the climber comes back at its tick
    // without a click.
    enterLevel(p);
    if (HasFatalFailure()) return;
    EXPECT_EQ(G.replay->playing, 1);
    ASSERT_TRUE(waitFor([] { return G.playing->skillCounts[0] == 0; }));
    EXPECT_NEAR(G.counter->tick, climber.tick, 2);
    p.screenshot("replay");
    EXPECT_EQ(G.replay->hasRecording, 1);
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
