// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a window of four known colours on a real X screen, captures screen rectangles
// around it and over the screen's edge, and checks the pixels and the screen's measures.
// Arguments: the screen's width, height and depth as Xvfb was started with them. Exit 0
// when everything matches.

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "platform/Desktop.h"
#include "platform/Screen.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

void CheckPixel(const QImage& image, int x, int y, QColor expected, const char* what) {
  const QColor got = image.valid(x, y) ? image.pixelColor(x, y) : QColor();
  const bool ok = got.rgb() == expected.rgb();
  std::printf("%s: %s at %d,%d: %s (want %s)\n", ok ? "ok" : "FAILED", what, x, y,
              qPrintable(got.name()), qPrintable(expected.name()));
  if (!ok) ++failures;
}

// Red, green, blue and white quarters: colours that every depth shows exactly.
class Quarters : public QWidget {
 public:
  Quarters() { setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int w = width() / 2, h = height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, w, h, Qt::green);
    painter.fillRect(0, h, w, h, Qt::blue);
    painter.fillRect(w, h, w, h, Qt::white);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) return 2;
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]), depth = std::atoi(argv[3]);

  const QtScreen screen;
  Check(screen.Width() == width && screen.Height() == height, "primary screen size");
  Check(screen.DesktopWidth() == width && screen.DesktopHeight() == height, "desktop size");
  Check(screen.BitsPerPixel() == depth, "bits per pixel");

  Quarters window;
  window.setGeometry(100, 50, 64, 48);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 3;
  window.repaint();
  QTest::qWait(200);  // let the X server take the last drawing

  const QImage around = CaptureScreenRect(92, 42, 80, 64);
  Check(around.size() == QSize(80, 64), "capture has the size asked for");
  CheckPixel(around, 2, 2, Qt::black, "root window beside the window");
  CheckPixel(around, 8 + 4, 8 + 4, Qt::red, "top-left quarter");
  CheckPixel(around, 8 + 60, 8 + 4, Qt::green, "top-right quarter");
  CheckPixel(around, 8 + 4, 8 + 44, Qt::blue, "bottom-left quarter");
  CheckPixel(around, 8 + 60, 8 + 44, Qt::white, "bottom-right quarter");
  CheckPixel(around, 8 + 64, 8 + 48, Qt::black, "root window past the corner");

  // A rectangle that hangs over the screen's top-left corner: the screen's part is copied,
  // the rest is the desktop's background colour.
  const QImage edge = CaptureScreenRect(-10, -10, 20, 20);
  Check(edge.size() == QSize(20, 20), "edge capture has the size asked for");
  CheckPixel(edge, 15, 15, Qt::black, "screen part of the edge capture");
  CheckPixel(edge, 2, 2, QApplication::palette().color(QPalette::Window), "off-screen part");

  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
