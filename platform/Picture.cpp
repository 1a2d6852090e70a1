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
#include <memory>

#include "platform/PictureHeader.h"
#include "platform/files/FilePaths.h"
#include "platform/files/StorySource.h"

namespace {

constexpr qint64 kMaxFileBytes = kMaxPicturePixels * 4 + 1024 * 1024;
// The start of a file read before its header says how much more it needs, and how far that
// start may grow to reach the header (a JPEG's frame header may follow a colour profile).
constexpr qint64 kHeadBytes = 64 * 1024;
constexpr qint64 kMaxHeadBytes = qint64(16) << 20;
constexpr size_t kChunk = 64 * 1024;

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

// A picture file on disk or in a story pack, read from its start as far as asked.
class PictureFile {
 public:
  // Opened without blocking: a FIFO under a picture's name is refused, not waited on.
  FileRead Open(const std::string& path, std::string& why) {
    FileError failure;
    reader_ = OpenStoryFile(path, kMaxFileBytes, kMaxFileBytes, failure);
    if (reader_) return FileRead::Done;
    why = failure.reason;
    return failure.kind;
  }

  // Reads on until `size` bytes are held or the file ends.
  FileRead ReadTo(qint64 size, std::string& why) {
    if (data_.capacity() < size) data_.reserve(qsizetype(size));
    while (!atEnd_ && data_.size() < size) {
      const qsizetype filled = data_.size();
      data_.resize(filled + qsizetype(std::min<qint64>(kChunk, size - filled)));
      FileError failure;
      const long n = reader_->Read(data_.data() + filled, size_t(data_.size() - filled), failure);
      data_.resize(filled + std::max<qsizetype>(n, 0));
      if (n < 0) {
        why = failure.reason;
        return failure.kind;
      }
      atEnd_ = n == 0;
    }
    return FileRead::Done;
  }

  QByteArray& Data() { return data_; }
  bool AtEnd() const { return atEnd_; }

 private:
  std::unique_ptr<SourceReader> reader_;
  QByteArray data_;
  bool atEnd_ = false;
};

void Check(FileRead read, const std::string& path, const std::string& why) {
  switch (read) {
    case FileRead::Done:
      return;
    case FileRead::Missing:
      Fail("Image introuvable", path);
    case FileRead::TooBig:
      Fail("Image trop grande", path);
    case FileRead::Unreadable:
      Fail(kUnreadable, path, why);
  }
}

// The picture file's content, up to what the picture its header declares can need: what
// follows is never read. A header that cannot be read, or declares what no picture is, makes
// the file no picture.
QByteArray ReadPicture(const std::string& path, const char* format) {
  PictureFile file;
  std::string why;
  Check(file.Open(path, why), path, why);
  Check(file.ReadTo(kHeadBytes, why), path, why);
  PictureNeed need;
  for (;;) {
    need = PictureBytesNeeded(format, file.Data(), file.AtEnd());
    if (need.verdict != PictureNeed::Verdict::MoreHeader) break;
    if (file.Data().size() >= kMaxHeadBytes) NotAPicture(path);
    Check(file.ReadTo(file.Data().size() * 2, why), path, why);
  }
  if (need.verdict == PictureNeed::Verdict::NotAPicture) NotAPicture(path);
  if (need.verdict == PictureNeed::Verdict::TooLarge) Fail("Image trop grande", path);
  Check(file.ReadTo(need.bytes, why), path, why);
  QByteArray& data = file.Data();
  if (data.size() > need.bytes) data.truncate(qsizetype(need.bytes));
  return std::move(data);
}

// Qt's reader takes a truncated bitmap and leaves the missing rows uninitialised: the file
// must hold every byte its headers promise.
void CheckBmp(const QByteArray& d, const std::string& path) {
  BmpLayout layout;
  if (!ReadBmpLayout(d, layout) || layout.headersEnd > d.size() ||
      layout.pixelOffset + layout.pixelBytes > d.size())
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
  if (!SanePictureSize(size.width(), std::abs(size.height()))) Fail("Image trop grande", path);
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
  QByteArray data = ReadPicture(resolved, format);
  if (std::strcmp(format, "BMP") == 0) CheckBmp(data, resolved);
  return Decode(data, format, resolved);
}

QImage LoadWindowsBitmap(const std::string& path) {
  const std::string resolved = ResolveStoryPath(path);
  QByteArray data = ReadPicture(resolved, "BMP");
  CheckBmp(data, resolved);
  return Decode(data, "BMP", resolved);
}
