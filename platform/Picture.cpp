// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/files/FileContents.h"
#include "platform/files/FilePaths.h"

namespace {

// No page, cover or splash needs more; anything larger is a broken or hostile file.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;
constexpr qint64 kMaxFileBytes = kMaxPixels * 4 + 1024 * 1024;

// "What : path", then why in parentheses when the first words do not say it all.
[[noreturn]] void Fail(const char* what, const std::string& path, const std::string& why = {}) {
  throw PictureError(std::string(what) + " : " + path + (why.empty() ? "" : " (" + why + ")"));
}

constexpr const char* kUnreadable = "Image illisible";
constexpr const char* kNotAPicture = "ce n'est pas une image valide";

// A picture that cannot be decoded: damaged, cut short, or something else under its name.
[[noreturn]] void NotAPicture(const std::string& path) {
  Fail(kUnreadable, path, kNotAPicture);
}

// The whole content of a picture file, on disk or in a story pack.
QByteArray ReadPicture(const std::string& path) {
  std::string bytes, why;
  switch (ReadWholeFile(path, kMaxFileBytes, bytes, why)) {
    case FileRead::Done:
      break;
    case FileRead::Missing:
      Fail("Image introuvable", path);
    case FileRead::TooBig:
      Fail("Image trop grande", path);
    case FileRead::Unreadable:
      Fail(kUnreadable, path, why);
  }
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool SaneSize(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

uint32_t Le32(const QByteArray& d, int at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(d[at + i]);
  return v;
}
uint16_t Le16(const QByteArray& d, int at) {
  return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}

// The fields of a bitmap's headers that decide how many bytes it must hold.
struct BmpHeader {
  qint64 headerSize, pixelOffset, width, height, bitCount, compression, imageSize, colours;
};

bool ReadBmpHeader(const QByteArray& d, BmpHeader& h) {
  if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
  h.pixelOffset = Le32(d, 10);
  h.headerSize = Le32(d, 14);
  const bool core = h.headerSize == 12;
  static const qint64 kKnown[] = {12, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(kKnown), std::end(kKnown), h.headerSize) == std::end(kKnown) ||
      14 + h.headerSize > d.size())
    return false;
  h.width = core ? Le16(d, 18) : qint64(int32_t(Le32(d, 18)));
  h.height = core ? Le16(d, 20) : qint64(int32_t(Le32(d, 22)));
  if (h.height < 0) h.height = -h.height;
  const int at = core ? 22 : 26;
  if (Le16(d, at) != 1) return false;  // planes
  h.bitCount = Le16(d, at + 2);
  h.compression = core ? 0 : Le32(d, 30);
  h.imageSize = core ? 0 : Le32(d, 34);
  h.colours = core ? 0 : Le32(d, 46);
  return true;
}

// Qt's reader takes a truncated bitmap and leaves the missing rows uninitialised: the file
// must hold every byte its headers promise.
void CheckBmp(const QByteArray& d, const std::string& path) {
  BmpHeader h;
  if (!ReadBmpHeader(d, h) || !SaneSize(h.width, h.height)) NotAPicture(path);
  static const qint64 kDepths[] = {1, 4, 8, 16, 24, 32};
  if (std::find(std::begin(kDepths), std::end(kDepths), h.bitCount) == std::end(kDepths))
    NotAPicture(path);
  const bool rle = h.compression == 1 || h.compression == 2;
  if (h.compression != 0 && h.compression != 3 && h.compression != 6 && !rle) NotAPicture(path);
  const qint64 masks = (h.compression == 3 && h.headerSize == 40) ? 12 : 0;
  const qint64 entries = h.bitCount <= 8 ? (h.colours ? h.colours : qint64(1) << h.bitCount) : 0;
  const qint64 palette = entries * (h.headerSize == 12 ? 3 : 4);
  const qint64 rowBytes = (h.width * h.bitCount + 31) / 32 * 4;
  const qint64 pixels = rle ? h.imageSize : rowBytes * h.height;
  if (h.colours > 256 || (rle && h.imageSize == 0) || h.pixelOffset < 14 + h.headerSize ||
      14 + h.headerSize + masks + palette > d.size() || h.pixelOffset + pixels > d.size())
    NotAPicture(path);
}

QImage Decode(QByteArray& data, const char* format, const std::string& path) {
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  // A top-down bitmap reports a negative height.
  const QSize size = reader.size();
  if (size.width() <= 0 || size.height() == 0) NotAPicture(path);
  if (!SaneSize(size.width(), std::abs(size.height()))) Fail("Image trop grande", path);
  QImage image;
  if (!reader.read(&image) || image.isNull()) NotAPicture(path);
  return image;
}

const char* FormatOfExtension(const std::string& path) {
  const size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return nullptr;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(tolower(static_cast<unsigned char>(c)));
  if (ext == "bmp") return "BMP";
  if (ext == "ico") return "ICO";
  if (ext == "png") return "PNG";
  if (ext == "jpg" || ext == "jpeg") return "JPEG";
  if (ext == "gif") return "GIF";
  return nullptr;
}

}  // namespace

QImage LoadPictureFile(const std::string& path) {
  const std::string resolved = ResolveStoryPath(path);
  const char* format = FormatOfExtension(resolved);
  if (!format) Fail("Format d'image inconnu", resolved);
  QByteArray data = ReadPicture(resolved);
  if (std::strcmp(format, "BMP") == 0) CheckBmp(data, resolved);
  return Decode(data, format, resolved);
}

QImage LoadWindowsBitmap(const std::string& path) {
  const std::string resolved = ResolveStoryPath(path);
  QByteArray data = ReadPicture(resolved);
  CheckBmp(data, resolved);
  return Decode(data, "BMP", resolved);
}
