// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one 800 x 600 transition frame per effect, next to a plain copy of the picture,
// and the length of a page turn (25 frames, Delay 40) on the offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/PicShow.h"
#include "platform/Transitions.h"

namespace {

// Each channel keeps only its low 8 bits, so with seed 1 the red at x = 255 wraps to 0; different
// seeds give pages that differ in red and green.
QImage Page(int seed) {
  QImage image(800, 600, QImage::Format_RGB32);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) image.setPixel(x, y, qRgb(x + seed, y * seed, x ^ y));
  return image;
}

// Median of many runs, in microseconds.
double MedianMicros(const std::function<void(int)>& run) {
  std::vector<double> times;
  for (int i = 0; i < 300; ++i) {
    QElapsedTimer clock;
    clock.start();
    run(i);
    times.push_back(clock.nsecsElapsed() / 1000.0);
  }
  // Only the middle element needs its sorted place: of 300 times, index 150, the upper of the two
  // middle ones.
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// Both figures must be in `unit`, since the last column is their quotient.
void Row(const char* figure, double value, const char* baselineName, double baseline,
         const char* unit) {
  std::printf("%-28s %10.3f %s   %-22s %10.3f %s   %6.2f\n", figure, value, unit, baselineName,
              baseline, unit, value / baseline);
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, which picks its platform then; a value from the caller's
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QImage oldPage = Page(1), newPage = Page(3);
  QImage frame(800, 600, QImage::Format_RGB32), copy;

  const double plain = MedianMicros([&](int) {
    copy = newPage.copy();
    copy.bits();
  });
  std::printf("%-28s %13s   %-22s %13s   %6s\n", "figure", "value", "baseline", "value", "ratio");
  for (int style : {5, 6, 51}) {
    // The progress runs from 1 to 99 and starts again (i = 99 gives 1), so the median covers the
    // whole transition.
    const double micros = MedianMicros(
        [&](int i) { ComposeTransitionFrame(style, oldPage, newPage, 1 + i % 99, frame); });
    const QByteArray name = "frame, style " + QByteArray::number(style);
    Row(name.constData(), micros / 1000, "copy of 800x600", plain / 1000, "ms");
  }

  TPicShow pic;
  pic.SetAutoSize(false);
  pic.setGeometry(0, 0, 800, 600);
  pic.SetStep(4);
  pic.SetDelay(40);
  pic.SetStyle(6);
  pic.SetBgPicture(oldPage);
  pic.show();
  // The first showing and painting are done before the clock starts.
  app.processEvents();
  pic.repaint();
  pic.SetPicture(newPage);
  QElapsedTimer clock;
  clock.start();
  pic.StartTransition();
  // Nanoseconds to seconds, against 100 / 4 = 25 steps of 40 ms, 1.0 s.
  Row("page turn, Step 4 Delay 40", clock.nsecsElapsed() / 1e9, "minimum", 1.0, "s ");
  return 0;
}
