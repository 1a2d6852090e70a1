// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/PicShow.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0);

QImage Filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QImage Grab(TPicShow& pic) {
  return pic.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Runs `action` on every paint event of the control, before the control paints.
class PaintSpy : public QObject {
 public:
  PaintSpy(TPicShow& pic, std::function<void()> action) : action_(std::move(action)) {
    pic.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) action_();
    return false;
  }

 private:
  std::function<void()> action_;
};

// A shown control with no delay between frames, an old red picture on screen.
class PicShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pic_.setGeometry(0, 0, 20, 10);
    pic_.SetAutoSize(false);
    pic_.SetDelay(0);
    pic_.SetColor(kGreen);
    pic_.SetBgPicture(Filled(20, 10, kRed));
    pic_.show();
    // Frames are painted only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pic_));
  }
  TPicShow pic_;
};

struct FrameCase {
  int step;
  std::vector<int> progress;
  friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << "Step " << c.step; }
};

class FrameSequence : public PicShowTest, public ::testing::WithParamInterface<FrameCase> {};

// The old picture is on screen already: the prepared frame (progress 0, that picture
// unchanged) is not painted again, and the first frame painted is the first that changes.
TEST_P(FrameSequence, PaintsOneFramePerStepEndingAtExactly100) {
  std::vector<int> painted;
  PaintSpy spy(pic_, [&] { painted.push_back(pic_.TransitionProgress()); });
  pic_.SetStep(GetParam().step);
  pic_.SetStyle(5);
  pic_.SetPicture(Filled(20, 10, kBlue));
  pic_.StartTransition();
  EXPECT_EQ(painted, GetParam().progress);
  EXPECT_EQ(pic_.TransitionProgress(), 100);
}

// Resized since its last paint, the control has never shown the old image at its size: the
// prepared frame is painted first, then one per step.
TEST_P(FrameSequence, PaintsThePreparedFrameFirstWhenTheOldImageIsNotOnScreen) {
  pic_.resize(30, 10);
  std::vector<int> painted;
  PaintSpy spy(pic_, [&] { painted.push_back(pic_.TransitionProgress()); });
  pic_.SetStep(GetParam().step);
  pic_.SetStyle(5);
  pic_.SetPicture(Filled(30, 10, kBlue));
  pic_.StartTransition();
  std::vector<int> expected = {0};
  expected.insert(expected.end(), GetParam().progress.begin(), GetParam().progress.end());
  EXPECT_EQ(painted, expected);
}

std::vector<int> Multiples(int step) {
  std::vector<int> out;
  for (int p = step; p < 100; p += step) out.push_back(p);
  out.push_back(100);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Steps, FrameSequence,
                         ::testing::Values(FrameCase{4, Multiples(4)}, FrameCase{6, Multiples(6)},
                                           FrameCase{100, {100}}, FrameCase{150, {100}},
                                           FrameCase{0, Multiples(1)}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

// Each frame of a wipe sends the display only the columns the edge has passed over since the
// frame before (the old picture is on screen already); a zoom changes every pixel.
struct RegionCase {
  int style;
  std::vector<QRect> painted;
};

class FrameRegions : public PicShowTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(FrameRegions, EachFramePaintsWhatChangedSinceTheOneBefore) {
  std::vector<QRect> painted;
  struct RegionSpy : QObject {
    std::vector<QRect>* out;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint)
        out->push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
      return false;
    }
  } regions;
  regions.out = &painted;
  pic_.installEventFilter(&regions);
  pic_.SetStep(25);
  pic_.SetStyle(GetParam().style);
  pic_.SetPicture(Filled(20, 10, kBlue));
  pic_.StartTransition();
  EXPECT_EQ(painted, GetParam().painted);
  EXPECT_EQ(Grab(pic_), Filled(20, 10, kBlue));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameRegions,
    ::testing::Values(
        RegionCase{
            5, {QRect(0, 0, 5, 10), QRect(5, 0, 5, 10), QRect(10, 0, 5, 10), QRect(15, 0, 5, 10)}},
        RegionCase{
            6, {QRect(15, 0, 5, 10), QRect(10, 0, 5, 10), QRect(5, 0, 5, 10), QRect(0, 0, 5, 10)}},
        RegionCase{51, std::vector<QRect>(4, QRect(0, 0, 20, 10))}),
    [](const auto& info) { return "Style" + std::to_string(info.param.style); });

