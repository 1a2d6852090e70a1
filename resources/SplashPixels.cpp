// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: writes the splash picture's pixels as the program shows them (24 bits per pixel,
// QImage's RGB888 rows), so that the program maps them at start-up instead of inflating a PNG.
//
//   korinda_splash_pixels PICTURE OUTPUT
#include <QFile>
#include <QImage>
#include <cstdio>

#include "resources/SplashPicture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PICTURE OUTPUT\n", argv[0]);
    return 2;
  }
  const QImage picture =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB888);
  if (picture.size() != QSize(kSplashPictureWidth, kSplashPictureHeight) ||
      picture.bytesPerLine() != kSplashPictureRowBytes) {
    std::fprintf(stderr, "%s: not a %d x %d picture\n", argv[1], kSplashPictureWidth,
                 kSplashPictureHeight);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()) !=
          picture.sizeInBytes()) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
