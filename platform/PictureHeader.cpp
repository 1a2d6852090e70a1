// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

using Verdict = PictureNeed::Verdict;

// What a file may hold besides what its pixels need: colour profiles, comments, thumbnails,
// the chunking of compressed data.
constexpr qint64 kMargin = qint64(1) << 20;
// An icon's image is 256 × 256 at most: this is well past what any of them takes.
constexpr qint64 kMaxIconImage = 256 * 256 * 4 * 2 + kMargin;
constexpr qint64 kMaxIconFile = qint64(16) << 20;

uint8_t U8(const QByteArray& d, qint64 at) {
  return uint8_t(d[qsizetype(at)]);
}
uint32_t Le32(const QByteArray& d, qint64 at) {
  return uint32_t(U8(d, at)) | uint32_t(U8(d, at + 1)) << 8 | uint32_t(U8(d, at + 2)) << 16 |
         uint32_t(U8(d, at + 3)) << 24;
}
uint16_t Le16(const QByteArray& d, qint64 at) {
  return uint16_t(U8(d, at) | U8(d, at + 1) << 8);
}
uint32_t Be32(const QByteArray& d, qint64 at) {
  return uint32_t(U8(d, at)) << 24 | uint32_t(U8(d, at + 1)) << 16 | uint32_t(U8(d, at + 2)) << 8 |
         uint32_t(U8(d, at + 3));
}
uint16_t Be16(const QByteArray& d, qint64 at) {
  return uint16_t(U8(d, at) << 8 | U8(d, at + 1));
}

PictureNeed Need(qint64 bytes) {
  return {Verdict::Bytes, bytes};
}
PictureNeed Bad() {
  return {Verdict::NotAPicture, 0};
}
// The header is cut where `start` ends: more of it is wanted, unless the file ends there.
PictureNeed Cut(bool whole) {
  return {whole ? Verdict::NotAPicture : Verdict::MoreHeader, 0};
}
// As the decoder judges the size the header gives: none is no picture, too much too large.
PictureNeed Sized(qint64 width, qint64 height, qint64 bytes) {
  if (width <= 0 || height <= 0) return Bad();
  if (!SanePictureSize(width, height)) return {Verdict::TooLarge, 0};
  return Need(bytes);
}

PictureNeed BmpNeed(const QByteArray& d, bool whole) {
  if (d.size() >= 2 && (d[0] != 'B' || d[1] != 'M')) return Bad();
  if (d.size() < 18) return Cut(whole);
  const qint64 headerSize = Le32(d, 14);
  if (headerSize <= 124 && 14 + headerSize > d.size()) return Cut(whole);
  BmpLayout layout;
  if (!ReadBmpLayout(d, layout)) return Bad();
  return Need(std::max(layout.headersEnd, layout.pixelOffset + layout.pixelBytes));
}

int PngChannels(uint8_t colourType) {
  switch (colourType) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// The signature, then IHDR as the first chunk: its rows, each a filter byte before the
// pixels, are what the compressed data holds, plus what the compression may add.
PictureNeed PngNeed(const QByteArray& d, bool whole) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (std::memcmp(d.constData(), kSignature, std::min<size_t>(8, size_t(d.size()))) != 0)
    return Bad();
  if (d.size() < 29) return Cut(whole);
  if (Be32(d, 8) != 13 || std::memcmp(d.constData() + 12, "IHDR", 4) != 0) return Bad();
  const qint64 width = Be32(d, 16), height = Be32(d, 20);
  const int depth = U8(d, 24), channels = PngChannels(U8(d, 25));
  if (channels == 0 || (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16))
    return Bad();
  if (width > kMaxPictureSide || height > kMaxPictureSide) return Sized(width, height, 0);
  const qint64 raw = height * ((width * channels * depth + 7) / 8 + 1);
  // Interlacing adds a filter byte and a part-filled byte to each row of its seven passes.
  return Sized(width, height, 33 + raw + raw / 8 + 16 * height + kMargin);
}

bool IsFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The segments before the frame header (profiles, thumbnails, tables) count as they are; the
// compressed scans after it take at most twice the samples they code.
PictureNeed JpegNeed(const QByteArray& d, bool whole) {
  if (d.size() < 2) return d.isEmpty() || U8(d, 0) == 0xFF ? Cut(whole) : Bad();
  if (U8(d, 0) != 0xFF || U8(d, 1) != 0xD8) return Bad();
  qint64 i = 2;
  for (;;) {
    // The decoder passes over stray bytes between segments, and over fill bytes.
    while (i < d.size() && U8(d, i) != 0xFF) ++i;
    while (i < d.size() && U8(d, i) == 0xFF) ++i;
    if (i >= d.size()) return Cut(whole);
    const uint8_t marker = U8(d, i++);
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return Bad();  // no frame before the image data
    if (i + 2 > d.size()) return Cut(whole);
    const qint64 length = Be16(d, i);
    if (length < 2) return Bad();
    if (IsFrameHeader(marker)) {
      if (length < 8) return Bad();
      if (i + 8 > d.size()) return Cut(whole);
      const qint64 precision = U8(d, i + 2), height = Be16(d, i + 3), width = Be16(d, i + 5),
                   components = U8(d, i + 7);
      if (components == 0 || components > 4) return Bad();
      const qint64 samples = width * height * components * (precision > 8 ? 2 : 1);
      return Sized(width, height, i + length + 2 * samples + kMargin);
    }
    i += length;
  }
}

