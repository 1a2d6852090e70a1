// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <ostream>

#include "ViewerTestSupport.h"
#include "platform/PicShow.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"

namespace {

// A screen size and where the 800 by 600 picture must land on it; pic can go negative when the
// screen is smaller than the picture, as 640 by 480 gives (-80, -60).
struct ScreenCase {
  int width, height;
  QPoint pic;  // expected top-left corner of the page picture
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

// The TEST_F cases below share this fixture but must not call GetParam(), which has a value only
// in a TEST_P instance.
class ViewerLayout : public ViewerTest, public ::testing::WithParamInterface<ScreenCase> {};

// Every overlay control at its fixed offset from the picture's corner.
void ExpectOverlayAt(const TForm2& form, QPoint origin) {
  // The offsets are relative to the picture, not to the window, so the same figures serve for
  // every screen: with the picture at (112, 84), Droite is expected at (874, 640).
  EXPECT_EQ(form.Gauche->pos(), origin + QPoint(4, 556));
  EXPECT_EQ(form.Droite->pos(), origin + QPoint(762, 556));
  EXPECT_EQ(form.Quitter->pos(), origin + QPoint(5, 533));
  EXPECT_EQ(form.Line1->pos(), origin + QPoint(44, 533));
  EXPECT_EQ(form.Line2->pos(), origin + QPoint(44, 553));
  EXPECT_EQ(form.Line3->pos(), origin + QPoint(44, 573));
}

TEST_P(ViewerLayout, CentresThePictureAndPlacesTheOverlay) {
  const ScreenCase& c = GetParam();
  screen.Set(32, c.width, c.height);
  CreateForm();
  // Placed without being shown, so the figures come from the screen provider and not from a real
  // window. For 1024 by 768: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
  form->PlaceControls();
  EXPECT_EQ(form->Pic->geometry(), QRect(c.pic, QSize(800, 600)));
  ExpectOverlayAt(*form, c.pic);
}

// Division truncates toward zero: 799 gives 0, not -1.
INSTANTIATE_TEST_SUITE_P(
    Screens, ViewerLayout,
    ::testing::Values(ScreenCase{1024, 768, {112, 84}}, ScreenCase{800, 600, {0, 0}},
                      ScreenCase{720, 600, {-40, 0}}, ScreenCase{721, 601, {-39, 0}},
                      ScreenCase{799, 599, {0, 0}}, ScreenCase{640, 480, {-80, -60}},
                      ScreenCase{1920, 1080, {560, 240}}));

TEST_F(ViewerLayout, GaucheLandsAt116By640OnA1024By768Screen) {
  ShowViewer();
  EXPECT_EQ(form->geometry(), QRect(0, 0, 1024, 768));
  EXPECT_EQ(form->Pic->pos(), QPoint(112, 84));
  EXPECT_EQ(form->Gauche->pos(), QPoint(116, 640));
}

TEST_F(ViewerLayout, ResizeFollowingAScreenChangeRecentresEverything) {
  ShowViewer();
  screen.Set(32, 1280, 1024);
  form->resize(1280, 1024);
  QCoreApplication::processEvents();
  // (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
  EXPECT_EQ(form->Pic->geometry(), QRect(240, 212, 800, 600));
  ExpectOverlayAt(*form, {240, 212});
}

// The window asks the platform to be full screen: a window manager then keeps its panels off
// the page, and where a window cannot place itself (Wayland) it still covers a whole screen.
TEST_F(ViewerLayout, AsksToBeFullScreenOnEveryShowing) {
  ShowViewer();
  EXPECT_TRUE(form->windowState() & Qt::WindowFullScreen);
  form->hide();
  ShowViewer();
  EXPECT_TRUE(form->isFullScreen());
  EXPECT_EQ(form->geometry(), QRect(0, 0, 1024, 768));
}

// The new screen's place on the desktop and its size. The window takes left and top, while pic
// stays relative to the window: a screen at left 1280 still puts the picture at (112, 84).
struct ScreenChange {
  const char* what;
  int left, top, width, height;
  QPoint pic;  // expected top-left corner of the page picture, in the window
};

class ViewerScreenChange : public ViewerTest, public ::testing::WithParamInterface<ScreenChange> {};

// What the screen provider reports is what the platform reports when the resolution changes,
// a monitor goes away or another one becomes primary: the shown window follows at once.
TEST_P(ViewerScreenChange, FollowsTheScreenWhileShown) {
  const ScreenChange& c = GetParam();
  ShowViewer();
  screen.MoveTo(c.left, c.top);
  screen.Set(32, c.width, c.height);
  // Lets any event posted by the change be delivered before the geometry is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(form->geometry(), QRect(c.left, c.top, c.width, c.height));
  EXPECT_EQ(form->Pic->geometry(), QRect(c.pic, QSize(800, 600)));
  ExpectOverlayAt(*form, c.pic);
  // Every overlay control is on the screen again.
  for (const QWidget* control : std::initializer_list<const QWidget*>{
           form->Gauche, form->Droite, form->Quitter, form->Line1, form->Line2, form->Line3})
    EXPECT_TRUE(form->rect().contains(control->geometry().topLeft())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ViewerScreenChange,
    ::testing::Values(ScreenChange{"Smaller", 0, 0, 800, 600, {0, 0}},
                      ScreenChange{"Larger", 0, 0, 1280, 1024, {240, 212}},
                      ScreenChange{"PrimaryRightOfAnother", 1280, 0, 1024, 768, {112, 84}}),
    [](const auto& info) { return std::string(info.param.what); });

// On 800 by 600 the picture would move to (0, 0); it keeps (112, 84) from the earlier screen, so
// the change is not followed while the form is hidden.
TEST_F(ViewerLayout, AHiddenViewerWaitsForItsNextShowing) {
  CreateForm();
  form->PlaceControls();
  screen.Set(32, 800, 600);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->Pic->pos(), QPoint(112, 84));
}

TEST_F(ViewerLayout, MarginsAroundThePictureAreBlack) {
  ShowViewer();
  const QImage window = form->grab().toImage();
  // The picture covers columns 112 to 911 and rows 84 to 683, so 111 and 912 are the margin
  // columns that touch it, and row 700 lies below it.
  for (QPoint at : {QPoint(0, 0), QPoint(111, 400), QPoint(912, 400), QPoint(500, 700)})
    EXPECT_EQ(window.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
  EXPECT_EQ(window.pixelColor(500, 300), kPage1Color);
}

TEST_F(ViewerLayout, WindowAndControlsAreSetUpAsStored) {
  // Created but not shown, because activation changes some of these values: the lines' colour is
  // blue here and (90, 90, 240) afterwards.
  CreateForm();
  EXPECT_EQ(form->objectName(), "Form2");
  EXPECT_EQ(form->windowTitle(), "Form2");
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);

  const TPicShow& pic = *form->Pic;
  EXPECT_EQ(pic.Style(), 6);
  EXPECT_EQ(pic.Step(), 4);
  EXPECT_EQ(pic.Delay(), 40);
  EXPECT_EQ(pic.BgMode(), bmTiled);
  EXPECT_TRUE(pic.AutoSize());
  EXPECT_EQ(pic.Color(), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(pic.Picture().size(), QSize(800, 600));
  EXPECT_EQ(pic.TransitionProgress(), 0);

  EXPECT_EQ(form->Gauche->size(), QSize(32, 32));
  EXPECT_EQ(form->Droite->size(), QSize(32, 32));
  EXPECT_EQ(form->Quitter->size(), QSize(30, 16));
  EXPECT_EQ(form->Gauche->toolTip(), "Image précédente");
  EXPECT_EQ(form->Droite->toolTip(), "Image suivante");
  EXPECT_EQ(form->Quitter->toolTip(), "Quitter l'histoire");
  int n = 1;
  for (const TCaptionLabel* line : {form->Line1, form->Line2, form->Line3}) {
    EXPECT_EQ(line->Caption(), QString("Line%1").arg(n++));
    EXPECT_EQ(line->font().pixelSize(), 16);
    EXPECT_EQ(line->font().family(), "Arial");
    EXPECT_EQ(line->toolTip(), "Répéter");
    EXPECT_EQ(line->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(line->Color(), QColor(Qt::blue));
  }
  // A child that took the focus would receive key presses before the form. isHidden() is used
  // because in a window not yet shown isVisible() is false for every child, while isHidden() is
  // true only for one hidden explicitly.
  for (const QWidget* child : form->findChildren<QWidget*>()) {
    EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
    EXPECT_FALSE(child->isHidden());
  }
}

TEST_F(ViewerLayout, OverlayControlsLieOnTopOfThePicture) {
  ShowViewer();
  // childAt() returns the topmost child at a point, so a control lying under Pic would give Pic
  // instead.
  for (QWidget* control : std::initializer_list<QWidget*>{form->Line1, form->Droite, form->Quitter})
    EXPECT_EQ(form->childAt(control->geometry().center()), control);
}

TEST_F(ViewerLayout, LineColourIsSetOnEveryActivation) {
  ShowViewer();
  // A second activation, called directly: the lines must keep the activation's colour and not fall
  // back to the stored blue.
  form->FormActivate();
  for (const TCaptionLabel* line : {form->Line1, form->Line2, form->Line3})
    EXPECT_EQ(line->Color(), QColor(90, 90, 240));
}

}  // namespace
