// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own widgets in a plain Qt program, built as any program would build
// them: a title list with one title, a two-line description, an 80 x 80 cover read from a
// Windows bitmap, the four buttons, with the window's fonts, colours and sizes; no story
// search, no splash, no sound. The floor of the program's start-up and memory figures.
// Arguments: the window's title, the cover picture.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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
