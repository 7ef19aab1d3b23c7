/*
 * Connects Qt's events to the editor's current view. The canvas turns mouse and key events into
 * viewMouseMove, viewButton and viewKey calls and then asks for a refresh, which reaches
 * viewTimer() through the event queue, the same function the periodic timer calls. Painting runs
 * the other way: the view draws into picture_, which is then copied to the canvas. Scroll bar
 * actions are handed to the view, and the bar takes its position back from it.
 */
#include "editor/view/cwm_view1wnd.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include "editor/app/editorcore.h"
#include "editor/document/graphicslayer.h"
#include "editor/view/viewinput.h"
#include "editor/view/views.h"
#include "platform/qt/pagewidget.h"

// The client area: paints the picture and takes the mouse and the keys.
class Cwm_VIEW1Wnd::Canvas : public QWidget {
 public:
  explicit Canvas(Cwm_VIEW1Wnd& owner) : QWidget(&owner), owner_(owner) {
    setObjectName("levelViewCanvas");
    // Without tracking, Qt reports moves only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override { owner_.paintCanvas(); }
  void resizeEvent(QResizeEvent*) override {
    if (BaseViewClass* v = owner_.core_.view()) v->layout();
    owner_.refreshSoon();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    viewMouseMove(owner_.core_, p.x(), p.y());
    owner_.refreshSoon();
  }
  void mousePressEvent(QMouseEvent* e) override { button(e, true); }
  // Qt sends a double click in place of the second press, so it has to count as a press or quick
  // clicking would lose one.
  void mouseDoubleClickEvent(QMouseEvent* e) override { button(e, true); }
  void mouseReleaseEvent(QMouseEvent* e) override { button(e, false); }
  void keyPressEvent(QKeyEvent* e) override {
    int key = 0;
    switch (e->key()) {
      case Qt::Key_Left: key = VIEW_KEY_LEFT; break;
      case Qt::Key_Right: key = VIEW_KEY_RIGHT; break;
      case Qt::Key_Up: key = VIEW_KEY_UP; break;
      case Qt::Key_Down: key = VIEW_KEY_DOWN; break;
      case Qt::Key_Tab: key = VIEW_KEY_TAB; break;
      default: break;
    }
    // Keys pressed with a modifier, and those not listed above, go on to QWidget.
    if (key && e->modifiers() == Qt::NoModifier) {
      viewKey(owner_.core_, key, e->isAutoRepeat());
      owner_.refreshSoon();
      return;
    }
    QWidget::keyPressEvent(e);
  }
  // Tab belongs to the view, not to focus navigation.
  bool focusNextPrevChild(bool) override { return false; }
  // The wheel zooms: the main window takes it.
  void wheelEvent(QWheelEvent* e) override {
    // Qt gives the delta in eighths of a degree, usually 120 for one notch.
    if (owner_.onWheel) owner_.onWheel(e->angleDelta().y());
    e->accept();
  }

 private:
  void button(QMouseEvent* e, bool press) {
    int event = 0;
    if (e->button() == Qt::LeftButton) event = press ? EVT_LEFT_DOWN : EVT_LEFT_UP;
    if (e->button() == Qt::RightButton) event = press ? EVT_RIGHT_DOWN : EVT_RIGHT_UP;
    if (!event) return;
    if (press) setFocus(Qt::MouseFocusReason);
    viewButton(owner_.core_, event);
    owner_.refreshSoon();
    // The refresh is only queued, so this callback runs before it.
    if (owner_.afterButton) owner_.afterButton();
  }
  Cwm_VIEW1Wnd& owner_;
};

Cwm_VIEW1Wnd::Cwm_VIEW1Wnd(EditorCore& core, QWidget* parent) : QWidget(parent), core_(core) {
  setObjectName("levelView");
  setWindowTitle("Level View");
  canvas_ = new Canvas(*this);
  hBar_ = new QScrollBar(Qt::Horizontal, this);
  hBar_->setObjectName("levelViewHorizontal");
  vBar_ = new QScrollBar(Qt::Vertical, this);
  vBar_->setObjectName("levelViewVertical");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(canvas_, 0, 0);
  grid->addWidget(vBar_, 0, 1);
  grid->addWidget(hBar_, 1, 0);
  // Qt emits actionTriggered after moving the slider position but before changing the value, which
  // lets scrollAction() read the requested position and put back another.
  connect(hBar_, &QScrollBar::actionTriggered, this, [this](int a) { scrollAction(hBar_, a, true); });
  connect(vBar_, &QScrollBar::actionTriggered, this, [this](int a) { scrollAction(vBar_, a, false); });
  canvas_->setFocus();
}

Cwm_VIEW1Wnd::~Cwm_VIEW1Wnd() {
  stopRefresh();
  // Another window may have registered itself since, and its entry must stay.
  if (core_.viewWindow == this) core_.viewWindow = nullptr;
}

QWidget* Cwm_VIEW1Wnd::canvas() const { return canvas_; }

int Cwm_VIEW1Wnd::clientWidth() const { return canvas_->width(); }
int Cwm_VIEW1Wnd::clientHeight() const { return canvas_->height(); }

void Cwm_VIEW1Wnd::repaint() { canvas_->update(); }

bool Cwm_VIEW1Wnd::startRefresh() {
  if (!timerId_) timerId_ = startTimer(kTimerPeriodMs);
  return timerId_ != 0;
}

void Cwm_VIEW1Wnd::stopRefresh() {
  if (timerId_) killTimer(timerId_);
  timerId_ = 0;
}

void Cwm_VIEW1Wnd::timerEvent(QTimerEvent* e) {
  if (e->timerId() == timerId_) viewTimer(core_);
}

void Cwm_VIEW1Wnd::setScrollBars(int hMax, int hPage, int hPos, int vMax, int vPage, int vPos) {
  // Windows bars run 0..maximum with a page; a Qt bar's range ends where the
  // last page begins.
  auto set = [](QScrollBar* bar, int maximum, int page, int position) {
    const QSignalBlocker block(bar);
    // With maximum 999 and page 300 the range is 0..700, and position 700 shows 700 to 999. A page
    // larger than the content gives 0..0, a bar that cannot move.
    bar->setRange(0, std::max(maximum + 1 - page, 0));
    bar->setPageStep(std::max(page, 1));
    bar->setSingleStep(1);
    bar->setValue(position);
    bar->setSliderPosition(position);
  };
  set(hBar_, hMax, hPage, hPos);
  set(vBar_, vMax, vPage, vPos);
}

void Cwm_VIEW1Wnd::scrollAction(QScrollBar* bar, int action, bool horizontal) {
  BaseViewClass* v = core_.view();
  if (!v) return;
  // Actions without a code, such as a jump to either end, leave the view where it is and only put
  // the bar back.
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SCROLL_LINE_DOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SCROLL_LINE_UP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SCROLL_PAGE_DOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SCROLL_PAGE_UP; break;
    case QAbstractSlider::SliderMove: code = SCROLL_THUMB_TRACK; break;
    default: break;
  }
  const int position = bar->sliderPosition();
  if (code >= 0) {
    if (horizontal)
      v->scrollHorizontal(code, position);
    else
      v->scrollVertical(code, position);
  }
  // The bar moves to where the view scrolled, not where Qt would have.
  int* value = horizontal ? v->scrollX() : v->scrollY();
  bar->setSliderPosition(value ? *value : 0);
  refreshSoon();
}

void Cwm_VIEW1Wnd::refreshSoon() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before viewTimer() runs, so a request made during the refresh queues another
        // one. With the window as context object, Qt drops the call if the window is destroyed
        // first.
        refreshPending_ = false;
        viewTimer(core_);
      },
      Qt::QueuedConnection);
}

void Cwm_VIEW1Wnd::paintCanvas() {
  if (noPaint) return;
  const int w = canvas_->width(), h = canvas_->height();
  if (w <= 0 || h <= 0) return;
  if (picture_.width() != w || picture_.height() != h) picture_.resize(w, h);
  if (BaseViewClass* v = core_.view())
    v->paint(picture_);
  else
    picture_.fill({0, 0, w, h}, core_.slackColour());
  // The picture in the pages' own layout, wrapped without a copy.
  const QImage image = pageImage(picture_.page(), core_.gfx && core_.gfx->is555());
  // image borrows the pixels of picture_, so picture_ must not be resized or refilled until
  // drawImage has used them.
  QPainter painter(canvas_);
  painter.drawImage(0, 0, image);
}
