/*
 * A process-wide flag, read at each call, decides whether showMessageBox opens a Qt box and waits
 * for the user or returns without an event loop.
 */
#include "platform/qt/messagebox.h"

#include <cstdio>

#include <QByteArray>

namespace {
bool gNonInteractive = false;
}

void setNonInteractiveMessageBoxes(bool on) { gNonInteractive = on; }
bool nonInteractiveMessageBoxes() { return gNonInteractive; }

bool environmentFlag(const char* name) {
  QByteArray v = qgetenv(name);
  // An unset variable reads as empty and so is off; "00" or "false" is on.
  return !v.isEmpty() && v != "0";
}

QMessageBox::StandardButton showMessageBox(QWidget* parent, const QString& text, const QString& caption,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
  if (gNonInteractive) {
    // The UTF-8 temporaries live until the end of this statement, so both pointers stay valid.
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stderr);
    return defaultButton;
  }
  QMessageBox box(icon, caption, text, buttons, parent);
  box.setDefaultButton(defaultButton);
  int answer = box.exec();
  return static_cast<QMessageBox::StandardButton>(answer);
}
