/*
 * Drives a callback from a timer: wake() arms it, and fire() runs the step and arms it again only
 * if the step returned true.
 */
#include "platform/qt/steprunner.h"

#include <algorithm>
#include <climits>

StepRunner::StepRunner(std::function<bool()> step, std::function<int64_t()> delay, QObject* parent)
    : QObject(parent), step_(std::move(step)), delay_(std::move(delay)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void StepRunner::wake() {
  // Inside a step the runner re-arms itself when the step returns.
  if (inStep_ || timer_.isActive()) return;
  arm();
}

void StepRunner::arm() {
  int64_t d = delay_();
  if (d < 0) return;
  // The delay is 64-bit but QTimer takes an int, so longer waits are cut to INT_MAX.
  timer_.start(static_cast<int>(std::min<int64_t>(d, INT_MAX)));
}

void StepRunner::fire() {
  if (inStep_) return;
  inStep_ = true;
  bool again = step_();
  inStep_ = false;
  if (again) arm();
}
