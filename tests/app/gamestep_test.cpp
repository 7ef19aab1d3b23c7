// The main loop's game step, its pacing and re-entry guard, the level request
// and startLevel, run headless over hand-made global objects.
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "game/app/gameapp.h"
#include "game/app/systemvars.h"
#include "game/core/crash.h"
#include "game/core/frameclock.h"
#include "game/core/world.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/process/pageflip.h"
#include "game/screens/nextlevel.h"

namespace {

// A process that counts its runs and can call back into the loop.
class ProbeProc : public BaseProcCl {
 public:
  // runs may be null when a test does not count. The callback comes before the base run, so it
  // acts while the loop is still inside its step.
  ProbeProc(int type, int* runs, std::function<void()> onRun = {})
      : type_(type), runs_(runs), onRun_(std::move(onRun)) {}
  int type() const override { return type_; }
  int run(BaseProcCl* parent) override {
    if (runs_) ++*runs_;
    if (onRun_) onRun_();
    return BaseProcCl::run(parent);
  }

 private:
  int type_;
  int* runs_;
  std::function<void()> onRun_;
};

// Writes into the same log as the RecordingUi, so tests can see where a frame falls between boxes,
// cursor changes and new screens. It keeps a reference, so the log must outlive it.
class LogPresenter : public FramePresenter {
 public:
  explicit LogPresenter(std::vector<std::string>& log) : log_(log) {}
  void showFrame(const Page&) override { log_.push_back("frame"); }

 private:
  std::vector<std::string>& log_;
};

// Builds the global objects by hand around a GameApp whose title and intro are replaced by probes.
// Time is a plain number that tests move themselves.
class GameStep : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCrashState();
    G.ui = &ui;
    G.gfx = new GraphicSystem;
    G.clock = new FrameClock;
    // The clock reads the fixture's member, so time stands still unless a test changes it and the
    // delays can be checked to the millisecond.
    G.clock->setSource([this] { return clock; });
    ASSERT_TRUE(G.gfx->init(30));
    ASSERT_TRUE(G.gfx->setDisplayMode(640, 480, 16));
    ASSERT_TRUE(G.gfx->createPrimary(2));
    G.gfx->setPresenter(&presenter);
    G.clock->setFrameRate(60);
    G.root = new BaseProcCl(1);
    // The page flip is the process of type 39 in the lists below; a root that holds nothing else
    // makes the loop start the title.
    G.root->addChild(new PageFlipProcCl);
    G.set = new SetCl;
    G.level = new LevelCl;
    G.nextLevel = new NextLevelCl;
    G.levelStyle = new StyleCl;
    G.counter = new CounterCl;
    G.update = new UpdateCl;
    G.playing = new PlayingCl;
    G.replay = new ReplayCl;
    // Each hook logs its name when the loop asks for the screen, so a screen started twice shows
    // up as a second entry.
    app.screens.title = [this] {
      ui.log.push_back("title");
      return new ProbeProc(5, &titleRuns);
    };
    app.screens.intro = [this] {
      ui.log.push_back("intro");
      return new ProbeProc(6, nullptr);
    };
    // Steps need an active window; without this nextStepDelay would answer -1.
    app.setWindowActive(1);
  }
  void TearDown() override {
    app.destroy();
    // ui is a member of the fixture, so the global pointer must not outlive it. It is cleared
    // after destroy so that calls made during the teardown still find a ui.
    G.ui = nullptr;
    resetCrashState();
  }
  // Lists the types in the order of the root's children. The title, type 5, is added after the
  // page flip and still comes before 39.
  std::vector<int> rootTypes() const {
    std::vector<int> t;
    for (ProcNode* n = G.root->firstChild(); n; n = G.root->nextChild(n)) t.push_back(n->proc->type());
    return t;
  }

  RecordingUi ui;
  // Must stay below ui, because it binds to ui.log when it is constructed.
  LogPresenter presenter{ui.log};
  uint64_t clock = 1000;
  TempDir dir;
  GameApp app;
  int titleRuns = 0;
};

// The first step shows a frame and then starts the title, which has not run yet. The second step
// runs it once and shows the next frame, so the log reads frame, title, frame.
TEST_F(GameStep, WithOnlyThePageFlipTheTitleStartsOnce) {
  ASSERT_TRUE(app.stepIfDue());
  EXPECT_EQ(rootTypes(), (std::vector<int>{5, 39}));
  ASSERT_TRUE(app.stepIfDue());
  EXPECT_EQ(titleRuns, 1);
  EXPECT_EQ(rootTypes(), (std::vector<int>{5, 39}));
  EXPECT_EQ(ui.log, (std::vector<std::string>{"frame", "title", "frame"}));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.quits.empty());
}

