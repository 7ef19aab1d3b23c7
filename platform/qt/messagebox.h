// Modal message boxes owned by a window, with a non-interactive mode for
// automation: a box then prints "caption: text" on standard error and answers
// its default button at once.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

void setNonInteractiveMessageBoxes(bool on);
bool nonInteractiveMessageBoxes();

// True when the environment variable is set to anything but "" or "0".
bool environmentFlag(const char* name);

QMessageBox::StandardButton showMessageBox(QWidget* parent, const QString& text, const QString& caption,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::Ok);
