#include "platform/qt/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QGuiApplication>
#include <QTimer>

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
