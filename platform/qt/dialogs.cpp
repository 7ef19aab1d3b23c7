#include "platform/qt/dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLayout>
#include <QPointer>
#include <QGuiApplication>
#include <QTimer>

namespace {
int gDialogScale = 1;
}  // namespace

void setDialogScale(int scale) {
  scale = std::max(1, scale);
  // The font the application had before any scaling.
  static const QFont base = QApplication::font();
  if (scale == gDialogScale) return;
  gDialogScale = scale;
  QFont f = base;
  if (base.pointSizeF() > 0)
    f.setPointSizeF(base.pointSizeF() * scale);
  else if (base.pixelSize() > 0)
    f.setPixelSize(base.pixelSize() * scale);
  QApplication::setFont(f);
}

int dialogScale() { return gDialogScale; }

void keepLayoutMinimum(QWidget& dialog) {
  if (QLayout* l = dialog.layout()) dialog.setMinimumSize(dialog.minimumSize().expandedTo(l->minimumSize()));
}

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

int execAbove(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  QPointer<QWidget> owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
  if (owner) {
    // A stay-on-top owner would cover a dialog without the same hint.
    if (owner->windowFlags() & Qt::WindowStaysOnTopHint)
      dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  // The offscreen platform has no stacking order to change.
  if (QGuiApplication::platformName() != "offscreen") {
    QTimer::singleShot(0, &dialog, [&dialog] {
      dialog.raise();
      dialog.activateWindow();
    });
  }
  const int result = dialog.exec();
  // The owner takes the keyboard back (a platform without a window manager
  // leaves no window active).
  if (owner && owner->isVisible() && !QApplication::activeModalWidget()) owner->activateWindow();
  return result;
}
