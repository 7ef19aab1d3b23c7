#include "platform/qt/overlaymenubar.h"

#include <QEvent>

OverlayMenuBar::OverlayMenuBar(QWidget* parent) : QMenuBar(parent) {
  setNativeMenuBar(false);
  // The parent may hide its cursor; the bar always shows the arrow.
  setCursor(Qt::ArrowCursor);
  setAutoFillBackground(true);
  hide();
  if (parent) parent->installEventFilter(this);
}

void OverlayMenuBar::attach() {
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
