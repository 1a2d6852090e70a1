// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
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

// The word heard is marked by a band behind it: only under that word, the text still drawn
// over it, at any font size, whatever "&" markers come before it.
struct MarkCase {
  const char* name;
  const char* caption;  // as written
  int first, end;       // the mark, in the caption as written
  const char* before;   // what is drawn before the mark
  const char* word;     // what is drawn under it
  int pixelSize;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
  *os << c.name;
}

class CaptionMark : public ::testing::TestWithParam<MarkCase> {};

// The label over the black window, as the viewer shows it.
QImage RenderOnBlack(TCaptionLabel& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

double Luminance(const QColor& color) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
         0.0722 * linear(color.blueF());
}

TEST_P(CaptionMark, ABandBehindTheMarkedWordAlone) {
  const MarkCase& c = GetParam();
  QFont font = LineFont();
  font.setPixelSize(c.pixelSize);
  TCaptionLabel label;
  label.setFont(font);
  label.SetColor(QColor(90, 90, 240));
  label.SetCaption(QString::fromUtf8(c.caption));
  const QString shown = label.ShownText();
  const QImage plain = RenderOnBlack(label);
  label.SetMark(c.first, c.end);

  const QFontMetrics metrics(font);
  const QString before = QString::fromUtf8(c.before);
  const int from = metrics.horizontalAdvance(before);
  const int to = metrics.horizontalAdvance(before + QString::fromUtf8(c.word));
  EXPECT_EQ(label.MarkRect(), QRect(from, 0, to - from, label.height()));
  EXPECT_EQ(label.ShownText(), shown) << "assistive technology reads the same text";

  const QImage marked = RenderOnBlack(label);
  int band = 0, ink = 0;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x) {
      const QColor pixel = marked.pixelColor(x, y);
      if (!label.MarkRect().contains(x, y)) {
        ASSERT_EQ(pixel, plain.pixelColor(x, y)) << "changed outside the mark at " << x << "," << y;
        continue;
      }
      if (pixel == TCaptionLabel::kMarkColor)
        ++band;
      else
        ++ink;
      EXPECT_NE(pixel, QColor(Qt::black)) << "no black left under the mark at " << x << "," << y;
    }
  EXPECT_GT(band, ink) << "the band fills the word's box";
  EXPECT_GT(ink, 0) << "the word is still drawn over the band";

  label.ClearMark();
  EXPECT_EQ(RenderOnBlack(label), plain);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, CaptionMark,
    ::testing::Values(MarkCase{"FirstWord", "Il était une fois", 0, 2, "", "Il", 16},
                      MarkCase{"InnerWord", "Il était une fois", 3, 8, "Il ", "était", 16},
                      MarkCase{"LastWord", "Il était une fois", 13, 17, "Il était une ", "fois",
                               16},
                      MarkCase{"AfterMarkers", "&Le && loup", 7, 11, "Le & ", "loup", 16},
                      MarkCase{"LargeFont", "Il était une fois", 3, 8, "Il ", "était", 40},
                      MarkCase{"PastTheEnd", "un ours", 3, 99, "un ", "ours", 16}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines' blue text stays readable on the band (the contrast asked of body text).
TEST(CaptionLabel, TheMarkKeepsTheLinesTextReadable) {
  const double band = Luminance(TCaptionLabel::kMarkColor);
  const double text = Luminance(QColor(90, 90, 240));
  EXPECT_GE((band + 0.05) / (text + 0.05), 4.5);
}

TEST(CaptionLabel, ANewCaptionTakesTheMarkAway) {
  TCaptionLabel label;
  label.SetCaption("une ligne");
  label.SetMark(4, 9);
  ASSERT_TRUE(label.HasMark());
  label.SetCaption("une autre ligne");
  EXPECT_FALSE(label.HasMark());
  EXPECT_TRUE(label.MarkRect().isEmpty());
}

}  // namespace
