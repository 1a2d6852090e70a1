// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <ostream>

#include "ui/viewer/CaptionLabel.h"

namespace {

QFont LineFont() {
  QFont font("Arial");
  font.setPixelSize(16);
  return font;
}

// The label as it draws itself, on white.
QImage Render(TCaptionLabel& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// `text` drawn literally, no "&" processing, the way the label places its text.
QImage RenderLiteral(const QString& text, QSize size, const QColor& color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(LineFont());
  painter.setPen(color);
  painter.drawText(QRect(QPoint(), size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   text);
  return image;
}

struct AcceleratorCase {
  const char* name;
  const char* caption;  // as written in the story file
  const char* shown;    // the characters that show
  int underlined;       // index in `shown` of the underlined character, -1 for none
};

void PrintTo(const AcceleratorCase& c, std::ostream* os) {
  *os << c.name;
}

class CaptionAccelerator : public ::testing::TestWithParam<AcceleratorCase> {};

TEST_P(CaptionAccelerator, DrawsTheShownTextAndUnderlinesTheMarkedCharacter) {
  const AcceleratorCase& c = GetParam();
  TCaptionLabel label;
  label.setFont(LineFont());
  label.SetColor(QColor(90, 90, 240));
  label.SetCaption(QString::fromUtf8(c.caption));
  const QString shown = QString::fromUtf8(c.shown);
  const QFontMetrics metrics(LineFont());
  EXPECT_EQ(label.width(), metrics.size(Qt::TextSingleLine, shown).width());
  EXPECT_EQ(label.height(), metrics.height());

  const QImage drawn = Render(label);
  const QImage literal = RenderLiteral(shown, label.size(), label.Color());
  if (c.underlined < 0) {
    EXPECT_EQ(drawn, literal);
    return;
  }
  // Everything the literal text draws is there; the only extra ink is the underline, below
  // the baseline and under the marked character.
  const int from = metrics.horizontalAdvance(shown.left(c.underlined));
  const int to = metrics.horizontalAdvance(shown.left(c.underlined + 1));
  const int baseline = (label.height() - metrics.height()) / 2 + metrics.ascent();
  int underlinePixels = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) == literal.pixel(x, y)) continue;
      EXPECT_GE(y, baseline) << "at " << x << "," << y;
      EXPECT_GE(x, from - 1);
      EXPECT_LE(x, to + 1);
      ++underlinePixels;
    }
  EXPECT_GE(underlinePixels, to - from - 2);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionAccelerator,
    ::testing::Values(AcceleratorCase{"NoMarker", "Il était une fois", "Il était une fois", -1},
                      AcceleratorCase{"DoubledInText", "Pierre && le loup", "Pierre & le loup", -1},
                      AcceleratorCase{"DoubledAlone", "&&", "&", -1},
                      AcceleratorCase{"SingleUnderlines", "le &bateau", "le bateau", 3},
                      AcceleratorCase{"DoubledThenSingle", "&&a&b", "&ab", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionLabel, SizeFollowsEveryCaptionChange) {
  TCaptionLabel label;
  label.setFont(LineFont());
  label.SetCaption("court");
  const int shortWidth = label.width();
  label.SetCaption("une ligne bien plus longue");
  EXPECT_GT(label.width(), shortWidth);
  label.SetCaption("");
  EXPECT_EQ(label.width(), 0);
  EXPECT_EQ(label.Caption(), QString());
}

TEST(CaptionLabel, ClickNeedsPressAndReleaseOnTheLabel) {
  TCaptionLabel label;
  label.SetCaption("cliquer ici");
  label.show();
  QSignalSpy clicks(&label, &TCaptionLabel::clicked);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks.count(), 1);
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 5, 3));
  EXPECT_EQ(clicks.count(), 1);
}

// A double click is a click, then a second press reported as a double click, then its
// release: one click, so a text line starts the narration once.
TEST(CaptionLabel, DoubleClickIsOneClick) {
  TCaptionLabel label;
  label.SetCaption("cliquer deux fois");
  label.show();
  QSignalSpy clicks(&label, &TCaptionLabel::clicked);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks.count(), 1);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(3, 3));  // the next click counts
  EXPECT_EQ(clicks.count(), 2);
}

}  // namespace
