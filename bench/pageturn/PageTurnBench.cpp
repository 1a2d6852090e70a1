// SPDX-License-Identifier: GPL-3.0-or-later
// A page turn in the real viewer, from the Right key on page n of a 100-page story to the
// first transition frame reaching the page control, next to what it would do without the
// pictures decoded ahead: reading the page record (ReadPageRecord) and decoding the page
// picture (LoadPictureFile).
// One story has 800 x 600 BMP pages, the other PNG pages.
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "platform/MediaPlayer.h"
#include "platform/PicShow.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "story/StoryReaders.h"
#include "ui/viewer/Viewer.h"

namespace {

constexpr int kPages = 100, kFirstPage = 40, kTurns = 15;

// A page such as a story's illustrator draws: sky, hills, a sun and some text-like detail,
// so that PNG has to work as hard as on a real page.
QImage Illustration(int seed) {
  QImage image(800, 600, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 600);
  sky.setColorAt(0, QColor(40 + seed * 30, 110, 200));
  sky.setColorAt(1, QColor(250, 220 - seed * 20, 160));
  painter.fillRect(image.rect(), sky);
  painter.setBrush(QColor(250, 210, 60));
  painter.drawEllipse(QPoint(600 - seed * 90, 120), 70, 70);
  for (int hill = 0; hill < 5; ++hill) {
    painter.setBrush(QColor(40 + hill * 20, 140 + hill * 15 - seed * 5, 60));
    painter.drawEllipse(QPoint(hill * 200 - 50 + seed * 13, 620), 260, 180 + hill * 10);
  }
  painter.setPen(QColor(80, 50, 20));
  for (int i = 0; i < 400; ++i)
    painter.drawLine(QPoint((i * 37 + seed * 11) % 800, 380 + (i * 53) % 200),
                     QPoint((i * 37 + seed * 11) % 800 + 6, 372 + (i * 53) % 200));
  return image;
}

// The story folder: bmp.krn and png.krn, 100 pages each, four distinct pictures per format
// (page N is a hard link to one of them), and a narration file per page.
void WriteStories(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder / "images");
  fs::create_directories(folder / "sons");
  bench::WriteFile(folder / "sons" / "page1.ogg", std::string(4096, '\0'));
  for (const char* format : {"bmp", "png"}) {
    for (int i = 0; i < 4; ++i)
      Illustration(i).save(QString::fromStdString(
          (folder / "images" / ("dessin" + std::to_string(i) + "." + format)).string()));
    for (int p = 1; p <= kPages; ++p) {
      const std::string page = "page" + std::to_string(p) + "." + format;
      fs::create_hard_link(folder / "images" / ("dessin" + std::to_string(p % 4) + "." + format),
                           folder / "images" / page);
      if (p > 1 && format[0] == 'b')
        fs::create_hard_link(folder / "sons" / "page1.ogg",
                             folder / "sons" / ("page" + std::to_string(p) + ".ogg"));
    }
    bench::WriteFile(folder / (std::string(format) + ".krn"),
                     bench::StoryText(7, kPages, std::string("page%d.") + format));
  }
}

// Notes the time of the first paint of the page control after it is armed.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (armed && event->type() == QEvent::Paint) {
      at = bench::NowMicros();
      armed = false;
    }
    return false;
  }
  bool armed = false;
  double at = 0;
};

// The runs' times of the turn and of what it cannot do without (record and decode).
struct Figures {
  std::vector<double> turns, needed;
};

Figures Measure(TForm2& form, CurrentStory& story, FirstPaint& paint, const std::string& file) {
  story.StoryFile = file;
  story.PageNumber = kFirstPage;
  Figures figures;
  for (int i = 0; i <= kTurns; ++i) {
    const int page = story.PageNumber;
    // The reader looks at a page for a while before turning it: what the viewer does once
    // a page is shown (decoding the pages on either side) is done by then.
    QCoreApplication::processEvents();
    form.Ahead().WaitIdle();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    paint.armed = true;
    const double start = bench::NowMicros();
    QApplication::sendEvent(&form, &right);
    const double turn = paint.at - start;

    CurrentStory copy = story;
    const double record = bench::MedianMicros(1, [&] { ReadPageRecord(page + 1, copy); });
    const std::string picture = copy.StoryFolder + copy.PictureFile;
    const double decode = bench::MedianMicros(1, [&] { LoadPictureFile(picture); });
    if (i == 0) continue;  // warm-up
    figures.turns.push_back(turn);
    figures.needed.push_back(record + decode);
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  WriteStories(folder);

  CurrentStory story;
  story.StoryFolder = folder;
  story.StoryFile = folder + "bmp.krn";
  story.PageCount = kPages;
  story.PageNumber = kFirstPage;
  TMediaPlayer player;
  FixedScreen screen(32, 1024, 768);
  TForm2 form(story, player, screen);
  form.show();
  for (int i = 0; i < 10; ++i) app.processEvents();
  // Only the wait between the later frames goes: the first frame is all that is measured.
  form.Pic->SetDelay(0);
  FirstPaint paint;
  form.Pic->installEventFilter(&paint);

  for (const char* format : {"bmp", "png"}) {
    const Figures f = Measure(form, story, paint, folder + format + ".krn");
    const std::string name = std::string("page turn to first frame, ") + format;
    bench::RowOfRuns(name, f.turns, "ReadPageRecord + decode", f.needed, 1000, "ms");
  }
  return 0;
}
