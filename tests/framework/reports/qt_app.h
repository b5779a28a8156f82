#pragma once
// One QApplication for the whole test program.
#include <QApplication>

inline void EnsureQtApp() {
  static int argc = 1;
  static char name[] = "framework_reports_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}
