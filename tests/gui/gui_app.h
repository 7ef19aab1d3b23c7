// The one QApplication of the GUI test program (offscreen platform in CTest).
#pragma once

#include <QApplication>

inline QApplication& guiApp() {
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
