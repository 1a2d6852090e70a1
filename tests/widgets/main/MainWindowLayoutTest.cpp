// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window's controls stand and how they are set up.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "MainWindowFixture.h"
#include "MainWindowTestSupport.h"
#include "controls/OutlookBtn.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "ui/main/Principal.h"

namespace {

// Compares the finished window with fixed expectations: geometry, captions, colours, fonts, tab
// order and position on the screen. The fixture builds the window over an empty story folder and a
// 1024 x 768 screen, so the title list, the description and the cover start empty. Most checks
// read properties without showing the window; those on focus and centring show it first and hide
// it at the end. Some colours are also read from grabbed pixels, which proves that they are
// painted and not merely set in a palette.
class MainWindowLayout : public MainWindowFixture {};

struct Placement {
  const char* control;
  const char* parent;
  // In the parent's coordinates. OutlookBtn1 at (2, 1) on Panel1, itself at (0, 163), stands at
  // (2, 164) in the window.
  QRect rect;
};
void PrintTo(const Placement& p, std::ostream* os) {
  *os << p.control;
}

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ControlPlacement : public MainWindowLayout,
                         public ::testing::WithParamInterface<Placement> {};

TEST_P(ControlPlacement, SitsOnItsParentAtItsRect) {
  const Placement& p = GetParam();
  // Controls are found by object name at any depth, so the parent is checked separately below.
  auto* control = form.findChild<QWidget*>(p.control);
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->parentWidget(), nullptr);
  EXPECT_EQ(control->parentWidget()->objectName(), p.parent);
  EXPECT_EQ(control->geometry(), p.rect);
}