// The logical screen: the first frame, the one shown, lies within it. LZW codes are 12 bits
// at most, one pixel or more each.
PictureNeed GifNeed(const QByteArray& d, bool whole) {
  const qint64 compared = std::min<qint64>(6, d.size());
  if (std::memcmp(d.constData(), "GIF89a", size_t(compared)) != 0 &&
      std::memcmp(d.constData(), "GIF87a", size_t(compared)) != 0)
    return Bad();
  if (d.size() < 10) return Cut(whole);
  const qint64 width = Le16(d, 6), height = Le16(d, 8);
  return Sized(width, height, 13 + 3 * 256 + 2 * width * height + kMargin);
}

// The directory gives where each image lies and how long it is.
PictureNeed IcoNeed(const QByteArray& d, bool whole) {
  if (d.size() < 6) return Cut(whole);
  const qint64 type = Le16(d, 2), count = Le16(d, 4);
  if (Le16(d, 0) != 0 || (type != 1 && type != 2) || count == 0) return Bad();
  const qint64 directoryEnd = 6 + 16 * count;
  if (directoryEnd > d.size()) return Cut(whole);
  qint64 end = directoryEnd;
  for (qint64 k = 0; k < count; ++k) {
    const qint64 size = Le32(d, 6 + 16 * k + 8), offset = Le32(d, 6 + 16 * k + 12);
    if (size == 0 || size > kMaxIconImage || offset < directoryEnd) return Bad();
    end = std::max(end, offset + size);
  }
  return end > kMaxIconFile ? Bad() : Need(end);
}

}  // namespace

bool SanePictureSize(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

bool ReadBmpLayout(const QByteArray& d, BmpLayout& layout) {
  if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
  const qint64 pixelOffset = Le32(d, 10), headerSize = Le32(d, 14);
  const bool core = headerSize == 12;
  static const qint64 kKnown[] = {12, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(kKnown), std::end(kKnown), headerSize) == std::end(kKnown) ||
      14 + headerSize > d.size())
    return false;
  const qint64 width = core ? Le16(d, 18) : qint64(int32_t(Le32(d, 18)));
  qint64 height = core ? Le16(d, 20) : qint64(int32_t(Le32(d, 22)));
  if (height < 0) height = -height;
  const int at = core ? 22 : 26;
  if (Le16(d, at) != 1) return false;  // planes
  const qint64 bitCount = Le16(d, at + 2);
  const qint64 compression = core ? 0 : Le32(d, 30);
  const qint64 imageSize = core ? 0 : Le32(d, 34);
  const qint64 colours = core ? 0 : Le32(d, 46);
  if (!SanePictureSize(width, height)) return false;
  static const qint64 kDepths[] = {1, 4, 8, 16, 24, 32};
  if (std::find(std::begin(kDepths), std::end(kDepths), bitCount) == std::end(kDepths))
    return false;
  const bool rle = compression == 1 || compression == 2;
  if (compression != 0 && compression != 3 && compression != 6 && !rle) return false;
  if (colours > 256 || (rle && imageSize == 0)) return false;
  const qint64 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
  const qint64 entries = bitCount <= 8 ? (colours ? colours : qint64(1) << bitCount) : 0;
  const qint64 palette = entries * (core ? 3 : 4);
  const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
  // Run-length coding takes two bytes a pixel at worst, and two more at each row's end.
  if (rle && imageSize > 2 * width * height + 4 * height + kMargin) return false;
  layout.headersEnd = 14 + headerSize + masks + palette;
  layout.pixelOffset = pixelOffset;
  layout.pixelBytes = rle ? imageSize : rowBytes * height;
  // The pixels follow the headers, a colour profile at most between them.
  return pixelOffset >= 14 + headerSize && pixelOffset <= layout.headersEnd + kMargin;
}

PictureNeed PictureBytesNeeded(const char* format, const QByteArray& start, bool whole) {
  if (std::strcmp(format, "BMP") == 0) return BmpNeed(start, whole);
  if (std::strcmp(format, "PNG") == 0) return PngNeed(start, whole);
  if (std::strcmp(format, "JPEG") == 0) return JpegNeed(start, whole);
  if (std::strcmp(format, "GIF") == 0) return GifNeed(start, whole);
  if (std::strcmp(format, "ICO") == 0) return IcoNeed(start, whole);
  return Bad();
}
