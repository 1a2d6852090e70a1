// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own widgets in a plain Qt program, built as any program would build
// them: a title list with one title, a two-line description, an 80 x 80 cover read from a
// Windows bitmap, the four buttons, with the window's fonts, colours and sizes; no story
// search, no sound. The floor of the program's start-up and memory figures.
// Given a splash picture, it first does the splash's work the obvious way: it captures the
// 800 x 600 screen area at the centre of the screen, shows it in a borderless window, zooms
// the picture out of its centre over it in 17 frames (progress 6, 12, ..., 96, 100, each
// painted at once and followed by events handled until 30 ms have passed), pauses 2 s, and
// shows the main window once the splash window is gone.
// Arguments: the window's title, the cover picture, and optionally the splash picture.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

QFont PixelFont(const char* family, int pixelHeight) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixelHeight);
  return font;
}

void Fill(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// The splash window: the screen area it covers, then the picture zoomed out of its centre.
class PlainSplash : public QWidget {
 public:
  PlainSplash(const QImage& screenArea, const QImage& picture)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        screenArea_(screenArea),
        picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void SetProgress(int progress) { progress_ = progress; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (progress_ == 0) return painter.drawImage(0, 0, screenArea_);
    // The centred X x Y part of the picture, stretched without smoothing so that its edges
    // lie at (X - W, Y - H) and (2W - X, 2H - Y).
    const int w = picture_.width(), h = picture_.height();
    const int x = (w * progress_ + 50) / 100, y = (x * h + w / 2) / w;
    const QRect part((w - x) / 2, (h - y) / 2, x, y);
    painter.drawImage(QRect(QPoint(x - w, y - h), QPoint(2 * w - x - 1, 2 * h - y - 1)), picture_,
                      part);
  }

 private:
  QImage screenArea_, picture_;
  int progress_ = 0;
};

void ShowSplash(const QString& file) {
  const QImage picture(file);
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area(QPoint((screen->geometry().width() - picture.width()) / 2,
                          (screen->geometry().height() - picture.height()) / 2),
                   picture.size());
  const QImage beneath =
      screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  PlainSplash splash(beneath, picture);
  splash.setGeometry(area);
  splash.show();
  splash.repaint();
  for (int progress = 6;; progress = std::min(progress + 6, 100)) {
    QElapsedTimer frame;
    frame.start();
    splash.SetProgress(progress);
    splash.repaint();
    if (progress == 100) break;
    // Events until 30 ms have passed, waited for rather than polled.
    QEventLoop wait;
    QTimer::singleShot(std::max<qint64>(31 - frame.elapsed(), 0), &wait, &QEventLoop::quit);
    wait.exec();
  }
  QThread::msleep(2000);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 3) ShowSplash(QString::fromLocal8Bit(argv[3]));
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("plain"));
  window.setFixedSize(442, 215);
  window.setFont(PixelFont("MS Sans Serif", 11));
  Fill(&window, QPalette::Window, QColor(192, 192, 192));
  window.setAutoFillBackground(true);

  auto* titles = new QComboBox(&window);
  titles->setGeometry(10, 10, 325, 21);
  titles->addItem(QStringLiteral("Le chat et la lune"));

  auto* description = new QPlainTextEdit(&window);
  description->setGeometry(10, 38, 325, 117);
  description->setReadOnly(true);
  description->setFont(PixelFont("Arial", 11));
  Fill(description, QPalette::Base, QColor(80, 80, 80));
  Fill(description, QPalette::Text, QColor(192, 192, 192));
  description->setPlainText(
      QStringLiteral("Un petit chat regarde la lune.\nIl voudrait bien la toucher."));

  auto* bevel = new QFrame(&window);
  bevel->setGeometry(348, 10, 84, 84);
  bevel->setFrameShape(QFrame::Panel);
  bevel->setFrameShadow(QFrame::Sunken);
  auto* cover = new QLabel(&window);
  cover->setGeometry(350, 12, 80, 80);
  if (argc > 2) cover->setPixmap(QPixmap(QString::fromLocal8Bit(argv[2])));

  auto* read = new QPushButton(QStringLiteral("Lecture"), &window);
  read->setGeometry(348, 100, 85, 55);

  auto* panel = new QFrame(&window);
  panel->setGeometry(0, 163, 442, 52);
  Fill(panel, QPalette::Window, QColor(128, 128, 128));
  panel->setAutoFillBackground(true);
  const struct {
    const char* caption;
    int left;
  } buttons[] = {{"Quitter", 272}, {"Aide...", 181}, {"A propos de...", 89}};
  for (const auto& button : buttons)
    (new QPushButton(QString::fromLatin1(button.caption), panel))
        ->setGeometry(button.left, 13, 80, 25);

  window.show();
  return app.exec();
}
