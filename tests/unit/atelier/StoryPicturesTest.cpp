// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <string>

#include "atelier/StoryPictures.h"

using atelier::CoverFile;
using atelier::PagePictureFile;
using atelier::PictureSource;
using atelier::ReadPicture;

namespace {

const QRgb kRed = qRgb(200, 40, 40);

// A drawing of one colour, stored as few colours as the picture needs: what a paint program
// or ImageMagick writes for a plain page.
QByteArray PlainPng(QImage::Format format, int width, int height) {
  QImage image(width, height, format);
  image.setColorTable({kRed, qRgb(40, 150, 60)});
  image.fill(0);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return bytes;
}

// Every pixel of the bitmap `file` is close to `colour`.
void ExpectAll(const QByteArray& file, QRgb colour) {
  const QImage image = QImage::fromData(file, "bmp");
  ASSERT_FALSE(image.isNull());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      ASSERT_NEAR(pixel.red(), qRed(colour), 3) << x << "," << y;
      ASSERT_NEAR(pixel.green(), qGreen(colour), 3) << x << "," << y;
      ASSERT_NEAR(pixel.blue(), qBlue(colour), 3) << x << "," << y;
    }
}

class FewColours : public ::testing::TestWithParam<QImage::Format> {};

TEST_P(FewColours, APlainPageKeepsItsColourOnTheCoverAndThePage) {
  std::string error;
  // Larger than the page, so that the page is scaled too.
  const QImage picture = ReadPicture(PictureSource{{}, PlainPng(GetParam(), 1600, 1200)}, error);
  ASSERT_FALSE(picture.isNull()) << error;
  ExpectAll(CoverFile(picture), kRed);
  ExpectAll(PagePictureFile(picture), kRed);
}

INSTANTIATE_TEST_SUITE_P(Palette, FewColours,
                         ::testing::Values(QImage::Format_Mono, QImage::Format_Indexed8),
                         [](const auto& info) {
                           return info.param == QImage::Format_Mono ? "OneBit" : "Paletted";
                         });

}  // namespace