TEST_F(PicShowTest, StepFourIs25FramesAndStepSixIs17) {
  EXPECT_EQ(Multiples(4).size(), 25u);
  EXPECT_EQ(Multiples(6).size(), 17u);
  EXPECT_EQ(Multiples(6)[15], 96);
}

TEST_F(PicShowTest, EachFrameOnScreenIsTheWipeAtItsProgress) {
  // Style 6 at 50 shows the right half new; the frames are read back from the screen.
  std::vector<QImage> frames;
  pic_.SetStep(50);
  pic_.SetStyle(6);
  pic_.SetPicture(Filled(20, 10, kBlue));
  QTimer::singleShot(0, [&] { frames.push_back(Grab(pic_)); });
  pic_.StartTransition();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].pixel(9, 5), kRed);
  EXPECT_EQ(frames[0].pixel(10, 5), kBlue);
  EXPECT_EQ(Grab(pic_), Filled(20, 10, kBlue));
}

TEST_F(PicShowTest, ComposesColourThenTiledBackgroundThenShownImage) {
  QImage tile = Filled(8, 6, kRed);
  tile.setPixel(0, 0, kBlue);
  pic_.SetBgPicture(tile);
  pic_.SetBgMode(bmTiled);
  QImage screen = Grab(pic_);
  for (QPoint at : {QPoint(0, 0), QPoint(8, 0), QPoint(16, 6), QPoint(0, 6)})
    EXPECT_EQ(screen.pixel(at), kBlue) << at.x() << "," << at.y();
  EXPECT_EQ(screen.pixel(19, 9), kRed);

  pic_.SetStyle(0);
  pic_.SetPicture(Filled(4, 4, qRgb(9, 9, 9)));
  pic_.StartTransition();
  screen = Grab(pic_);
  EXPECT_EQ(screen.pixel(3, 3), qRgb(9, 9, 9));
  EXPECT_EQ(screen.pixel(8, 0), kBlue);  // the background shows around a smaller picture

  pic_.ClearImage();
  EXPECT_EQ(Grab(pic_).pixel(3, 3), kRed);
  EXPECT_EQ(Grab(pic_).pixel(0, 0), kBlue);
}

TEST_F(PicShowTest, CentredBackgroundAtNaturalSizeOverTheColour) {
  pic_.SetBgPicture(Filled(6, 4, kRed));
  pic_.SetBgMode(bmCentered);
  const QImage screen = Grab(pic_);
  EXPECT_EQ(screen.pixel(7, 3), kRed);  // (20 - 6) / 2, (10 - 4) / 2
  EXPECT_EQ(screen.pixel(12, 6), kRed);
  EXPECT_EQ(screen.pixel(6, 3), kGreen);
  EXPECT_EQ(screen.pixel(13, 6), kGreen);
  EXPECT_EQ(screen.pixel(7, 2), kGreen);
  pic_.SetBgMode(bmNone);
  EXPECT_EQ(Grab(pic_), Filled(20, 10, kGreen));
  pic_.SetBgMode(bmStretched);
  EXPECT_EQ(Grab(pic_), Filled(20, 10, kRed));
}

