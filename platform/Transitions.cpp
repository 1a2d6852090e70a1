// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Transitions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The nearest whole number to num / den, for num >= 0 and den > 0 (halves go up).
int RoundDiv(qint64 num, qint64 den) {
  return static_cast<int>((2 * num + den) / (2 * den));
}

// Pictures are read as 32-bit pixels: opaque RGB32 rows are copied as they are, premultiplied
// ones blended. Any other format costs one conversion here.
QImage AsPixels(const QImage& image) {
  if (image.format() == QImage::Format_RGB32 ||
      image.format() == QImage::Format_ARGB32_Premultiplied)
    return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

bool IsOpaque(const QImage& image) {
  return image.format() == QImage::Format_RGB32;
}

// Source-over of a premultiplied pixel onto an opaque one.
QRgb Over(QRgb src, QRgb dst) {
  const int a = qAlpha(src);
  if (a == 255) return src;
  if (a == 0) return dst;
  const int keep = 255 - a;
  auto mix = [keep](int s, int d) { return s + (d * keep + 127) / 255; };
  return qRgb(mix(qRed(src), qRed(dst)), mix(qGreen(src), qGreen(dst)),
              mix(qBlue(src), qBlue(dst)));
}

void PutSpan(QRgb* dst, const QRgb* src, int count, bool opaque) {
  if (opaque) {
    std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(QRgb));
    return;
  }
  for (int i = 0; i < count; ++i) dst[i] = Over(src[i], dst[i]);
}

// Columns x0 .. x1-1 of `source`, in place, onto the frame (as far as both reach).
void CopyColumns(const QImage& source, QImage& frame, int x0, int x1) {
  x0 = std::max(x0, 0);
  x1 = std::min({x1, source.width(), frame.width()});
  if (x0 >= x1) return;
  const int rows = std::min(source.height(), frame.height());
  const bool opaque = IsOpaque(source);
  for (int y = 0; y < rows; ++y) {
    auto* dst = reinterpret_cast<QRgb*>(frame.scanLine(y));
    const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    PutSpan(dst + x0, src + x0, x1 - x0, opaque);
  }
}

// One axis of the zoom: the centred part of the picture [s0, s0 + sn) is stretched onto
// [d0, d0 + dn); frame position f shows source index Sample(f), taken at pixel centres.
struct ZoomAxis {
  int s0, sn, d0, dn;
  ZoomAxis(int size, int shown) {
    s0 = (size - shown) / 2;
    sn = std::clamp((size + shown) / 2 - s0, 1, size - s0);
    d0 = shown - size;
    dn = 3 * size - 2 * shown;
  }
  int Sample(int f) const {
    return s0 + static_cast<int>((2 * qint64(f - d0) + 1) * sn / (2 * qint64(dn)));
  }
};

void Zoom(const QImage& picture, QImage& frame, int progress) {
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return;
  const int shownW = RoundDiv(qint64(w) * progress, 100);
  const ZoomAxis ax(w, shownW), ay(h, RoundDiv(qint64(shownW) * h, w));
  const int fx0 = std::max(0, ax.d0), fx1 = std::min(frame.width(), ax.d0 + ax.dn);
  const int fy0 = std::max(0, ay.d0), fy1 = std::min(frame.height(), ay.d0 + ay.dn);
  if (fx0 >= fx1 || fy0 >= fy1) return;
  std::vector<int> column(fx1 - fx0);
  for (int x = fx0; x < fx1; ++x) column[x - fx0] = ax.Sample(x);
  const int count = fx1 - fx0;
  const bool opaque = IsOpaque(picture);
  int lastRow = -1;
  const QRgb* lastDst = nullptr;
  for (int y = fy0; y < fy1; ++y) {
    const int row = ay.Sample(y);
    auto* dst = reinterpret_cast<QRgb*>(frame.scanLine(y)) + fx0;
    if (opaque && row == lastRow) {
      // Magnified, one picture row fills several frame rows in a row: the same pixels again.
      std::memcpy(dst, lastDst, static_cast<size_t>(count) * sizeof(QRgb));
      continue;
    }
    const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
    if (opaque) {
      for (int i = 0; i < count; ++i) dst[i] = src[column[i]];
    } else {
      for (int i = 0; i < count; ++i) dst[i] = Over(src[column[i]], dst[i]);
    }
    lastRow = row;
    lastDst = dst;
  }
}

}  // namespace

void ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage, int progress,
                            QImage& frame) {
  ComposeTransitionFrame(style, oldImage, newImage, progress, frame, frame.size());
}

void ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage, int progress,
                            QImage& frame, QSize fullSize) {
  if (frame.format() != QImage::Format_RGB32) frame = frame.convertToFormat(QImage::Format_RGB32);
  const QImage oldPixels = AsPixels(oldImage), newPixels = AsPixels(newImage);
  // Columns past the frame's own width are cut by CopyColumns.
  const int w = std::max(fullSize.width(), frame.width());
  if (progress <= 0) return CopyColumns(oldPixels, frame, 0, w);
  if (progress >= 100) return CopyColumns(newPixels, frame, 0, w);
  const int x = RoundDiv(qint64(w) * progress, 100);
  switch (style) {
    case 5:
      CopyColumns(oldPixels, frame, x, w);
      CopyColumns(newPixels, frame, 0, x);
      break;
    case 6:
      CopyColumns(oldPixels, frame, 0, w - x);
      CopyColumns(newPixels, frame, w - x, w);
      break;
    case 51:
      Zoom(newPixels, frame, progress);
      break;
    default:
      CopyColumns(newPixels, frame, 0, w);
  }
}

QImage ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage,
                              int progress, QSize frameSize) {
  QImage frame(frameSize, QImage::Format_RGB32);
  frame.fill(Qt::black);
  ComposeTransitionFrame(style, oldImage, newImage, progress, frame);
  return frame;
}

QImage ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage,
                              int progress) {
  return ComposeTransitionFrame(style, oldImage, newImage, progress, oldImage.size());
}

QRect ChangedByTransition(int style, int from, int to, QSize fullSize) {
  const int w = fullSize.width();
  // Where the edge stands at a progress, as ComposeTransitionFrame places it.
  const auto edge = [w](int progress) {
    return progress <= 0 ? 0 : progress >= 100 ? w : RoundDiv(qint64(w) * progress, 100);
  };
  const int passed = edge(to) - edge(from);
  switch (style) {
    case 5:
      return QRect(edge(from), 0, passed, fullSize.height());
    case 6:
      return QRect(w - edge(to), 0, passed, fullSize.height());
    default:
      return QRect(QPoint(0, 0), fullSize);
  }
}

bool ZoomNeedsBackground(const QImage& newImage, QSize frameSize) {
  return newImage.hasAlphaChannel() || newImage.width() < frameSize.width() ||
         newImage.height() < frameSize.height();
}
