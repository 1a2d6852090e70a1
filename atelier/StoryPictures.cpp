// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/StoryPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "atelier/StoryWriter.h"

namespace atelier {
namespace {

// The picture on white, without an alpha channel, in the 24-bit form a bitmap is written in.
QImage Opaque(const QImage& picture) {
  // Nothing to lay on white: the pixels as they are.
  if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB888);
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  painter.end();
  return flat.convertToFormat(QImage::Format_RGB888);
}

QByteArray Bitmap(const QImage& picture) {
  QByteArray bytes;
  // Headers and rows of 24-bit pixels, each row padded to four bytes: written without the
  // array growing as it goes.
  bytes.reserve(54 + qsizetype((picture.width() * 3 + 3) / 4 * 4) * picture.height());
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  return bytes;
}

}  // namespace

QImage ReadPicture(const PictureSource& source, std::string& error) {
  QByteArray data = source.data;
  QBuffer buffer(&data);
  QImageReader reader;
  if (source.file.empty()) {
    reader.setDevice(&buffer);
  } else {
    reader.setFileName(QString::fromLocal8Bit(source.file.c_str()));
  }
  reader.setAutoTransform(true);
  QImage picture = reader.read();
  // A picture of few colours (one-bit, paletted) is scaled in full colour: scaled as it is,
  // a one-bit picture comes out dithered in black and white.
  if (!picture.isNull() && picture.depth() < 32)
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
  if (picture.isNull()) {
    const bool missing = !source.file.empty() && !QFile::exists(reader.fileName());
    error =
        (source.file.empty() ? std::string("l'image collée") : "l'image « " + source.file + " »") +
        (missing ? " est introuvable" : " n'est pas une image PNG, JPEG ou BMP lisible");
  }
  return picture;
}

QByteArray PagePictureFile(const QImage& picture) {
  const bool within = picture.width() <= kPageWidth && picture.height() <= kPageHeight;
  const QImage fitted = within ? picture
                               : picture.scaled(kPageWidth, kPageHeight, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
  return Bitmap(Opaque(fitted));
}

QByteArray CoverFile(const QImage& picture) {
  const int side = std::min(picture.width(), picture.height());
  const QImage square =
      picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
  return Bitmap(Opaque(
      square.scaled(kCoverSize, kCoverSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace atelier
