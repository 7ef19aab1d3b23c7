// A top-level widget that shows a page: a frameless window, full screen or
// scaled by a whole factor, that shows a fixed-size logical picture scaled by
// the largest whole factor that fits (black bars around it) and
// reports input in logical pixels and process key codes (keycodes.h) to its
// client. Only the parts of the picture that changed are painted again.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "common/page.h"
#include "platform/qt/pagewidget_cache.h"

// A page as an image for the widget, without copying: valid while the page
// is; null for an empty page.
QImage pageImage(const Page& page, bool is555);

// Where the logical picture goes in the area: scaled by the largest whole
// factor that fits and centred; in an area smaller than the picture, the
// largest rectangle of its shape.
QRect letterboxRect(QSize area, QSize logical);
// A widget position in logical pixels, clamped to the picture.
QPoint toLogical(QPointF position, QRect picture, QSize logical);
// The largest whole factor by which the logical picture fits into the area (at least 1).
int windowedScale(QSize area, QSize logical);

class PageWidgetClient {
 public:
  virtual ~PageWidgetClient() = default;
  // Mouse codes: 1 left down (also double click), 2 left up, 3 right down
  // (also double click), 4 right up, 5 move, 7 a wheel notch away from the
  // player, 8 one towards the player; at a logical position.
  virtual void pageMouse(int code, int x, int y) = 0;
  // The pointer entered or is about to move: true when the client has set a
  // cursor of its own, otherwise the widget hides the cursor.
  virtual bool pageCursor() = 0;
  // +code for a key press and each auto-repeat, -code for the release.
  virtual void pageKey(int code) = 0;
  // Activation or keyboard focus gained (true) or lost (false).
  virtual void pageActive(bool active) = 0;
  // The picture to show now; a null image shows black.
  virtual QImage pageFrame() = 0;
};

class PageWidget : public QWidget {
 public:
  explicit PageWidget(QSize logical = QSize(640, 480), QWidget* parent = nullptr);

  void setClient(PageWidgetClient* client) { client_ = client; }
  QSize logicalSize() const { return logical_; }
  QRect pictureRect() const { return letterboxRect(size(), logical_); }

  void showFullScreenMode();
  // A window of the logical size times the largest whole factor that fits
  // the screen's available area, centred on it.
  void showWindowedMode();
  void toggleWindowedMode();
  bool windowedMode() const { return windowed_; }

  // The client's picture may have changed: repaints the parts of the window
  // whose pixels did (a plain update() repaints all of it).
  void frameChanged();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Tab is a key for the client, not focus navigation.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void askCursor();
  void sendMouse(int code, QPointF position);
  // Brings the scaled copy up to date; the changed part in widget coordinates.
  QRegion syncFrame(const QImage& frame);

  PageWidgetClient* client_ = nullptr;
  QSize logical_;
  bool windowed_ = false;
  int wheelRest_ = 0;
  ScaledFrameCache cache_;
  // frameChanged compared the frame since the last paint.
  bool synced_ = false;
};
