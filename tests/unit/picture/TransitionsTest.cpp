// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <ostream>

#include "platform/Transitions.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255);

QImage Filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Every pixel a different colour, so a frame tells which picture pixel it shows.
QImage Gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 5, y * 10, 128));
  return image;
}

// The columns of `frame` that are blue (new) in every row; -1 where a column is mixed.
std::string Columns(const QImage& frame) {
  std::string out;
  for (int x = 0; x < frame.width(); ++x) {
    int blue = 0;
    for (int y = 0; y < frame.height(); ++y) blue += frame.pixel(x, y) == kBlue;
    out += blue == frame.height() ? 'N' : blue == 0 ? 'o' : '?';
  }
  return out;
}

struct WipeCase {
  int style, width, progress;
  std::string columns;  // N: new picture, o: old image
};

void PrintTo(const WipeCase& c, std::ostream* os) {
  *os << "style " << c.style << ", width " << c.width << ", progress " << c.progress;
}

class WipeTest : public ::testing::TestWithParam<WipeCase> {};

TEST_P(WipeTest, RevealsTheRoundedColumnCount) {
  const WipeCase& c = GetParam();
  const QImage frame = ComposeTransitionFrame(c.style, Filled(c.width, 10, kRed),
                                              Filled(c.width, 10, kBlue), c.progress);
  ASSERT_EQ(frame.size(), QSize(c.width, 10));
  EXPECT_EQ(Columns(frame), c.columns);
}

INSTANTIATE_TEST_SUITE_P(
    LeftAndRight, WipeTest,
    ::testing::Values(
        WipeCase{5, 20, 0, "oooooooooooooooooooo"},
        WipeCase{5, 20, 4, "Nooooooooooooooooooo"},   // 0.8 -> 1
        WipeCase{5, 20, 12, "NNoooooooooooooooooo"},  // 2.4 -> 2
        WipeCase{5, 20, 13, "NNNooooooooooooooooo"},  // 2.6 -> 3
        WipeCase{5, 20, 50, "NNNNNNNNNNoooooooooo"},
        WipeCase{5, 20, 96, "NNNNNNNNNNNNNNNNNNNo"},  // 19.2 -> 19
        WipeCase{5, 20, 100, "NNNNNNNNNNNNNNNNNNNN"},
        WipeCase{5, 10, 5, "Nooooooooo"},  // a half goes up
        WipeCase{6, 20, 4, "oooooooooooooooooooN"}, WipeCase{6, 20, 13, "oooooooooooooooooNNN"},
        WipeCase{6, 20, 50, "ooooooooooNNNNNNNNNN"}, WipeCase{6, 20, 100, "NNNNNNNNNNNNNNNNNNNN"},
        WipeCase{6, 10, 5, "oooooooooN"},
        WipeCase{7, 20, 30, "NNNNNNNNNNNNNNNNNNNN"},  // unknown: at once
        WipeCase{52, 20, 1, "NNNNNNNNNNNNNNNNNNNN"}, WipeCase{52, 20, 0, "oooooooooooooooooooo"}));

TEST(Wipe, ShowsTheNewPictureInPlaceNotShifted) {
  const QImage picture = Gradient(20, 10);
  const QImage frame = ComposeTransitionFrame(6, Filled(20, 10, kRed), picture, 25);
  for (int y = 0; y < 10; ++y)
    for (int x = 15; x < 20; ++x) ASSERT_EQ(frame.pixel(x, y), picture.pixel(x, y)) << x;
}

TEST(Wipe, MeasuresOnTheFrameWhenThePicturesAreSmaller) {
  // A 10 x 5 new picture on a 20 x 10 frame: the revealed columns show it where it reaches
  // and keep the frame's own pixels elsewhere.
  QImage frame = Filled(20, 10, qRgb(0, 255, 0));
  ComposeTransitionFrame(5, Filled(20, 10, kRed), Filled(10, 5, kBlue), 75, frame);
  EXPECT_EQ(frame.pixel(9, 4), kBlue);
  EXPECT_EQ(frame.pixel(9, 5), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(14, 0), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(15, 0), kRed);
}

TEST(Zoom, AtHalfWayMagnifiesTheCentreFourTimes) {
  // 40 x 20 at 50: the centred 20 x 10 part (from 10, 5) is stretched onto (-20, -10) -
  // (60, 30), so every picture pixel becomes a 4 x 4 block and the frame shows columns
  // 15 .. 24 and rows 7 .. 12 of the picture.
  const QImage picture = Gradient(40, 20);
  const QImage frame = ComposeTransitionFrame(51, Filled(40, 20, kRed), picture, 50);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(frame.pixel(x, y), picture.pixel(15 + x / 4, 5 + (y + 10) / 4)) << x << "," << y;
}

