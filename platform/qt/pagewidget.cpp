#include "platform/qt/pagewidget.h"

#include <algorithm>
#include <cmath>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include "platform/qt/keycodes.h"

QImage pageImage(const Page& page, bool is555) {
  if (page.width < 1 || page.height < 1) return {};
  return QImage(reinterpret_cast<const uchar*>(page.pixels.data()), page.width, page.height, page.width * 2,
                is555 ? QImage::Format_RGB555 : QImage::Format_RGB16);
}

QRect letterboxRect(QSize area, QSize logical) {
  if (area.isEmpty() || logical.isEmpty()) return {};
  // The largest whole factor that fits, so every logical pixel is a square of
  // the same size; only an area smaller than the picture scales it down.
  if (const int k = std::min(area.width() / logical.width(), area.height() / logical.height()); k >= 1) {
    const QSize s = logical * k;
    return QRect((area.width() - s.width()) / 2, (area.height() - s.height()) / 2, s.width(), s.height());
  }
  qint64 aw = area.width(), ah = area.height(), lw = logical.width(), lh = logical.height();
  if (aw * lh >= ah * lw) {  // wider than the picture: bars left and right
    int w = static_cast<int>(ah * lw / lh);
    return QRect((area.width() - w) / 2, 0, w, area.height());
  }
  int h = static_cast<int>(aw * lh / lw);
  return QRect(0, (area.height() - h) / 2, area.width(), h);
}

QPoint toLogical(QPointF p, QRect picture, QSize logical) {
  if (picture.isEmpty() || logical.isEmpty()) return {0, 0};
  double x = std::floor((p.x() - picture.x()) * logical.width() / picture.width());
  double y = std::floor((p.y() - picture.y()) * logical.height() / picture.height());
  x = std::clamp(x, 0.0, static_cast<double>(logical.width() - 1));
  y = std::clamp(y, 0.0, static_cast<double>(logical.height() - 1));
  return {static_cast<int>(x), static_cast<int>(y)};
}

int windowedScale(QSize area, QSize logical) {
  if (logical.isEmpty()) return 1;
  return std::max(1, std::min(area.width() / logical.width(), area.height() / logical.height()));
}

PageWidget::PageWidget(QSize logical, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), logical_(logical) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::BlankCursor);
}

void PageWidget::showFullScreenMode() {
  windowed_ = false;
  // Without a window manager the full-screen state alone does not resize the window.
  if (QScreen* s = screen()) setGeometry(s->geometry());
  showFullScreen();
}

void PageWidget::showWindowedMode() {
  windowed_ = true;
  QScreen* s = screen();
  QRect area = s ? s->availableGeometry() : QRect(QPoint(0, 0), logical_);
  QSize size = logical_ * windowedScale(area.size(), logical_);
  showNormal();
  setGeometry(QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                            (area.height() - size.height()) / 2),
                    size));
}

void PageWidget::toggleWindowedMode() {
  if (windowed_)
    showFullScreenMode();
  else
    showWindowedMode();
}

bool PageWidget::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    if (isMinimized()) windowed_ ? showNormal() : showFullScreen();
    if (client_) client_->pageActive(true);
  } else if (e->type() == QEvent::WindowDeactivate) {
    if (client_) client_->pageActive(false);
  }
  return QWidget::event(e);
}

QRegion PageWidget::syncFrame(const QImage& frame) {
  const QRect picture = pictureRect();
  return cache_.update(frame, picture.size()).translated(picture.topLeft());
}

void PageWidget::frameChanged() {
  const QImage frame = client_ ? client_->pageFrame() : QImage();
  const QRegion changed = syncFrame(frame);
  synced_ = true;
  if (!cache_.valid())
    update();
  else if (!changed.isEmpty())
    update(changed);
}

void PageWidget::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  QRect picture = pictureRect();
  QImage frame = client_ ? client_->pageFrame() : QImage();
  // Changes nobody asked to show yet (the picture changed without
  // frameChanged) are shown in a paint of their own. A paint that follows
  // frameChanged compares nothing again: that just did, and a change after
  // it comes with the next call (unless the window's size changed since).
  if (!synced_ || cache_.image().size() != picture.size()) {
    const QRegion missed = syncFrame(frame).subtracted(e->region());
    if (!missed.isEmpty()) update(missed);
  }
  synced_ = false;
  // Black bars; the picture area is painted over in full.
  QRegion bars = QRegion(rect()).subtracted(frame.isNull() ? QRegion() : QRegion(picture));
  for (const QRect& r : bars) p.fillRect(r, Qt::black);
  if (frame.isNull()) return;
  if (cache_.valid()) {
    // The scaled copy, one to one: only the asked-for part is copied.
    for (const QRect& r : e->region().intersected(picture))
      p.drawImage(r.topLeft(), cache_.image(), r.translated(-picture.topLeft()));
    return;
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(picture, frame);
}

void PageWidget::askCursor() {
  if (!client_ || !client_->pageCursor()) setCursor(Qt::BlankCursor);
}

void PageWidget::sendMouse(int code, QPointF position) {
  if (!client_) return;
  QPoint l = toLogical(position, pictureRect(), logical_);
  client_->pageMouse(code, l.x(), l.y());
}

void PageWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    sendMouse(1, e->position());
  else if (e->button() == Qt::RightButton)
    sendMouse(3, e->position());
}

void PageWidget::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void PageWidget::wheelEvent(QWheelEvent* e) {
  // One code a notch (120 eighths of a degree), however finely the device reports.
  wheelRest_ += e->angleDelta().y();
  for (; wheelRest_ >= 120; wheelRest_ -= 120) sendMouse(7, e->position());
  for (; wheelRest_ <= -120; wheelRest_ += 120) sendMouse(8, e->position());
  e->accept();
}

void PageWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    sendMouse(2, e->position());
  else if (e->button() == Qt::RightButton)
    sendMouse(4, e->position());
}

void PageWidget::mouseMoveEvent(QMouseEvent* e) {
  askCursor();
  sendMouse(5, e->position());
}

void PageWidget::enterEvent(QEnterEvent* e) {
  askCursor();
  // The pointer comes back from a dialog, a box or the menu bar, where the
  // client saw none of its moves: the client learns where it is now.
  sendMouse(5, e->position());
}

void PageWidget::keyPressEvent(QKeyEvent* e) {
  bool alt = e->modifiers() & Qt::AltModifier;
  if (alt && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    if (!e->isAutoRepeat()) toggleWindowedMode();
    return;
  }
  // Keys pressed with Alt are system keys and never reach the client; a press
  // that merges several auto-repeats is dropped.
  if (alt || e->count() != 1 || !client_) return;
  if (int code = keyCodeFor(e->key(), e->modifiers(), e->nativeScanCode())) client_->pageKey(code);
}

void PageWidget::keyReleaseEvent(QKeyEvent* e) {
  // X11 sends a release before every auto-repeated press; only the real release counts.
  if (e->isAutoRepeat() || (e->modifiers() & Qt::AltModifier) || !client_) return;
  if (int code = keyCodeFor(e->key(), e->modifiers(), e->nativeScanCode()))
    client_->pageKey(-code);
}

void PageWidget::focusInEvent(QFocusEvent* e) {
  if (client_) client_->pageActive(true);
  QWidget::focusInEvent(e);
}

void PageWidget::focusOutEvent(QFocusEvent* e) {
  if (client_) client_->pageActive(false);
  QWidget::focusOutEvent(e);
}
