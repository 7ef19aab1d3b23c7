#include "platform/qt/overlaymenubar.h"

#include <QEvent>
#include <utility>

OverlayMenuBar::OverlayMenuBar(QWidget* parent) : QMenuBar(parent) {
  setNativeMenuBar(false);
  // The parent may hide its cursor; the bar always shows the arrow.
  setCursor(Qt::ArrowCursor);
  setAutoFillBackground(true);
  hide();
  if (parent) parent->installEventFilter(this);
}

void OverlayMenuBar::attach() {
  for (auto [pending, type] : {std::pair{&styleChangePending_, QEvent::StyleChange},
                                std::pair{&fontChangePending_, QEvent::FontChange}}) {
    if (!*pending) continue;
    *pending = false;
    QEvent change(type);
    QMenuBar::changeEvent(&change);
  }
  place();
  show();
  raise();
}

void OverlayMenuBar::detach() { hide(); }

void OverlayMenuBar::place() {
  if (QWidget* p = parentWidget()) setGeometry(0, 0, p->width(), sizeHint().height());
}

bool OverlayMenuBar::eventFilter(QObject* watched, QEvent* event) {
  // A hidden bar is placed when attached: its size needs the fonts, which a
  // program showing no menu yet need not load.
  if (watched == parentWidget() && event->type() == QEvent::Resize && attached()) place();
  return QMenuBar::eventFilter(watched, event);
}

void OverlayMenuBar::changeEvent(QEvent* event) {
  // Measuring the items for a new font loads the font database; a hidden bar
  // measures them when it is attached.
  if (!isVisible() && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
    (event->type() == QEvent::FontChange ? fontChangePending_ : styleChangePending_) = true;
    QWidget::changeEvent(event);
    return;
  }
  QMenuBar::changeEvent(event);
}
