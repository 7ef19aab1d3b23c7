// Runs a periodic step from the Qt event loop with a single-shot precise timer:
// after each step the timer is armed for the delay the owner asks for, or not
// at all, so an idle owner leaves the event loop blocked. A step is never
// entered again from a nested event loop (message box, dialog) that it opened.
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QTimer>

class StepRunner : public QObject {
 public:
  // step: runs when the timer fires; false leaves the runner idle.
  // delay: milliseconds until the next step, negative to stay idle.
  StepRunner(std::function<bool()> step, std::function<int64_t()> delay, QObject* parent = nullptr);

  // Arms the timer when it is idle and no step is running.
  void wake();
  void stop() { timer_.stop(); }
  bool armed() const { return timer_.isActive(); }
  bool inStep() const { return inStep_; }

 private:
  void fire();
  void arm();

  std::function<bool()> step_;
  std::function<int64_t()> delay_;
  QTimer timer_;
  bool inStep_ = false;
};