TEST_F(GameStep, TheRealTitleHookStartsTheTitleScreen) {
  app.screens = GameScreens{};  // the real hooks
  auto* sys = new SystemVars(dir.path());  // the crash log goes to the test's folder
  sys->writeOnExit = false;
  G.sys = sys;
  ASSERT_TRUE(app.stepIfDue());
  EXPECT_EQ(rootTypes(), (std::vector<int>{5, 39}));
  // This fixture loads no default style, which the title cannot do without.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Invalid Default Style File");
  EXPECT_TRUE(crashed());
}

// The set, style and panel get values that differ from their reset state first, so the checks
// after the step prove that the failed load cleared them.
TEST_F(GameStep, AFailingLevelRequestShowsTheErrorAndReturnsToTheTitle) {
  G.set->valid = 1;
  G.set->fileName = "old.set";
  G.levelStyle->valid = 1;
  G.update->dirty = 7;
  G.update->statusText = "Blocker 1";
  // The request is accepted on its name and number alone; that the file is missing comes out when
  // the step tries to load it.
  ASSERT_EQ(G.nextLevel->request("missing.set", 2), 1);
  ASSERT_TRUE(app.stepIfDue());

  EXPECT_EQ(G.nextLevel->requested, 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (RecordedBox{"Invalid Level (or missing style file)", "ERROR Loading Level",
                                      MsgIcon::Stop, true}));
  // Run, load under the wait cursor, show the frame, the box, then the title.
  EXPECT_EQ(ui.log, (std::vector<std::string>{"frame", "wait on", "wait off", "frame", "box", "title"}));
  EXPECT_EQ(G.set->fileName, "Untitled");
  EXPECT_FALSE(G.set->isValid());
  EXPECT_EQ(G.levelStyle->valid, 0);
  EXPECT_EQ(G.update->dirty, 511);  // reset marks every part of the panel
  EXPECT_EQ(G.update->statusText, "");
  EXPECT_EQ(rootTypes(), (std::vector<int>{5, 39}));
  EXPECT_TRUE(ui.quits.empty());
}

// The type 7 process stands for a screen. The request stays at 1 and no box appears, so the load
// was not even tried.
TEST_F(GameStep, ARequestWaitsWhileAScreenIsUp) {
  G.root->addChild(new ProbeProc(7, nullptr));
  ASSERT_EQ(G.nextLevel->request("next.lev", 1), 1);
  ASSERT_TRUE(app.stepIfDue());
  EXPECT_EQ(G.nextLevel->requested, 1);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(rootTypes(), (std::vector<int>{7, 39}));
}

TEST_F(GameStep, RemovingEveryProcessClosesTheWindowAndQuitsWithZero) {
  // The last screen removes the page flip and then itself.
  class Leaving : public BaseProcCl {
   public:
    int type() const override { return 5; }
    int run(BaseProcCl*) override {
      // Type 5 runs before type 39, so the page flip is gone before its turn and no frame is
      // logged. The root ends up empty, which closes the window, whereas a root with the page flip
      // left would start the title.
      G.root->killRange(39, 39);
      return PROC_REMOVE;
    }
  };
  G.root->addChild(new Leaving);
  ASSERT_TRUE(app.stepIfDue());
  EXPECT_FALSE(G.root->hasChildren());
  EXPECT_EQ(ui.log, (std::vector<std::string>{"close", "quit 0"}));
}

TEST_F(GameStep, NothingRunsOrIsDrawnWhileTheWindowIsInactive) {
  int runs = 0;
  G.root->addChild(new ProbeProc(9, &runs));
  app.setWindowActive(0);
  EXPECT_FALSE(G.gfx->isActive());
  EXPECT_EQ(G.root->active, 0);
  // Timers that still arrive must do nothing: 1000 of them, 50 ms apart, cover 50 seconds without
  // a run or a frame.
  for (int i = 0; i < 1000; ++i) {
    clock += 50;
    EXPECT_EQ(app.nextStepDelay(clock), -1);
    app.timerFired(clock);
  }
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(ui.log.empty());

  app.setWindowActive(1);
  EXPECT_TRUE(G.gfx->isActive());
  // The step is due at once, and one timer gives one run: the time spent inactive is not made up.
  EXPECT_EQ(app.nextStepDelay(clock), 0);
  app.timerFired(clock);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"frame"}));
}

// The probe calls back into the loop while its own step is running. Both inner calls must answer
// false and runs must stay at 1; without the guard each run would start another without end.
TEST_F(GameStep, AStepIsNeverEnteredFromInsideAStep) {
  int runs = 0;
  bool innerTimer = true, innerStep = true;
  G.root->addChild(new ProbeProc(9, &runs, [&] {
    // What a message box's event loop would do with a pending timer.
    innerTimer = app.timerFired(clock + 100);
    innerStep = app.stepIfDue();
    EXPECT_TRUE(app.busy());
  }));
  ASSERT_TRUE(app.stepIfDue());
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(innerTimer);
  EXPECT_FALSE(innerStep);
  EXPECT_FALSE(app.busy());
}

