// The comforts of play, each off by default and then on: a skill given while
// paused keeps the pause, Space steps one tick while paused, the mouse wheel
// chooses the skill, and a click on the overview map moves the view there.
#include <functional>

#include "play_fixture.h"

namespace play {
namespace {

class Comforts : public PlayFixture {
 protected:
  void SetUp() override {
    build(960, 400);
    fill(0, 350, 959, 399);
    level.stats.pibbetCount = 10;
    level.stats.releaseRate = 50;
    level.stats.minutes = 5;
    level.skillCounts = {5, 5, 5, 5, 5, 5, 5, 5};
    playing->resetForLevel(level);
    clock.setDivisor(1);
    startDriver();
  }
  // A walker under the pointer at (200, 298), the view over it.
  PibbetProcCl* hoveredWalker() {
    PibbetProcCl* p = walker(100, 349);
    playing->view = {0, 200, 320, 400};
    mouseAt(200, 298);
    frame();
    EXPECT_EQ(playing->hovered, p);
    return p;
  }
  void pause() {
    root.key(80);
    ASSERT_EQ(playing->speed, SPEED_PAUSED);
  }
};

TEST_F(Comforts, AllAreOffUntilChosen) {
  const SystemVars fresh("/nonexistent/zab-comfort-tests");
  EXPECT_EQ((std::array<int, 4>{fresh.skillKeepsPause, fresh.stepKey, fresh.wheelChoosesSkill,
                                fresh.mapClickMovesView}),
            (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(Comforts, AClickThatGivesASkillKeepsThePauseOnlyWhenChosen) {
  struct Case {
    const char* name;
    bool keepPause;
    bool fast;  // fast forward instead of pause
    bool fromPanel;  // the skill given to the locked pibbet by a right click on its button
    int speedAfter;
  };
  const Case cases[] = {
      {"off: the click ends the pause", false, false, false, SPEED_NORMAL},
      {"on: the pause stays", true, false, false, SPEED_PAUSED},
      {"on, from the panel: the pause stays", true, false, true, SPEED_PAUSED},
      {"off, from the panel: the pause ends", false, false, true, SPEED_NORMAL},
      {"on: fast forward still ends", true, true, false, SPEED_NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replay.hasRecording = 0;  // each case a new attempt, not a retry of the one before
    playing->resetForLevel(level);
    sys->skillKeepsPause = c.keepPause;
    PibbetProcCl* p = hoveredWalker();
    if (c.fromPanel) click(MOUSE_RIGHT_DOWN, 200, 298);
    root.key(c.fast ? 13 : 80);
    ASSERT_NE(playing->speed, SPEED_NORMAL);
    if (c.fromPanel)
      click(MOUSE_RIGHT_DOWN, 1 + 32 * (2 + SKILL_FLOATER), 440);
    else
      click(MOUSE_LEFT_DOWN, 200, 298);
    EXPECT_TRUE(p->skillFlags & (c.fromPanel ? 2 : 1)) << "the skill is given either way";
    EXPECT_EQ(playing->speed, c.speedAfter);
    EXPECT_EQ(playing->modeButton, c.speedAfter == SPEED_PAUSED ? MODE_PAUSE : MODE_NONE);
    playing->pibbets.killRange(1, 1);
    playing->hovered = playing->locked = nullptr;
  }
}

TEST_F(Comforts, SpaceStepsOneTickWhilePausedOnlyWhenChosen) {
  struct Case {
    bool on;
    bool paused;
    int answer;
    int ticks;  // run by the key
  };
  for (const Case& c : {Case{false, true, 0, 0}, Case{true, true, PROC_STOP, 1}, Case{true, false, PROC_STOP, 0}}) {
    SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.paused));
    playing->resetForLevel(level);
    sys->stepKey = c.on;
    if (c.paused) pause();
    const int before = counter.tick;
    EXPECT_EQ(root.key(32), c.answer);
    EXPECT_EQ(counter.tick, before + c.ticks);
    // A frame while paused runs no tick; a second step runs one more.
    if (c.paused) {
      frame();
      EXPECT_EQ(counter.tick, before + c.ticks);
      root.key(32);
      EXPECT_EQ(counter.tick, before + 2 * c.ticks);
      root.key(80);
    }
  }
}

TEST_F(Comforts, TheWheelChoosesTheSkillOnlyWhenChosen) {
  struct Case {
    bool on;
    int from;
    int event;
    int to;
  };
  const Case cases[] = {
      {false, 3, MOUSE_WHEEL_DOWN, 3},      {true, 3, MOUSE_WHEEL_DOWN, 4},
      {true, 3, MOUSE_WHEEL_UP, 2},         {true, 7, MOUSE_WHEEL_DOWN, 7},
      {true, 0, MOUSE_WHEEL_UP, 0},         {true, SELECT_NUKE, MOUSE_WHEEL_UP, 7},
      {true, SELECT_NUKE, MOUSE_WHEEL_DOWN, SELECT_NUKE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " " + std::to_string(c.from) + " " + std::to_string(c.event));
    sys->wheelChoosesSkill = c.on;
    playing->selectedSkill = c.from;
    sounds.clear();
    update.clearDirty(DIRTY_ALL);
    EXPECT_EQ(click(c.event, 300, 300), c.on ? PROC_STOP : 0);
    EXPECT_EQ(playing->selectedSkill, c.to);
    const bool changed = c.to != c.from;
    EXPECT_EQ(soundCount(1), changed ? 1 : 0) << "the click of a chosen skill";
    EXPECT_EQ((update.dirty & DIRTY_SKILLS) != 0, changed);
  }
}

TEST_F(Comforts, AClickOnTheMapMovesTheViewOnlyWhenChosen) {
  // The map picture spans screen (486, 434)..(635, 473); the view's frame
  // starts 43 map pixels in. A map pixel is five level pixels.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    sys->mapClickMovesView = on;
    playing->view = {200, 100, 520, 300};
    update.clearDirty(DIRTY_ALL);
    EXPECT_EQ(click(MOUSE_LEFT_DOWN, 486 + 43 + 100, 434 + 30), PROC_STOP);
    // The point under the click: x (200 / 5 - 43 + 143) * 5 = 700, y (100 / 5 + 30) * 5 = 250.
    const Rect want = on ? Rect{540, 150, 860, 350} : Rect{200, 100, 520, 300};
    EXPECT_EQ(playing->view, want);
    EXPECT_EQ((update.dirty & DIRTY_MAP) != 0, on);
  }
}

TEST(MapClick, PointsTheViewAtTheLevelPointUnderTheClickInsideTheLevel) {
  struct Case {
    int x, y;
    Rect view;
    bool onMap;
    Rect out;
  };
  const Rect v{200, 100, 520, 300};
  const Case cases[] = {
      {486 + 43, 434, v, true, {40, 0, 360, 200}},           // the frame's top left corner
      {486, 434, v, true, {0, 0, 320, 200}},                 // left of the level: clamped
      {635, 473, v, true, {570, 195, 890, 395}},             // the map's bottom right corner
      {635, 473, {600, 200, 920, 400}, true, {640, 200, 960, 400}},  // past the level: clamped
      {485, 450, v, false, {}},                              {636, 450, v, false, {}},
      {500, 433, v, false, {}},                              {500, 474, v, false, {}},
      {486 + 43 + 32, 434 + 20, {0, 0, 320, 200}, true, {0, 0, 320, 200}},  // the view's own centre
  };
  for (const Case& c : cases) {
    Rect out;
    EXPECT_EQ(viewForMapClick(c.x, c.y, c.view, 960, 400, out), c.onMap) << c.x << "," << c.y;
    if (c.onMap) {
      EXPECT_EQ(out, c.out) << c.x << "," << c.y;
    }
  }
}

}  // namespace
}  // namespace play
