// SPDX-License-Identifier: GPL-3.0-or-later
// One plain window titled after the first argument, and the event loop: what any Qt Widgets
// program costs before it does anything of its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("minimal"));
  window.resize(400, 300);
  window.show();
  return app.exec();
}