// A process whose input handlers call back into the loop, as a dialog's event
// loop opened from a click would.
class ReentrantInput : public BaseProcCl {
 public:
  explicit ReentrantInput(std::function<void()> onEvent) : onEvent_(std::move(onEvent)) {}
  int type() const override { return 5; }
  // The code is stored before the callback, so a nested entry would show up as an extra event.
  int mouse(int code) override {
    events.push_back(code);
    onEvent_();
    return 0;
  }
  int key(int code) override {
    events.push_back(code);
    onEvent_();
    return 0;
  }
  std::vector<int> events;

 private:
  std::function<void()> onEvent_;
};

// The two outer events each run the callback, which adds two answers, hence four times false. The
// nested click and the nested key 13 are dropped, so events holds just the outer codes. The step
// afterwards shows that the guard was released.
TEST_F(GameStep, InputHandlersAreNeitherInterruptedByAStepNorEnteredTwice) {
  int runs = 0;
  G.root->addChild(new ProbeProc(9, &runs));
  std::vector<bool> inner;
  auto* proc = new ReentrantInput([&] {
    inner.push_back(app.timerFired(clock + 100));
    app.mouseEvent(MOUSE_LEFT_DOWN, 1, 2);
    app.keyEvent(13);
    inner.push_back(app.cursorEvent());
  });
  G.root->addChild(proc);
  app.mouseEvent(MOUSE_LEFT_DOWN, 100, 50);
  app.keyEvent(-80);
  EXPECT_EQ(proc->events, (std::vector<int>{MOUSE_LEFT_DOWN, -80}));
  EXPECT_EQ(inner, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(app.busy());
  EXPECT_TRUE(app.stepIfDue());
  EXPECT_EQ(runs, 1);
}

TEST_F(GameStep, MouseEventsStoreThePositionEvenWithoutARoot) {
  auto* sys = new SystemVars(dir.path());
  sys->writeOnExit = false;
  G.sys = sys;
  class Consumer : public BaseProcCl {
   public:
    int type() const override { return 34; }
    int mouse(int code) override {
      // Reads the position from the globals inside the handler, which shows that it was stored
      // before the process was called.
      seen.push_back({code, G.sys->mouseX, G.sys->mouseY});
      return code == MOUSE_SET_CURSOR ? PROC_STOP : 0;
    }
    std::vector<std::array<int, 3>> seen;
  };
  auto* c = new Consumer;
  G.root->addChild(c);
  app.mouseEvent(MOUSE_MOVE, 639, 479);
  // The answer is true because the consumer returns PROC_STOP for the cursor code; with no root
  // there is nobody to answer, and it is false.
  EXPECT_TRUE(app.cursorEvent());
  EXPECT_EQ(c->seen, (std::vector<std::array<int, 3>>{{MOUSE_MOVE, 639, 479}, {MOUSE_SET_CURSOR, 639, 479}}));
  delete G.root;
  G.root = nullptr;
  app.mouseEvent(MOUSE_RIGHT_DOWN, 7, 8);
  EXPECT_EQ(G.sys->mouseX, 7);
  EXPECT_EQ(G.sys->mouseY, 8);
  EXPECT_FALSE(app.cursorEvent());
}

TEST_F(GameStep, FramesArePacedFromTheEndOfTheLastWait) {
  int runs = 0;
  G.root->addChild(new ProbeProc(9, &runs));
  // 1000 / 60 in whole milliseconds is 16, the basis of the numbers below.
  ASSERT_EQ(G.clock->framePeriod(), 16);
  EXPECT_EQ(app.nextStepDelay(clock), 0);
  app.timerFired(clock);  // 1000: the first frame is shown at once
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(app.nextStepDelay(1000), 16);

  EXPECT_TRUE(app.timerFired(1010));  // early: only re-armed
  EXPECT_EQ(runs, 1);
  // The first frame at 1000 makes the next one due at 1016, so 6 ms are left at 1010.
  EXPECT_EQ(app.nextStepDelay(1010), 6);

  app.timerFired(1020);  // late by 4 ms: the next frame is due 16 ms after this
  EXPECT_EQ(runs, 2);
  // Due at 1036, counted from 1020 and not from the missed 1016, so a late frame is not followed
  // by a shortened wait.
  EXPECT_EQ(app.nextStepDelay(1020), 16);
  // 1040 is 4 ms past the due time, but the delay stops at 0; a negative value is kept for "no
  // step to wait for".
  EXPECT_EQ(app.nextStepDelay(1040), 0);

  G.clock->setFrameRate(0);  // no pacing at all
  app.timerFired(1036);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(app.nextStepDelay(1036), 0);
}

TEST_F(GameStep, AStepThatShowsNoFrameIsNotRepeatedAtOnce) {
  // Like the window menu: answers stop, so the page flip never runs.
  class Freezer : public BaseProcCl {
   public:
    int type() const override { return 4; }
    int run(BaseProcCl*) override {
      ++runs;
      return PROC_STOP;
    }
    int runs = 0;
  };
  auto* freezer = new Freezer;
  G.root->addChild(freezer);
  G.root->addChild(new ProbeProc(9, nullptr));
  app.timerFired(clock);
  EXPECT_EQ(freezer->runs, 1);
  EXPECT_TRUE(ui.log.empty());
  // No frame was shown, yet a full period is waited. A delay of 0 here would make the timer fire
  // again and again for as long as the process answers stop.
  EXPECT_EQ(app.nextStepDelay(clock), 16);
  EXPECT_EQ(app.nextStepDelay(clock + 10), 6);
  EXPECT_EQ(app.nextStepDelay(clock + 16), 0);

  // Once frames are shown again the usual pacing takes over.
  G.root->killRange(4, 4);
  app.timerFired(clock + 16);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"frame"}));
  EXPECT_TRUE(G.clock->waitPending());
}

