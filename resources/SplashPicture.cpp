#include "resources/SplashPicture.h"

#include <QResource>
#include <cstdint>

#include "resources/Resources.h"

QImage SplashPicture() {
  InitKorindaResources();
  const QResource pixels(":/splash.rgb");
  const qint64 expected = qint64(kSplashPictureRowBytes) * kSplashPictureHeight;
  if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
      pixels.size() != expected)
    return {};
  // The pixels are part of the program and stay mapped while it runs; QImage copies them
  // before any change. Rows must start on 4-byte boundaries, so an unaligned block is copied.
  const QImage image(pixels.data(), kSplashPictureWidth, kSplashPictureHeight,
                     kSplashPictureRowBytes, QImage::Format_RGB888);
  if (reinterpret_cast<std::uintptr_t>(pixels.data()) % 4 != 0) return image.copy();
  return image;
}
