// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures made in memory, and the byte surgery that turns them into broken or lying files
// for the picture loader's tests.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace crafted {

// A w x h picture whose pixels all differ a little, so a misplaced row or column shows.
inline QImage Sample(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 9, y * 17, (x * y) & 255));
  return image;
}

// `image` written in `format` ("bmp", "png", "jpeg"...); empty when the format cannot be written.
inline QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) bytes.clear();
  return bytes;
}

inline void PutLe(QByteArray& d, int at, quint32 v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) d[at + i] = char((v >> (8 * i)) & 0xff);
}
inline void PutBe(QByteArray& d, int at, quint32 v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) d[at + i] = char((v >> (8 * (bytes - 1 - i))) & 0xff);
}

// The CRC-32 that PNG chunks carry.
inline quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xffffffff;
  for (char byte : bytes) {
    crc ^= quint8(byte);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A small PNG whose header claims w x h, with a valid checksum so that readers believe it.
inline QByteArray PngClaiming(quint32 w, quint32 h) {
  QByteArray d = Encoded(Sample(4, 4), "png");
  PutBe(d, 16, w);
  PutBe(d, 20, h);
  PutBe(d, 29, Crc32(d.mid(12, 17)));
  return d;
}

// The start of a `format` ("bmp", "png" or "jpeg") picture of w x h, up to where its pixel
// data begins: whatever is put after it (zeros, for a bomb) is read as its pixels.
inline QByteArray HeadersOnly(const char* format, int w, int h) {
  const QByteArray whole = Encoded(Sample(w, h), format);
  if (qstrcmp(format, "bmp") == 0) return whole.left(quint8(whole[10]) | quint8(whole[11]) << 8);
  if (qstrcmp(format, "png") == 0) return whole.left(33);  // the signature and IHDR
  return whole.left(whole.indexOf("\xff\xda"));            // all before the first scan
}

}  // namespace crafted