// Every frame of the splash's zoom, pixel by pixel, against the effect's definition: frame
// position f of an axis of size S, with the centred part [s0, s0 + sn) stretched onto
// [d0, d0 + dn), shows the source pixel under its centre. Magnified frames repeat rows and
// columns, reduced-magnification ones skip some: both are checked on every frame.
TEST(Zoom, EveryFrameShowsThePictureUnderEachPixelCentre) {
  const QImage picture = Gradient(50, 24);
  const int w = picture.width(), h = picture.height();
  auto round = [](qint64 num, qint64 den) { return int((2 * num + den) / (2 * den)); };
  auto sample = [](int size, int shown, int f) {
    const int s0 = (size - shown) / 2;
    const int sn = std::clamp((size + shown) / 2 - s0, 1, size - s0);
    const int d0 = shown - size, dn = 3 * size - 2 * shown;
    return s0 + int((2 * qint64(f - d0) + 1) * sn / (2 * qint64(dn)));
  };
  for (int progress = 6; progress < 100; progress += 6) {
    const QImage frame = ComposeTransitionFrame(51, Filled(w, h, kRed), picture, progress);
    const int shownW = round(qint64(w) * progress, 100);
    const int shownH = round(qint64(shownW) * h, w);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(frame.pixel(x, y), picture.pixel(sample(w, shownW, x), sample(h, shownH, y)))
            << progress << ": " << x << "," << y;
  }
}

TEST(Zoom, FirstFrameIsACloseUpOfTheCentreAndHidesTheOldImage) {
  const QImage picture = Gradient(40, 20);
  const QImage frame = ComposeTransitionFrame(51, Filled(40, 20, kRed), picture, 6);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const QRgb p = frame.pixel(x, y);
      ASSERT_NE(p, kRed);
      ASSERT_GE(qRed(p), 18 * 5);  // columns 18 .. 21 only
      ASSERT_LE(qRed(p), 21 * 5);
    }
}

TEST(Zoom, EndsAtNaturalSizeAndStartsFromTheOldImage) {
  const QImage picture = Gradient(40, 20), old = Filled(40, 20, kRed);
  EXPECT_EQ(ComposeTransitionFrame(51, old, picture, 100), picture);
  EXPECT_EQ(ComposeTransitionFrame(51, old, picture, 0), old);
}

TEST(Zoom, SmallerPictureLeavesTheFrameOutsideIt) {
  // A 10 x 10 picture on a 40 x 20 frame at 100: natural size at the top-left corner.
  QImage frame = Filled(40, 20, qRgb(0, 255, 0));
  ComposeTransitionFrame(51, Filled(40, 20, kRed), Filled(10, 10, kBlue), 100, frame);
  EXPECT_EQ(frame.pixel(9, 9), kBlue);
  EXPECT_EQ(frame.pixel(10, 0), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(0, 10), qRgb(0, 255, 0));
}

TEST(Compose, BlendsATransparentPictureOverTheFrame) {
  QImage half(4, 4, QImage::Format_ARGB32);
  half.fill(qRgba(0, 0, 255, 0));
  half.setPixel(0, 0, qRgba(0, 0, 255, 255));
  QImage frame = Filled(4, 4, kRed);
  ComposeTransitionFrame(5, Filled(4, 4, kRed), half, 100, frame);
  EXPECT_EQ(frame.pixel(0, 0), kBlue);
  EXPECT_EQ(frame.pixel(1, 1), kRed);
}

// A frame that is the visible part of a wider control places the wipe's edge as the whole
// frame does: going forward, nothing new shows on the part until the edge reaches it.
TEST(Wipe, OnThePartOfAWiderFrameTheEdgeIsPlacedAsOnTheWhole) {
  const QImage oldImage = Filled(20, 10, kRed), newImage = Filled(20, 10, kBlue);
  for (const int progress : {40, 50, 60, 100}) {
    QImage part(20, 10, QImage::Format_RGB32);
    ComposeTransitionFrame(6, oldImage, newImage, progress, part, QSize(40, 10));
    const QImage whole = ComposeTransitionFrame(6, Filled(40, 10, kRed), Filled(40, 10, kBlue),
                                                progress, QSize(40, 10));
    EXPECT_EQ(part, whole.copy(0, 0, 20, 10)) << "progress " << progress;
  }
}

}  // namespace