TEST_F(PicShowTest, ProgressIsZeroBeforeBetweenDuringAndKeptAfter) {
  TPicShow fresh;
  EXPECT_EQ(fresh.TransitionProgress(), 0);
  std::vector<int> seen;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { seen.push_back(pic_.TransitionProgress()); });
  timer.start(0);
  pic_.SetStep(10);
  pic_.SetDelay(5);
  pic_.SetStyle(5);
  pic_.SetPicture(Filled(20, 10, kBlue));
  pic_.StartTransition();
  timer.stop();
  ASSERT_FALSE(seen.empty());
  for (int p : seen) EXPECT_TRUE(p > 0 && p < 100) << p;
  EXPECT_EQ(pic_.TransitionProgress(), 100);
  pic_.ClearImage();
  pic_.SetPicture(Filled(20, 10, kRed));
  EXPECT_EQ(pic_.TransitionProgress(), 100);
}

TEST_F(PicShowTest, PostedInputRunsDuringTheTransition) {
  bool handled = false, returned = false;
  QTimer::singleShot(0, [&] { handled = !returned; });
  pic_.SetStyle(5);
  pic_.SetPicture(Filled(20, 10, kBlue));
  pic_.StartTransition();
  returned = true;
  EXPECT_TRUE(handled);
}

TEST_F(PicShowTest, HandlersBetweenFramesMayChangeTheControl) {
  // A nested transition to green, a new Picture and a cleared image during the outer
  // transition: the outer one ends on its own picture, and nothing breaks.
  int calls = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++calls;
    if (calls == 1) {
      pic_.SetPicture(Filled(20, 10, kGreen));
      pic_.SetStyle(51);
      pic_.StartTransition();
      EXPECT_EQ(pic_.TransitionProgress(), 100);
      EXPECT_EQ(Grab(pic_), Filled(20, 10, kGreen));
    } else if (calls == 2) {
      pic_.ClearImage();
      pic_.SetPicture(Filled(30, 30, kRed));
    }
  });
  timer.start(0);
  pic_.SetStep(20);
  pic_.SetStyle(5);
  pic_.SetPicture(Filled(20, 10, kBlue));
  pic_.StartTransition();
  timer.stop();
  EXPECT_GE(calls, 2);
  EXPECT_EQ(pic_.TransitionProgress(), 100);
  EXPECT_EQ(Grab(pic_), Filled(20, 10, kBlue));
}

TEST_F(PicShowTest, StartsFromWhatWasLastOnScreen) {
  // Two transitions: the second starts from the first one's picture, not from the
  // background.
  pic_.SetStep(100);
  pic_.SetPicture(Filled(20, 10, kBlue));
  pic_.StartTransition();
  std::vector<QImage> frames;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { frames.push_back(Grab(pic_)); });
  pic_.SetStep(50);
  pic_.SetStyle(5);
  pic_.SetPicture(Filled(20, 10, kGreen));
  timer.start(0);
  pic_.StartTransition();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].pixel(19, 0), kBlue);
  EXPECT_EQ(frames[0].pixel(0, 0), kGreen);
}

TEST(PicShowAutoSize, SettingAPictureResizesTheControlTopLeftInPlace) {
  QWidget window;
  TPicShow pic(&window);
  pic.setGeometry(30, 40, 800, 600);
  pic.SetPicture(Filled(64, 48, kRed));
  EXPECT_EQ(pic.geometry(), QRect(30, 40, 64, 48));
  pic.SetAutoSize(false);
  pic.SetPicture(Filled(10, 10, kRed));
  EXPECT_EQ(pic.geometry(), QRect(30, 40, 64, 48));
}

TEST(PicShowLoad, LoadFailureKeepsThePicture) {
  TPicShow pic;
  pic.SetPicture(Filled(5, 5, kRed));
  EXPECT_ANY_THROW(pic.LoadPicture("/nonexistent/page.bmp"));
  EXPECT_ANY_THROW(pic.LoadBgPicture("/nonexistent/page.bmp"));
  EXPECT_EQ(pic.Picture(), Filled(5, 5, kRed));
  EXPECT_TRUE(pic.BgPicture().isNull());
}

