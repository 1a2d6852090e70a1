// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "atelier/window/LineFit.h"
#include "atelier/window/PagePreview.h"
#include "platform/Fonts.h"
#include "resources/Resources.h"
#include "ui/viewer/Viewer.h"

using atelier::FitOfLine;
using atelier::LineFit;

namespace {

// The shortest run of "m" whose line is wider than `width` on line 1.
QString WiderThan(int width) {
  QString text;
  while (FitOfLine(text, 1).width <= width) text += u'm';
  return text;
}

class LineFitTest : public ::testing::Test {
 protected:
  LineFitTest() {
    InitKorindaResources();
    UseProgramFonts();
  }
  // Lines 2 and 3 end at the arrow to the next page, line 1 at the page's edge.
  const int arrowRoom = TForm2::NextArrowPlace().left() - TForm2::LineOrigin(2).x();
  const int pageRoom = 800 - TForm2::LineOrigin(1).x();
};

TEST_F(LineFitTest, EachRowHasTheRoomTheViewerGivesIt) {
  ASSERT_LT(arrowRoom, pageRoom);
  const QString shortLine = QStringLiteral("Il était une fois");
  const QString underArrow = WiderThan(arrowRoom);
  const QString pastPage = WiderThan(pageRoom);
  ASSERT_LE(FitOfLine(underArrow, 1).width, pageRoom);

  struct Case {
    QString text;
    int line;
    bool cut;
    const char* reasonHolds;
  } cases[] = {
      {shortLine, 1, false, ""},          {shortLine, 2, false, ""},
      {shortLine, 3, false, ""},          {underArrow, 1, false, ""},
      {underArrow, 2, true, "flèche"},    {underArrow, 3, true, "flèche"},
      {pastPage, 1, true, "dépasserait"}, {QString(), 2, false, ""},
  };
  for (const Case& c : cases) {
    const LineFit fit = FitOfLine(c.text, c.line);
    SCOPED_TRACE(c.text.toStdString() + " on line " + std::to_string(c.line));
    EXPECT_EQ(fit.Cut(), c.cut) << fit.reason.toStdString();
    EXPECT_NE(fit.reason.indexOf(QString::fromUtf8(c.reasonHolds)), -1);
    if (!c.cut) {
      EXPECT_EQ(fit.cutAt, c.text.size());
      continue;
    }
    // The part that shows is the longest beginning that fits.
    EXPECT_LE(FitOfLine(c.text.left(fit.cutAt), c.line).width, fit.room);
    EXPECT_GT(FitOfLine(c.text.left(fit.cutAt + 1), c.line).width, fit.room);
  }
}

TEST_F(LineFitTest, AnAmpersandTakesNoRoomAsTheViewerDrawsNone) {
  const QString text = WiderThan(arrowRoom);
  // One letter less, then an "&" marker: the viewer draws the same width as without it.
  QString marked = text.left(text.size() - 1);
  marked.insert(3, u'&');
  EXPECT_FALSE(FitOfLine(marked, 2).Cut());
}

TEST_F(LineFitTest, ThePreviewShowsTheHiddenPartInRed) {
  const QString text = WiderThan(arrowRoom) + QStringLiteral("mmmmmmmm");
  QImage page(800, 600, QImage::Format_RGB32);
  page.fill(Qt::white);
  const QImage drawn = DrawPage(page, {QString(), text, QString()});
  const QPoint origin = TForm2::LineOrigin(2);
  // Past the arrow's left edge, on the line's row: red over the white page.
  const QColor hidden = drawn.pixelColor(TForm2::NextArrowPlace().left() - 2, origin.y() + 3);
  EXPECT_GT(hidden.red(), 180);
  EXPECT_LT(hidden.green(), 200);
  // Where the line shows, no red: white page (or the blue of the letters).
  const QColor shown = drawn.pixelColor(origin.x() - 4, origin.y() + 3);
  EXPECT_EQ(shown, QColor(Qt::white));
}

}  // namespace
