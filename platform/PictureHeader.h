// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// What a picture's header says before its pixels are read: how many bytes of the file the
// picture it declares can need, so that a file is never read past that, whatever it holds
// after (a file that claims a small picture and goes on for a gigabyte costs the small
// picture only).

// No page, cover or splash needs more; anything larger is a broken or hostile file.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;

// Whether a picture of width × height is one the program draws.
bool SanePictureSize(qint64 width, qint64 height);

// Where the parts of a Windows bitmap lie, as its headers say.
struct BmpLayout {
  qint64 headersEnd = 0;   // the end of the headers, bit masks and palette
  qint64 pixelOffset = 0;  // where the pixels start
  qint64 pixelBytes = 0;   // how many bytes they take
};
// False when the headers at the start of `d` are not those of a bitmap the program reads:
// an unknown header or depth or compression, no sane size, pixels that cannot lie where
// they are said to.
bool ReadBmpLayout(const QByteArray& d, BmpLayout& layout);

struct PictureNeed {
  enum class Verdict {
    Bytes,        // `bytes` is all the file can need
    MoreHeader,   // the header goes on past `start`: read more of the file and ask again
    NotAPicture,  // no header of the format, or one that contradicts itself
    TooLarge,     // a header of dimensions past the program's limits
  };
  Verdict verdict = Verdict::NotAPicture;
  qint64 bytes = 0;
};

// Reads the header of a picture of `format` ("BMP", "ICO", "PNG", "JPEG" or "GIF") at the
// start of its file. `start` is all of the file when `whole`, else only its first bytes.
PictureNeed PictureBytesNeeded(const char* format, const QByteArray& start, bool whole);
