// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorSpace>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>

#include "app/Splash.h"
#include "platform/Desktop.h"
#include "resources/Resources.h"

namespace {

// Checks the splash window at three stages: as built from its stored form, after PrepareSplash has
// placed it and captured what lies beneath, and after ShowSplash has run the transition and handed
// the window back. InitKorindaResources runs before each test body, so the resources are set up
// before a TSplashForm is built. A FixedScreen gives the desktop size, which keeps the expected
// positions independent of the real screen. Tests that need known pixels beneath the splash put
// coloured patches on screen first and keep them alive while the capture is made.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override { InitKorindaResources(); }
};

// A borderless patch of one colour on the offscreen screen, so that a capture has something
// known to copy.
std::unique_ptr<QWidget> ShowPatch(const QRect& area, const QColor& colour) {
  // The patch has no parent, so the returned pointer is its only owner. The caller must hold on to
  // it until the capture is done, because destroying it takes the colour off the screen.
  auto patch = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
  patch->setAutoFillBackground(true);
  QPalette colours = patch->palette();
  colours.setColor(QPalette::Window, colour);
  patch->setPalette(colours);
  patch->setGeometry(area);
  patch->show();
  // show() only asks for the window; without this wait a capture could run before the patch is
  // painted. EXPECT is used because ASSERT returns without a value and would not compile in a
  // function that returns one.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(patch.get()));
  return patch;
}

TEST_F(SplashTest, StoredWindowIsABorderlessTopmostPictureOfFixedSize) {
  TSplashForm window;
  EXPECT_EQ(window.objectName(), "SplashForm");
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(window.isVisible());
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(window.minimumSize(), QSize(800, 600));
  EXPECT_EQ(window.maximumSize(), QSize(800, 600));
  EXPECT_EQ(window.PicShow->geometry(), QRect(0, 0, 800, 600));
  EXPECT_FALSE(window.PicShow->AutoSize());
  EXPECT_EQ(window.PicShow->Picture().size(), QSize(800, 600));
  EXPECT_EQ(window.PicShow->Picture().depth(), 24);
  EXPECT_EQ(window.PicShow->BgMode(), bmCentered);
  EXPECT_TRUE(window.PicShow->BgPicture().isNull());
  // The stored style is 52; the tests that run PrepareSplash find 51, so the value is replaced
  // there.
  EXPECT_EQ(window.PicShow->Style(), 52);
  EXPECT_EQ(window.PicShow->Step(), 6);
  EXPECT_EQ(window.PicShow->Delay(), 30);
  EXPECT_EQ(window.PicShow->Color(), window.Color());
}

// The picture is stored as the pixels shown; they are those of the drawing, splash.png,
// decoded to 24 bits per pixel, every one of them.
TEST_F(SplashTest, StoredPictureIsTheDrawingPixelForPixel) {
  const QImage drawn(KORINDA_TEST_DIR "/../../../resources/splash.png");
  ASSERT_FALSE(drawn.isNull());
  TSplashForm window;
  const QImage& stored = window.PicShow->Picture();
  EXPECT_EQ(stored.format(), QImage::Format_RGB888);
  // The drawing's colour-space tag (gamma and primaries) is not stored: painting on screen
  // does not use it. Only the pixels are compared.
  QImage expected = drawn.convertToFormat(QImage::Format_RGB888);
  expected.setColorSpace(QColorSpace());
  EXPECT_EQ(stored, expected);
}

struct Placement {
  int desktopWidth, desktopHeight;
  QPoint expected;
};

// GoogleTest finds this through the namespace of Placement, so the two must stay together. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const Placement& p, std::ostream* os) {
  *os << p.desktopWidth << "x" << p.desktopHeight;
}

class SplashPlacementTest : public ::testing::TestWithParam<Placement> {
 protected:
  void SetUp() override { InitKorindaResources(); }
};

TEST_P(SplashPlacementTest, CentresOnTheDesktopTruncatingTowardZero) {
  const Placement& p = GetParam();
  // The primary screen differs from the desktop: only the desktop's size counts.
  FixedScreen screen(32, 320, 200, p.desktopWidth, p.desktopHeight);
  TSplashForm window;
  PrepareSplash(window, screen);
  EXPECT_EQ(window.pos(), p.expected);
  EXPECT_EQ(window.size(), QSize(800, 600));
}

// Each coordinate is half the difference in size: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84,
// and a smaller desktop gives negatives, (640 - 800) / 2 = -80. The 799 x 599 case pins the
// rounding: -1 / 2 is 0 when truncated, where rounding down would give -1.
INSTANTIATE_TEST_SUITE_P(Desktops, SplashPlacementTest,
                         ::testing::Values(Placement{1024, 768, {112, 84}},
                                           Placement{800, 600, {0, 0}},
                                           Placement{640, 480, {-80, -60}},
                                           Placement{801, 601, {0, 0}}, Placement{799, 599, {0, 0}},
                                           Placement{2048, 768, {624, 84}}),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores, hence "1024x768" with a plain x.
                           return std::to_string(info.param.desktopWidth) + "x" +
                                  std::to_string(info.param.desktopHeight);
                         });

