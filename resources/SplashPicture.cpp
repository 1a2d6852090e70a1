// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/SplashPicture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QResource>
#include <cstdint>

#include "resources/Resources.h"

namespace {

constexpr qint64 kPixelBytes = qint64(kSplashPictureRowBytes) * kSplashPictureHeight;

// Run when the last picture showing the stored pixels goes (the splash window freed): the
// pages that hold nothing but those pixels leave the program's memory. They are read-only
// pages of the program file, so a later use would read them in again.
void ReleasePixelPages(void* pixels) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(pixels);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + kPixelBytes) / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace

QImage SplashPicture() {
  InitKorindaResources();
  const QResource pixels(":/splash.rgb");
  if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
      pixels.size() != kPixelBytes)
    return {};
  // Rows must start on 4-byte boundaries: an unaligned block is copied.
  if (reinterpret_cast<std::uintptr_t>(pixels.data()) % 4 != 0)
    return QImage(pixels.data(), kSplashPictureWidth, kSplashPictureHeight, kSplashPictureRowBytes,
                  QImage::Format_RGB888)
        .copy();
  // The pixels are part of the program and stay mapped while it runs; QImage copies them
  // before any change.
  return QImage(pixels.data(), kSplashPictureWidth, kSplashPictureHeight, kSplashPictureRowBytes,
                QImage::Format_RGB888, ReleasePixelPages, const_cast<uchar*>(pixels.data()));
}
