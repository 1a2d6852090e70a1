#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <ostream>

#include "ViewerTestSupport.h"
#include "platform/PicShow.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"

namespace {

struct ScreenCase {
  int width, height;
  QPoint pic;  // expected top-left corner of the page picture
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class ViewerLayout : public ViewerTest, public ::testing::WithParamInterface<ScreenCase> {};

// Every overlay control at its fixed offset from the picture's corner.
void ExpectOverlayAt(const TForm2& form, QPoint origin) {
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
  EXPECT_EQ(form->Pic->geometry(), QRect(240, 212, 800, 600));
  ExpectOverlayAt(*form, {240, 212});
}

TEST_F(ViewerLayout, MarginsAroundThePictureAreBlack) {
  ShowViewer();
  const QImage window = form->grab().toImage();
  for (QPoint at : {QPoint(0, 0), QPoint(111, 400), QPoint(912, 400), QPoint(500, 700)})
    EXPECT_EQ(window.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
  EXPECT_EQ(window.pixelColor(500, 300), kPage1Color);
}

TEST_F(ViewerLayout, WindowAndControlsAreSetUpAsStored) {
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
  for (const QWidget* child : form->findChildren<QWidget*>()) {
    EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
    EXPECT_FALSE(child->isHidden());
  }
}

TEST_F(ViewerLayout, OverlayControlsLieOnTopOfThePicture) {
  ShowViewer();
  for (QWidget* control : std::initializer_list<QWidget*>{form->Line1, form->Droite, form->Quitter})
    EXPECT_EQ(form->childAt(control->geometry().center()), control);
}

TEST_F(ViewerLayout, LineColourIsSetOnEveryActivation) {
  ShowViewer();
  form->FormActivate();
  for (const TCaptionLabel* line : {form->Line1, form->Line2, form->Line3})
    EXPECT_EQ(line->Color(), QColor(90, 90, 240));
}

}  // namespace