TEST_F(SplashTest, PrepareTakesTheScreenBeneathAsBackgroundAndColour) {
  // The offscreen screen is 800 × 800; a 800 × 600 desktop puts the splash at 0, 0.
  FixedScreen screen(32, 800, 600);
  const auto under = ShowPatch(QRect(0, 0, 800, 600), QColor(20, 40, 200));
  // Shown after the large patch so that it lies on top, covering the single pixel at 0, 0.
  const auto corner = ShowPatch(QRect(0, 0, 1, 1), QColor(250, 120, 10));
  // Taken before the splash exists, as the reference for what PrepareSplash should capture.
  const QImage beneath = CaptureScreenRect(0, 0, 800, 600);

  TSplashForm window;
  const QColor stored = window.Color();
  PrepareSplash(window, screen);

  EXPECT_NE(window.Color(), stored);
  // Only the corner pixel has this colour, so the match shows that the window colour comes from
  // the top left of the captured area and not from its middle.
  EXPECT_EQ(window.Color(), QColor(250, 120, 10));
  EXPECT_EQ(window.PicShow->Color(), QColor(250, 120, 10));
  const QImage& background = window.PicShow->BgPicture();
  ASSERT_EQ(background.size(), QSize(800, 600));
  EXPECT_EQ(background.pixelColor(400, 300), QColor(20, 40, 200));
  // Both sides are brought to one format, so the comparison depends on the pixels and not on how
  // each image is stored.
  EXPECT_EQ(background.convertToFormat(QImage::Format_RGB32),
            beneath.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(window.PicShow->Style(), 51);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(SplashTest, ShownWindowFirstLooksLikeTheScreenBeneath) {
  FixedScreen screen(32, 800, 600);
  const auto under = ShowPatch(QRect(0, 0, 800, 600), QColor(0, 160, 80));
  TSplashForm window;
  PrepareSplash(window, screen);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // No transition has started, so the control paints only its background although it already holds
  // the splash picture.
  const QImage shown = window.grab().toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 160, 80));
  EXPECT_EQ(shown.pixelColor(400, 300), QColor(0, 160, 80));
  EXPECT_EQ(shown.pixelColor(799, 599), QColor(0, 160, 80));
}

TEST_F(SplashTest, KeysAndClicksDoNothing) {
  FixedScreen screen(32, 800, 600);
  TSplashForm window;
  PrepareSplash(window, screen);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  const QImage before = window.grab().toImage();

  for (Qt::Key key :
       {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_F4, Qt::Key_Q}) {
    QTest::keyClick(&window, key);
    // The form gets the plain key and the picture control the same key with Alt, so both receivers
    // are tried, Alt+F4 included.
    QTest::keyClick(window.PicShow, key, Qt::AltModifier);
  }
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(window.PicShow, button, Qt::NoModifier, QPoint(400, 300));
    QTest::mouseDClick(window.PicShow, button, Qt::NoModifier, QPoint(10, 10));
  }
  // Lets anything the input has posted run before the state is checked.
  QApplication::processEvents();

  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.pos(), QPoint(0, 0));
  EXPECT_EQ(window.PicShow->Style(), 51);
  // Still 0, so none of the keys or clicks started the transition.
  EXPECT_EQ(window.PicShow->TransitionProgress(), 0);
  EXPECT_EQ(window.grab().toImage(), before);
}

TEST_F(SplashTest, ShowSplashReturnsTheShownPictureAfterTheTransition) {
  FixedScreen screen(32, 1024, 768);
  // The test takes ownership of the returned window and deletes it at the end.
  const std::unique_ptr<TSplashForm> window(ShowSplash(screen));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), QPoint(112, 84));
  EXPECT_EQ(window->PicShow->Style(), 51);
  EXPECT_EQ(window->PicShow->TransitionProgress(), 100);
  // At the end of the zoom the whole splash picture is shown at natural size.
  const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage splash = window->PicShow->Picture().convertToFormat(QImage::Format_RGB32);
  for (QPoint at : {QPoint(0, 0), QPoint(400, 300), QPoint(799, 599), QPoint(123, 456)})
    EXPECT_EQ(shown.pixel(at), splash.pixel(at)) << at.x() << "," << at.y();
}

TEST_F(SplashTest, TheScreenCaptureIsFreedOnceThePictureCoversIt) {
  FixedScreen screen(32, 1024, 768);
  const std::unique_ptr<TSplashForm> window(ShowSplash(screen));
  ASSERT_NE(window, nullptr);
  // PrepareSplash alone leaves an 800 x 600 capture here, so it is the finished transition that
  // drops it.
  EXPECT_TRUE(window->PicShow->BgPicture().isNull());
  // Repainted without it, the window still shows exactly the splash picture.
  const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage splash = window->PicShow->Picture().convertToFormat(QImage::Format_RGB32);
  // The loop reads both images at the same coordinates, so it must not run if their sizes differ.
  ASSERT_EQ(shown.size(), splash.size());
  // Mismatches are counted so that a bad picture gives one failure rather than up to 480000.
  int differing = 0;
  for (int y = 0; y < splash.height(); ++y)
    for (int x = 0; x < splash.width(); ++x) differing += shown.pixel(x, y) != splash.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

}  // namespace
