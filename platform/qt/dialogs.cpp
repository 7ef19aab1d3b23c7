#include "platform/qt/dialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTimer>

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

int execAbove(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  if (QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr) {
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
  return dialog.exec();
}
