// SPDX-License-Identifier: GPL-3.0-or-later
// The page picture on a screen scaled by 2 (QT_SCALE_FACTOR=2, set by this program's main):
// enlarged smoothly, not by doubling pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "platform/PicShow.h"

namespace {

// One-pixel columns, alternately black and white: doubled pixels stay black or white, a
// smooth enlargement mixes neighbours into greys.
QImage Stripes(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : 0);
  return picture;
}

// The page is shown as the viewer shows it on activation: as the background picture.
QImage Shown(TPicShow& pic) {
  pic.show();
  return pic.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ScaledPage, ThePictureCoversTwiceItsSizeInDevicePixels) {
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
  TPicShow pic;
  pic.SetBgMode(bmTiled);
  pic.SetBgPicture(Stripes(16, 8));
  pic.resize(16, 8);
  const QImage shown = Shown(pic);
  EXPECT_EQ(shown.size(), QSize(32, 16));
  EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), 2.0);
}

TEST(ScaledPage, ThePictureIsEnlargedSmoothly) {
  TPicShow pic;
  pic.SetBgMode(bmTiled);
  pic.SetBgPicture(Stripes(16, 8));
  pic.resize(16, 8);
  const QImage shown = Shown(pic);
  ASSERT_EQ(shown.size(), QSize(32, 16));
  int greys = 0;
  for (int x = 2; x < 30; ++x) {
    const int level = qGray(shown.pixel(x, 8));
    if (level > 40 && level < 215) ++greys;
  }
  // Between every black and white column of the picture lies a mixed device pixel.
  EXPECT_GE(greys, 20);
}

TEST(ScaledPage, AUniformPictureStaysUniform) {
  QImage plain(16, 8, QImage::Format_RGB32);
  plain.fill(qRgb(10, 120, 200));
  TPicShow pic;
  pic.SetBgMode(bmTiled);
  pic.SetBgPicture(plain);
  pic.resize(16, 8);
  const QImage shown = Shown(pic);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      ASSERT_EQ(shown.pixel(x, y), qRgb(10, 120, 200)) << x << "," << y;
}

}  // namespace

// Qt reads the scale factor when the application object is created.
int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
