// The step runner: paced by its delays, idle when asked, never re-entered from
// a nested event loop.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "gui_app.h"
#include "platform/qt/steprunner.h"

namespace {

// Runs the event loop until done() or the time limit.
template <typename Done>
void spin(Done done, int limitMs = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

TEST(StepRunner, StepsArePacedByTheDelayAndStopWhenAsked) {
  guiApp();
  int steps = 0;
  StepRunner r([&] { return ++steps < 5; }, [] { return int64_t{20}; });
  QElapsedTimer t;
  t.start();
  r.wake();
  spin([&] { return steps >= 5; });
  EXPECT_EQ(steps, 5);
  EXPECT_GE(t.elapsed(), 4 * 20);  // waited, did not run back to back
  EXPECT_FALSE(r.armed());         // the step said stop
  QCoreApplication::processEvents();
  EXPECT_EQ(steps, 5);
}

TEST(StepRunner, ANegativeDelayLeavesItIdleUntilWoken) {
  guiApp();
  int steps = 0;
  int64_t delay = -1;
  StepRunner r([&] { return ++steps, true; }, [&] { return delay; });
  r.wake();
  EXPECT_FALSE(r.armed());
  delay = 0;
  r.wake();
  spin([&] { return steps >= 3; });
  EXPECT_GE(steps, 3);
  delay = -1;
  int seen = steps;
  spin([] { return false; }, 50);
  EXPECT_LE(steps, seen + 1);
  EXPECT_FALSE(r.armed());
}

TEST(StepRunner, ANestedEventLoopNeverEntersTheStepAgain) {
  guiApp();
  int steps = 0, depth = 0, deepest = 0;
  StepRunner* runner = nullptr;
  StepRunner r(
      [&] {
        ++steps;
        deepest = std::max(deepest, ++depth);
        if (steps == 1) {
          // A message box's loop: timers fire, the window wakes the runner.
          QEventLoop nested;
          QTimer wakeUp;
          QObject::connect(&wakeUp, &QTimer::timeout, [&] { runner->wake(); });
          wakeUp.start(1);
          QTimer::singleShot(60, &nested, &QEventLoop::quit);
          nested.exec();
        }
        --depth;
        return steps < 3;
      },
      [] { return int64_t{0}; });
  runner = &r;
  r.wake();
  spin([&] { return steps >= 3; });
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(steps, 3);
}

}  // namespace
