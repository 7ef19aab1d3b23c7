// The level view window: the editor's client area, with two scroll bars and
// a canvas that shows the current view's picture. It passes mouse, keys and
// the 100 ms refresh timer to the current view object and keeps the mouse
// positions, the capture and the busy and no-paint flags.
#pragma once

#include <functional>

#include <QWidget>

#include "editor/view/viewpicture.h"
#include "editor/view/viewwindow.h"

class EditorCore;
class QScrollBar;

class Cwm_VIEW1Wnd : public QWidget, public ViewWindow {
 public:
  static constexpr int kTimerId = 10116;
  static constexpr int kTimerPeriodMs = 100;

  explicit Cwm_VIEW1Wnd(EditorCore& core, QWidget* parent = nullptr);
  ~Cwm_VIEW1Wnd() override;

  // ViewWindow
  int clientWidth() const override;
  int clientHeight() const override;
  bool holdsCapture() const override { return capture_; }
  void setCapture(bool on) override { capture_ = on; }
  void setScrollBars(int hMaximum, int hPage, int hPosition, int vMaximum, int vPage, int vPosition) override;
  void repaint() override;

  // Refreshes the view once the events waiting now are handled, so input
  // shows before the next tick of the timer (one request at a time).
  void refreshSoon();

  // Starts the refresh timer unless it runs; false when it cannot be started.
  bool startRefresh();
  void stopRefresh();
  bool refreshRunning() const { return timerId_ != 0; }

  QWidget* canvas() const;
  QScrollBar* horizontalBar() const { return hBar_; }
  QScrollBar* verticalBar() const { return vBar_; }
  // The picture as last painted (tests and screenshots).
  const ViewPicture& picture() const { return picture_; }
  // Called after a mouse button event was handled (command states follow).
  std::function<void()> afterButton;
  // The mouse wheel's deltas (the main window zooms with them).
  std::function<void(int)> onWheel;

 protected:
  void timerEvent(QTimerEvent* e) override;

 private:
  class Canvas;
  friend class Canvas;
  void paintCanvas();
  void scrollAction(QScrollBar* bar, int action, bool horizontal);

  EditorCore& core_;
  Canvas* canvas_;
  QScrollBar* hBar_;
  QScrollBar* vBar_;
  ViewPicture picture_;
  bool capture_ = false;
  bool refreshPending_ = false;
  int timerId_ = 0;
};