// A picture given by its file sizes the control at once; it is read when first needed, and
// a picture set later replaces it unread.
TEST_F(PicShowTest, PictureFromAFileSizesAtOnceAndShowsByTheNextTransition) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("page.png"));
  ASSERT_TRUE(Filled(20, 10, kBlue).save(path));
  pic_.SetAutoSize(true);
  pic_.SetPictureFile(path);
  pic_.SetAutoSize(false);
  EXPECT_EQ(pic_.size(), QSize(20, 10));
  pic_.StartTransition();
  EXPECT_EQ(Grab(pic_), Filled(20, 10, kBlue));
  EXPECT_EQ(pic_.Picture().convertToFormat(QImage::Format_RGB32), Filled(20, 10, kBlue));

  pic_.SetPictureFile(path);
  pic_.SetPicture(Filled(20, 10, kGreen));
  EXPECT_EQ(pic_.Picture(), Filled(20, 10, kGreen));
}

// Of a page picture reaching past its window's edges only the part on screen is held; the
// control keeps the picture's size, and a wipe ends showing that part.
TEST(PicShowHeld, APictureLargerThanItsWindowIsHeldAtTheSizeShown) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("page.bmp"));
  QImage page = Filled(40, 30, kBlue);
  page.setPixel(5, 5, kRed);
  ASSERT_TRUE(page.save(path));
  QWidget window;
  window.resize(30, 20);
  auto* pic = new TPicShow(&window);
  pic->move(10, 5);
  pic->SetDelay(0);
  pic->SetStep(50);
  pic->SetStyle(6);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  pic->LoadPicture(path.toStdString());
  EXPECT_EQ(pic->size(), QSize(40, 30));
  EXPECT_EQ(pic->Picture().size(), QSize(20, 15));
  pic->StartTransition();
  const QImage shown = Grab(*pic);
  EXPECT_EQ(shown.pixel(5, 5), kRed);
  EXPECT_EQ(shown.pixel(19, 14), kBlue);
  // Moved so that more of it shows, it reads the file again for the part now on screen.
  pic->move(0, 0);
  pic->StartTransition();
  EXPECT_EQ(pic->Picture().size(), QSize(30, 20));
  EXPECT_EQ(Grab(*pic).pixel(29, 19), kBlue);
}

}  // namespace

// A background read from a file is let go once a transition ends on an opaque picture that
// hides all of it, and read again from its file when something shows it; a background given
// as a picture, or one that still shows around a smaller picture, is kept.
struct BackgroundCase {
  const char* name;
  QSize picture;
  bool fromFile;
  bool released;
};

class BackgroundRelease : public PicShowTest,
                          public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundRelease, LetsGoOfAHiddenBackgroundReadFromAFile) {
  const BackgroundCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fond.bmp"));
  ASSERT_TRUE(Filled(20, 10, kRed).save(path));
  QImage background = QImage(path).convertToFormat(QImage::Format_RGB32);
  if (c.fromFile)
    pic_.LoadBgPicture(path.toStdString(), background);
  else
    pic_.SetBgPicture(background);
  pic_.SetStep(50);
  pic_.SetStyle(5);
  pic_.SetPicture(Filled(c.picture.width(), c.picture.height(), kBlue));
  pic_.StartTransition();
  // The control holds no share of the background once it has let it go.
  EXPECT_EQ(background.isDetached(), c.released);
  EXPECT_EQ(Grab(pic_).pixel(0, 0), kBlue);
  EXPECT_EQ(Grab(pic_).pixel(19, 9), c.picture.width() < 20 ? kRed : kBlue);
  // Shown again, it is the background as it was.
  pic_.ClearImage();
  EXPECT_EQ(Grab(pic_), Filled(20, 10, kRed));
  EXPECT_EQ(pic_.BgPicture().convertToFormat(QImage::Format_RGB32), Filled(20, 10, kRed));
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, BackgroundRelease,
    ::testing::Values(BackgroundCase{"FileCovered", {20, 10}, true, true},
                      BackgroundCase{"FileAroundASmallerPicture", {10, 10}, true, false},
                      BackgroundCase{"PictureCovered", {20, 10}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
