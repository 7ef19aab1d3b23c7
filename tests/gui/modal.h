// Driving modal dialogs from a test: a dialog that some code opens is handed
// to the test once it is the active modal window, from inside the dialog's
// own event loop; its controls are found by their object names.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace modal {

// Runs `open`, which shows a modal dialog of type D, and calls `drive` with
// it once it is the active modal window; drive must close it (or leave it to
// `open`'s own ending). Nested modal windows are driven the same way. A
// dialog still open after waitMs is rejected, and the test fails. The
// window active before is active again when it returns.
template <typename D = QDialog>
void whenShown(const std::function<void(D&)>& drive, const std::function<void()>& open, int waitMs = 3000) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (seen) return;
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      seen = true;
      drive(*d);
    }
  });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "a dialog was left open: " << d->objectName().toStdString();
      d->reject();
    }
  });
  QPointer<QWidget> owner = QApplication::activeWindow();
  poll.start();
  limit.start(waitMs);
  open();
  EXPECT_TRUE(seen) << "the dialog did not show";
  // The next keys go to the window that was active before (the offscreen
  // platform has no window manager to hand it back).
  if (owner && owner->isVisible() && !owner->isActiveWindow()) {
    owner->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(owner));
  }
}

template <typename W>
W* control(QWidget& parent, int id) {
  W* w = parent.findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

inline void setNumber(QWidget& d, int id, int value) {
  if (auto* s = control<QSpinBox>(d, id)) s->setValue(value);
}

inline int number(QWidget& d, int id) {
  auto* s = control<QSpinBox>(d, id);
  return s ? s->value() : -99999;
}

// Answers a file dialog with the given files (none: Cancel).
inline void answerFileDialog(const QStringList& files, const std::function<void()>& open,
                             const std::function<void(QFileDialog&)>& check = {}) {
  whenShown<QFileDialog>(
      [&](QFileDialog& f) {
        if (check) check(f);
        if (files.isEmpty()) return static_cast<QDialog&>(f).reject();
        QStringList quoted;
        for (const QString& s : files) quoted << '"' + QFileInfo(s).fileName() + '"';
        f.setDirectory(QFileInfo(files.front()).absolutePath());
        f.selectFile(files.size() == 1 ? QFileInfo(files.front()).fileName() : quoted.join(' '));
        static_cast<QDialog&>(f).accept();
      },
      open);
}

}  // namespace modal