// Image1 lies inside Bevel1 with a margin of 2 pixels on each side: 348 + 2 = 350, 10 + 2 = 12,
// and 84 - 2 * 2 = 80.
INSTANTIATE_TEST_SUITE_P(MainWindow, ControlPlacement,
                         ::testing::Values(Placement{"Panel1", "Form1", QRect(0, 163, 442, 52)},
                                           Placement{"OutlookBtn1", "Panel1", QRect(2, 1, 50, 50)},
                                           Placement{"Button1", "Panel1", QRect(272, 13, 80, 25)},
                                           Placement{"Button4", "Panel1", QRect(181, 13, 80, 25)},
                                           Placement{"Button2", "Panel1", QRect(89, 13, 80, 25)},
                                           Placement{"ComboBox1", "Form1", QRect(10, 10, 325, 21)},
                                           Placement{"Memo1", "Form1", QRect(10, 38, 325, 117)},
                                           Placement{"Bevel1", "Form1", QRect(348, 10, 84, 84)},
                                           Placement{"Image1", "Form1", QRect(350, 12, 80, 80)},
                                           Placement{"BitBtn1", "Form1", QRect(348, 100, 85, 55)},
                                           Placement{"CheckBox1", "Panel1", QRect(360, 9, 80, 34)}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(MainWindowLayout, IsAFixedSilverWindowWithOnlyACloseButton) {
  EXPECT_EQ(form.objectName(), "Form1");
  EXPECT_EQ(form.windowTitle(), "KORINDA");
  EXPECT_TRUE(form.isWindow());
  // Equal minimum and maximum sizes are what keep the window from being resized. The height is the
  // panel's top plus its height, 163 + 52 = 215.
  EXPECT_EQ(form.minimumSize(), QSize(442, 215));
  EXPECT_EQ(form.maximumSize(), QSize(442, 215));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(form.font().family(), "MS Sans Serif");
  EXPECT_EQ(form.font().pixelSize(), 11);
  // The point (400, 5) is bare window, since the highest controls begin at y = 10.
  EXPECT_EQ(form.grab().toImage().pixelColor(400, 5), QColor(192, 192, 192));
  // The point (200, 208) is bare panel: Button4 above it ends at 163 + 13 + 25 = 201.
  EXPECT_EQ(form.grab().toImage().pixelColor(200, 208), QColor(128, 128, 128));
}

TEST_F(MainWindowLayout, ButtonsCarryTheirCaptions) {
  EXPECT_EQ(form.Button1->text(), "Quitter");
  EXPECT_EQ(form.Button4->text(), "Aide...");
  EXPECT_EQ(form.Button2->text(), "A propos de...");
  EXPECT_EQ(form.BitBtn1->text(), "Lecture");
  EXPECT_EQ(form.BitBtn1->iconSize(), QSize(7, 15));
  EXPECT_FALSE(form.BitBtn1->icon().isNull());
}

TEST_F(MainWindowLayout, LinkButtonShowsTheMakersPictureAndDomain) {
  EXPECT_EQ(form.OutlookBtn1->Bitmap().size(), QSize(49, 44));
  EXPECT_EQ(form.OutlookBtn1->Bitmap().depth() >= 24, true);
  EXPECT_EQ(form.OutlookBtn1->Style(), bsNone);
  EXPECT_FALSE(form.OutlookBtn1->Checked());
  EXPECT_TRUE(form.OutlookBtn1->ShowHint());
  EXPECT_EQ(form.OutlookBtn1->Hint(), Settings::kMakerDomainName);
  EXPECT_EQ(form.OutlookBtn1->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowLayout, TitleListIsAPlainWhiteChoiceList) {
  EXPECT_FALSE(form.ComboBox1->isEditable());
  EXPECT_EQ(form.ComboBox1->palette().color(QPalette::Base), Qt::white);
  EXPECT_EQ(form.ComboBox1->palette().color(QPalette::Text), Qt::black);
  EXPECT_EQ(form.ComboBox1->font().family(), "MS Sans Serif");
  EXPECT_EQ(form.ComboBox1->font().pixelSize(), 11);
  // The list is empty until now, and a row must exist before its height can be measured.
  form.AppendTitle("Le chat");
  EXPECT_EQ(form.ComboBox1->view()->sizeHintForRow(0), 13);
}

TEST_F(MainWindowLayout, DescriptionIsReadOnlySilverOnDarkGreyWithoutScrollBars) {
  EXPECT_TRUE(form.Memo1->isReadOnly());
  // The cursor is read from the viewport, the child that lies under the mouse. An arrow replaces
  // the text beam usual for an editor.
  EXPECT_EQ(form.Memo1->viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form.Memo1->font().family(), "Arial");
  EXPECT_EQ(form.Memo1->font().pixelSize(), 11);
  EXPECT_EQ(form.Memo1->palette().color(QPalette::Text), QColor(192, 192, 192));
  EXPECT_EQ(form.Memo1->palette().color(QPalette::Base), QColor(80, 80, 80));
  // The description is empty, so this pixel shows the background and no text.
  EXPECT_EQ(form.Memo1->viewport()->grab().toImage().pixelColor(300, 100), QColor(80, 80, 80));
}

TEST_F(MainWindowLayout, CoverIsFramedBySunkenBevelAndStartsEmpty) {
  EXPECT_EQ(form.Bevel1->frameShadow(), QFrame::Sunken);
  EXPECT_NE(form.Bevel1->frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(form.Image1->pixmap().isNull());
  // The picture lies above its frame.
  EXPECT_EQ(form.childAt(390, 50), form.Image1);
}

TEST_F(MainWindowLayout, TabGoesThroughPanelButtonsThenListDescriptionAndLecture) {
  form.show();
  QApplication::setActiveWindow(&form);
  form.Button1->setFocus(Qt::TabFocusReason);
  // Starting name plus six Tab presses gives seven entries. The last is Button1 again, so the
  // chain is closed, and neither the link button nor the check box is a stop in it.
  std::vector<QString> order{QApplication::focusWidget()->objectName()};
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(order, (std::vector<QString>{"Button1", "Button4", "Button2", "ComboBox1", "Memo1",
                                         "BitBtn1", "Button1"}));
  form.hide();
}

TEST_F(MainWindowLayout, IsCentredOnTheScreenWhenShown) {
  // The window is first put in the corner, so the centred position must come from showing it.
  form.move(0, 0);
  form.show();
  // The frame, whatever its width, is centred as a whole.
  const QRect frame = form.frameGeometry();
  EXPECT_EQ(form.size(), QSize(442, 215));
  // Without any frame this would be x = (1024 - 442) / 2 = 291 and y = (768 - 215) / 2 = 276, by
  // integer division.
  EXPECT_EQ(frame.topLeft(), QPoint((1024 - frame.width()) / 2, (768 - frame.height()) / 2));
  form.hide();
}

// With the primary monitor to the right of another one, the window is centred on the primary
// monitor, not across the two.
TEST_F(MainWindowLayout, IsCentredOnThePrimaryScreenWhereverItLies) {
  // The screen moves after the window was built, so the position has to be worked out at show
  // time. Without a frame the left edge would be 1280 + 291 = 1571.
  screen.MoveTo(1280, 0);
  form.show();
  const QRect frame = form.frameGeometry();
  EXPECT_EQ(frame.topLeft(), QPoint(1280 + (1024 - frame.width()) / 2, (768 - frame.height()) / 2));
  form.hide();
}

}  // namespace
