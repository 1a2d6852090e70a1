// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonScene.h"

#include <QApplication>

namespace btntest {

// Static, because both suite-level functions need it: the palette is taken once before a suite's
// first test and given back after its last.
QPalette ButtonTest::saved_;

QRgb Rgb(const QImage& image, int x, int y) {
  // Drops the alpha byte: qRgb() constants carry alpha 255, so the colours are compared on their
  // lower 24 bits alone.
  return image.pixel(x, y) & 0xFFFFFF;
}

QImage KeyedPicture(int w, int h, std::initializer_list<QPoint> ink) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(kKey);
  for (const QPoint& p : ink) picture.setPixel(p, kInk);
  return picture;
}

QImage SolidPicture(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(kInk);
  picture.setPixel(0, h - 1, kKey);
  return picture;
}

void ButtonTest::SetUpTestSuite() {
  // Kept before the first setColor(), or the application's own colours could not come back.
  saved_ = QApplication::palette();
  QPalette system = saved_;
  system.setColor(QPalette::Button, kFace);
  system.setColor(QPalette::ButtonText, kFaceText);
  system.setColor(QPalette::Light, kLight);
  system.setColor(QPalette::Dark, kShadow);
  system.setColor(QPalette::WindowText, kCaption);
  QApplication::setPalette(system);
}

void ButtonTest::TearDownTestSuite() {
  QApplication::setPalette(saved_);
}

Scene::Scene(QSize buttonSize) {
  QPalette palette = parent_.palette();
  palette.setColor(QPalette::Window, kParent);
  parent_.setPalette(palette);
  // Without this the parent would not paint its Window colour, and kParent would be missing from
  // the shots.
  parent_.setAutoFillBackground(true);
  parent_.setGeometry(50, 50, 700, 120);
  // Owned by parent_ as its Qt child, so Scene never deletes it.
  button_ = new TOutlookBtn(&parent_);
  button_->setGeometry(QRect(kButtonAt, buttonSize));
  parent_.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent_));
}

QImage Scene::ShotAround(int margin) {
  // With a margin of 2 a 30 x 30 button gives a 34 x 34 picture, in which the button starts at (2,
  // 2).
  const QRect area = button_->geometry().adjusted(-margin, -margin, margin, margin);
  return parent_.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

void Scene::UseBigFont() {
  QFont big = button_->Font();
  big.setPixelSize(20);
  big.setBold(true);
  button_->SetFont(big);
}

void Scene::PointerAway() {
  QTest::mouseMove(&parent_, QPoint(5, 5));
}

// Joining a rectangle to the empty one gives that rectangle, so the first match starts the bounds.
// `drawn` gets the pixel with its alpha byte and has to mask it.
QRect Bounds(const QImage& image, const std::function<bool(QRgb)>& drawn) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (drawn(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace btntest