// A missing root gets the same -1 as an inactive window, so the caller needs no case of its own
// for it.
TEST_F(GameStep, NoRootNoStep) {
  delete G.root;
  G.root = nullptr;
  EXPECT_FALSE(app.stepIfDue());
  EXPECT_EQ(app.nextStepDelay(clock), -1);
  activateGame(0);  // tolerates the missing root
  EXPECT_FALSE(G.gfx->isActive());
}

// A retry means that a valid set is loaded, its file name matches exactly, including case, and the
// level number is the one already loaded. If one of these differs, the recording belongs to
// another level and is dropped.
TEST_F(GameStep, StartLevelKeepsTheReplayOnlyForARetry) {
  struct Case {
    const char* what;
    bool setValid;
    int loadedNumber;
    const char* file;
    int number;
    int hasRecording;
  };
  const Case cases[] = {
      {"retry", true, 2, "a.set", 2, 1},
      {"file name differs in case", true, 2, "A.set", 2, 0},
      {"other level", true, 2, "a.set", 3, 0},
      {"no set loaded", false, 2, "a.set", 2, 0},
      {"no level loaded", true, 0, "a.set", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The state is set anew for each case, since the call before may have cleared the recording or
    // changed the set and level.
    G.set->valid = c.setValid ? 1 : 0;
    G.set->fileName = "a.set";
    G.level->levelNumber = c.loadedNumber;
    G.replay->hasRecording = 1;
    startLevel(c.file, c.number);
    EXPECT_EQ(G.replay->hasRecording, c.hasRecording);
  }
}

// startLevel with one of its objects missing.
template <typename T>
int startWithout(T*& object) {
  // Takes the global pointer by reference, so it can be null during the call and put back
  // afterwards; the next check and the teardown then find the object again.
  T* keep = object;
  object = nullptr;
  int r = startLevel("a.set", 1);
  object = keep;
  return r;
}

TEST_F(GameStep, StartLevelNeedsItsObjects) {
  EXPECT_EQ(startWithout(G.set), 0);
  EXPECT_EQ(startWithout(G.level), 0);
  EXPECT_EQ(startWithout(G.levelStyle), 0);
  EXPECT_EQ(startWithout(G.playing), 0);
}

// A request needs a name ending in .set or .lev, in upper or lower case, and a number of at least
// 1. A bad name is stored as "Untitled" with its number kept, as with notes.txt and 4; a bad
// number gives -1 and "Untitled" even for a good name.
TEST(NextLevel, Request) {
  struct Case {
    const char* file;
    int number;
    int result;
    const char* storedFile;
    int storedNumber;
  };
  const Case cases[] = {
      {"pack.set", 1, 1, "pack.set", 1},
      {"One.LEV", 12, 1, "One.LEV", 12},
      {"x.SeT", 3, 1, "x.SeT", 3},
      {"notes.txt", 4, 0, "Untitled", 4},
      {"pack.sets", 2, 0, "Untitled", 2},
      {"lev", 2, 0, "Untitled", 2},
      {"pack.set", 0, 0, "Untitled", -1},
      {"pack.set", -5, 0, "Untitled", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new object for each case, so a stored name cannot be left over from the case before.
    NextLevelCl n;
    EXPECT_EQ(n.request(c.file, c.number), c.result);
    EXPECT_EQ(n.requested, c.result);
    EXPECT_EQ(n.fileName, c.storedFile);
    EXPECT_EQ(n.levelNumber, c.storedNumber);
  }
}

}  // namespace
