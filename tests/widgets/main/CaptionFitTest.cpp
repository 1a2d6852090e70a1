// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption fits its control at the fonts the program gets on a Linux desktop: the
// main window's buttons and check box, the hints, and the message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

#include "MainWindowFixture.h"
#include "MainWindowTestSupport.h"
#include "platform/Application.h"
#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "ui/main/Principal.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"
#include "ui/viewer/Viewer.h"

namespace {

// The room a button gives its caption (and its icon), as its style draws it.
QRect ContentRect(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
  return button->style()->subElementRect(
      check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
}

// The width of `line` in `font`, the widest of the hintings a desktop may ask for: on X11 the
// desktop's settings choose it (full hinting widens glyphs at small sizes), not the program.
int WidestAdvance(const QFont& font, const QString& line) {
  int widest = 0;
  for (auto hinting : {QFont::PreferDefaultHinting, QFont::PreferNoHinting,
                       QFont::PreferVerticalHinting, QFont::PreferFullHinting}) {
    QFont hinted(font);
    hinted.setHintingPreference(hinting);
    widest = std::max(widest, QFontMetrics(hinted).horizontalAdvance(line));
  }
  return widest;
}

// Whether every line of `text` fits `room` in `font`, and all of them together too.
::testing::AssertionResult Fits(const QString& what, const QString& text, const QFont& font,
                                QRect room, int iconWidth = 0) {
  const QStringList lines = QString(text).remove(QLatin1Char('&')).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const int width = WidestAdvance(font, line) + iconWidth;
    if (width > room.width())
      return ::testing::AssertionFailure()
             << what.toStdString() << ": « " << line.toStdString() << " » is " << width
             << " px wide in " << QFontInfo(font).family().toStdString() << " " << font.pixelSize()
             << " px, in " << room.width() << " px";
  }
  if (lines.size() * QFontMetrics(font).height() > room.height())
    return ::testing::AssertionFailure() << what.toStdString() << ": " << lines.size()
                                         << " lines do not fit " << room.height() << " px";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ButtonFits(const QAbstractButton* button) {
  const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
  return Fits(button->objectName(), button->text(), button->font(), ContentRect(button), icon);
}

// The hint of `control` as the tool tip shows it.
::testing::AssertionResult HintFits(QWidget* control) {
  QToolTip::showText(control->mapToGlobal(QPoint(2, 2)), control->toolTip(), control);
  QLabel* tip = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->inherits("QTipLabel") && window->isVisible()) tip = qobject_cast<QLabel*>(window);
  if (!tip) return ::testing::AssertionFailure() << "no hint shown";
  const auto fits = Fits(control->accessibleName(), tip->text(), tip->font(), tip->contentsRect());
  QToolTip::hideText();
  return fits;
}

class CaptionFit : public MainWindowFixture {};

TEST_F(CaptionFit, MainWindowCaptionsFitTheirControls) {
  form.show();
  for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
    if (!button->text().isEmpty()) {
      EXPECT_TRUE(ButtonFits(button));
    }
  form.hide();
}

TEST_F(CaptionFit, HintsFitTheirTips) {
  form.show();
  for (QWidget* control : form.findChildren<QWidget*>())
    if (!control->toolTip().isEmpty()) {
      EXPECT_TRUE(HintFits(control));
    }
  form.hide();
  TMediaPlayer player;
  TForm2 viewer(story, player, screen);
  viewer.show();
  for (QWidget* control :
       std::initializer_list<QWidget*>{viewer.Line1, viewer.Gauche, viewer.Droite, viewer.Quitter})
    EXPECT_TRUE(HintFits(control));
  viewer.hide();
}

// The standard error report, with a long message, as a story's broken file gives one.
TEST_F(CaptionFit, TheErrorReportFitsItsTexts) {
  Application::SetErrorReporter({});
  bool checked = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (const QAbstractButton* button : box->buttons()) EXPECT_TRUE(ButtonFits(button));
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    if (!label->wordWrap()) {
      EXPECT_TRUE(Fits("message", label->text(), label->font(), label->contentsRect()));
    }
    checked = true;
    box->accept();
  });
  Application::ShowException(std::runtime_error(
      "Fichier son illisible : /home/eleve/Documents/Histoires Korinda/Le loup/page1.wav (ce "
      "n'est pas un son valide)"));
  EXPECT_TRUE(checked);
}

}  // namespace
