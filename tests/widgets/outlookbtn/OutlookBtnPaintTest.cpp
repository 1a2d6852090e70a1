// SPDX-License-Identifier: GPL-3.0-or-later
#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

#include "ButtonScene.h"

using namespace btntest;

namespace {

// ---- See-through drawing on a plain picture ----------------------------------------------

struct SeeThroughCase {
  // Also the last part of the test's name, so it must be unique among the cases and hold only
  // characters googletest accepts there.
  const char* name;
  QImage bitmap;
  QRgb transparent;
  // Where the picture's top-left pixel goes on the surface; may be negative.
  QPoint at;
};

// Found by googletest through the argument's type; without it a failing case would be shown as raw
// bytes.
void PrintTo(const SeeThroughCase& c, std::ostream* os) {
  *os << c.name;
}

// Draws on a plain QImage with no widget, so it does not need the system colours that ButtonTest
// sets.
class SeeThroughDrawing : public ::testing::TestWithParam<SeeThroughCase> {};

TEST_P(SeeThroughDrawing, KeepsTheSurfaceUnderSeeThroughPixelsAndCopiesTheRest) {
  const SeeThroughCase& c = GetParam();
  constexpr QRgb kSurface = qRgb(1, 2, 3);
  QImage surface(12, 10, QImage::Format_RGB32);
  surface.fill(kSurface);
  {
    // The block ends the painter before the surface's pixels are read.
    QPainter painter(&surface);
    TOutlookBtn::DrawTransparentBitmap(painter, c.bitmap, c.at.x(), c.at.y(),
                                       QColor(c.transparent));
  }
  // One format for every case, the 1-bit picture included; the colours themselves stay the same.
  const QImage source = c.bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      // Goes back from the surface to the picture: with the picture at (3, 2), surface pixel (4,
      // 3) is picture pixel (1, 1). With it at (-2, -1), surface pixel (0, 0) is picture pixel (2,
      // 1).
      const QPoint p = QPoint(x, y) - c.at;
      QRgb expected = kSurface & 0xFFFFFF;
      // valid() comes first, because most surface pixels lie outside the picture and have no
      // source pixel to read. Those keep the surface's colour, as the see-through ones do.
      if (source.valid(p) && (source.pixel(p) & 0xFFFFFF) != (c.transparent & 0xFFFFFF))
        expected = source.pixel(p) & 0xFFFFFF;
      ASSERT_EQ(Rgb(surface, x, y), expected) << "at " << x << "," << y;
    }
  }
}

QImage WithAlpha() {
  // Alpha says nothing about see-through: a keyed pixel with alpha 255 is still see-through,
  // and an ink pixel with alpha 0 is still drawn.
  QImage picture(3, 3, QImage::Format_ARGB32);
  // This format stores colours apart from alpha, so the blue below keeps its value at alpha 0. A
  // premultiplied format would turn it into black.
  picture.fill(qRgba(128, 128, 128, 255));
  picture.setPixel(1, 1, qRgba(0, 0, 255, 0));
  picture.setPixel(2, 0, qRgba(9, 8, 7, 40));
  return picture;
}

QImage Mono() {
  QImage picture(4, 3, QImage::Format_Mono);
  // In a 1-bit picture fill() and setPixel() take an index into this table, not a colour: 0 is
  // white, 1 is black. With white as the key only the two pixels set to 1 are drawn.
  picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  picture.fill(0);
  picture.setPixel(1, 1, 1);
  picture.setPixel(3, 2, 1);
  return picture;
}

// In PartlyOffTheSurface the ink at (0, 0) falls at (-2, -1) and is lost, while (3, 2) and (4, 3)
// land at (1, 1) and (2, 2). A picture cut at the top and left must not shift what remains.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SeeThroughDrawing,
    ::testing::Values(
        SeeThroughCase{"AtOrigin", KeyedPicture(4, 3, {{0, 0}, {2, 1}}), kKey, {0, 0}},
        SeeThroughCase{"Inside", KeyedPicture(5, 4, {{1, 1}, {4, 0}, {3, 3}}), kKey, {3, 2}},
        SeeThroughCase{
            "PartlyOffTheSurface", KeyedPicture(5, 4, {{0, 0}, {3, 2}, {4, 3}}), kKey, {-2, -1}},
        SeeThroughCase{"AlphaIgnored", WithAlpha(), kKey, {1, 1}},
        SeeThroughCase{"OneBitWhiteKey", Mono(), qRgb(255, 255, 255), {2, 2}},
        SeeThroughCase{"AllSeeThrough", KeyedPicture(6, 6, {}), kKey, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The button on its parent -----------------------------------------------------------

class Painting : public ButtonTest {};

TEST_F(Painting, PictureIsCentredAndSeeThroughWhereItHasItsKeyColour) {
  Scene scene;  // 30 x 30
  scene.Button().SetStyle(bsNone);
  // 7 x 6: left = (30 - 7) div 2 = 11, top = (30 - 6) div 2 = 12.
  scene.Button().SetBitmap(KeyedPicture(7, 6, {{0, 0}, {6, 0}, {3, 2}, {6, 4}}));
  const QImage shot = scene.Shot();
  // The bounds hold ink only: the last ink row is 4, at 12 + 4 = 16. Row 5 of the picture is all
  // key colour and does not count, though BitmapRect() below includes it.
  const QRect ink = Bounds(shot, NotParent);
  EXPECT_EQ(ink, QRect(QPoint(11, 12), QPoint(17, 16)));
  for (QPoint p : {QPoint(11, 12), QPoint(17, 12), QPoint(14, 14), QPoint(17, 16)})
    EXPECT_EQ(Rgb(shot, p.x(), p.y()), kInk & 0xFFFFFF);
  EXPECT_EQ(Rgb(shot, 12, 12), kParent & 0xFFFFFF);  // a keyed pixel inside the picture
  EXPECT_EQ(scene.Button().BitmapRect(), QRect(11, 12, 7, 6));
}

// bsNone has no frame and there is no caption, so one pixel of another colour anywhere would come
// from the picture.
TEST_F(Painting, PictureAllOfItsKeyColourDrawsNothing) {
  Scene scene;
  scene.Button().SetStyle(bsNone);
  scene.Button().SetBitmap(KeyedPicture(20, 20, {}));
  EXPECT_TRUE(Bounds(scene.Shot(), NotParent).isEmpty());
}

TEST_F(Painting, ExplicitSeeThroughColourReplacesTheBottomLeftPixel) {
  Scene scene;
  scene.Button().SetStyle(bsNone);
  QImage picture = KeyedPicture(4, 4, {{1, 1}});
  scene.Button().SetBitmap(picture);
  // Has to follow SetBitmap(), since setting a picture puts the see-through colour back to the
  // picture's own. The 4 x 4 picture has its bottom-left pixel at (13, 13 + 3) and its dot at (14,
  // 14).
  scene.Button().SetTransparentColor(QColor(kInk));
  const QImage shot = scene.Shot();
  // Now the grey shows and the blue dot is see-through. Picture at (13, 13).
  EXPECT_EQ(Rgb(shot, 13, 16), kKey & 0xFFFFFF);
  EXPECT_EQ(Rgb(shot, 14, 14), kParent & 0xFFFFFF);
  // A new picture brings its own see-through colour back.
  scene.Button().SetBitmap(picture);
  EXPECT_EQ(Rgb(scene.Shot(), 14, 14), kInk & 0xFFFFFF);
}

// Picture pixel (5, 3) lands on the button's first pixel, and (34, 32) on its last, (29, 29). With
// the margin of 2 these are (2, 2) and (31, 31) in the shot.
TEST_F(Painting, PictureLargerThanTheButtonIsCentredAndClippedToIt) {
  Scene scene;  // 30 x 30; the picture's centre lands on the button's centre
  scene.Button().SetStyle(bsNone);
  scene.Button().SetBitmap(KeyedPicture(40, 36, {{5, 3}, {34, 32}, {4, 3}, {35, 33}}));
  const QImage shot = scene.ShotAround(2);  // button at (2, 2) in the shot
  // left = (30 - 40) div 2 = -5, top = (30 - 36) div 2 = -3.
  EXPECT_EQ(Rgb(shot, 2, 2), kInk & 0xFFFFFF);
  EXPECT_EQ(Rgb(shot, 31, 31), kInk & 0xFFFFFF);
  // Pixels (4, 3) and (35, 33) of the picture fall outside the button: never drawn.
  EXPECT_EQ(Bounds(shot, NotParent), QRect(2, 2, 30, 30));
  EXPECT_EQ(Rgb(shot, 1, 2), kParent & 0xFFFFFF);
  EXPECT_EQ(Rgb(shot, 32, 31), kParent & 0xFFFFFF);
}

// ---- Caption ------------------------------------------------------------------------------

int LineHeight(TOutlookBtn& button) {
  // Measured from the font the button has now, so UseBigFont() has to come first.
  return QFontMetrics(button.Font()).height();
}

TEST_F(Painting, CaptionWithoutPictureIsCentredVertically) {
  Scene scene({80, 60});
  scene.UseBigFont();
  scene.Button().SetStyle(bsNone);
  scene.Button().SetCaption(QStringLiteral("WW"));
  const int th = LineHeight(scene.Button());
  const QRect ink = Bounds(scene.Shot(), NotParent);
  ASSERT_FALSE(ink.isEmpty());
  // With a line of 24 pixels, top is (60 - 24) / 2 = 18, and the text may use rows 18 to 41. The
  // glyphs need not fill the line, so the test checks limits rather than exact rows.
  const int top = (60 - th) / 2;
  EXPECT_GE(ink.top(), top);
  EXPECT_LT(ink.bottom(), top + th);
  // Two pixels of play, because the drawn part of a glyph is not exactly centred in its advance
  // width.
  EXPECT_LE(std::abs(ink.center().x() - 40), 2);
  // Looks for the exact caption colour, as the limits above would also hold for text drawn in
  // another one.
  EXPECT_EQ(Bounds(scene.Shot(), [](QRgb c) { return (c & 0xFFFFFF) == (kCaption & 0xFFFFFF); })
                .isEmpty(),
            false);
}

TEST_F(Painting, PictureMovesUpHalfALineAndCaptionStartsThreePixelsBelowIt) {
  Scene scene({80, 80});
  scene.UseBigFont();
  scene.Button().SetStyle(bsNone);
  scene.Button().SetBitmap(SolidPicture(10, 8));
  scene.Button().SetCaption(QStringLiteral("WW"));
  const int th = LineHeight(scene.Button());
  const QImage shot = scene.Shot();
  const int left = (80 - 10) / 2;
  // Picture and line are centred together, without the gap of 3. With a line of 24 pixels, top is
  // (80 - 8 - 24) / 2 = 24: the picture takes rows 24 to 31, and the caption rows 35 to 58.
  const int top = (80 - 8 - th) / 2;
  // The keyed corner of the picture does not shrink these bounds, because other ink pixels lie in
  // the same row and column.
  const QRect picture = Bounds(shot, [](QRgb c) { return (c & 0xFFFFFF) == (kInk & 0xFFFFFF); });
  EXPECT_EQ(picture, QRect(left, top, 10, 8));
  // With bsNone there is no frame, so what is neither parent nor ink belongs to the caption, its
  // blended edge pixels included.
  const QRect caption =
      Bounds(shot, [](QRgb c) { return NotParent(c) && (c & 0xFFFFFF) != (kInk & 0xFFFFFF); });
  ASSERT_FALSE(caption.isEmpty());
  EXPECT_GE(caption.top(), top + 8 + 3);
  EXPECT_LT(caption.bottom(), top + 8 + 3 + th);
}

TEST_F(Painting, CaptionLongerThanTheTextBufferIsCut) {
  // 43 characters are kept. The extra ones are wide letters, so drawing even one of them, or
  // centring on the uncut width, would make the two shots differ.
  const QString kept = QString(43, QLatin1Char('i'));
  Scene full({600, 40});
  full.Button().SetStyle(bsNone);
  full.Button().SetCaption(kept + QStringLiteral("WWWWWWW"));
  Scene cut({600, 40});
  cut.Button().SetStyle(bsNone);
  cut.Button().SetCaption(kept);
  EXPECT_EQ(full.Shot(), cut.Shot());
  // Two blank buttons would be equal too; this rules that out.
  EXPECT_FALSE(Bounds(cut.Shot(), NotParent).isEmpty());
}

TEST_F(Painting, ButtonLowerThanALineCentresTheLineAndDrawsOnlyOnItself) {
  Scene scene({80, 8});
  scene.UseBigFont();
  scene.Button().SetStyle(bsNone);
  scene.Button().SetCaption(QStringLiteral("WW"));
  // The case rests on the line being taller than the button; with a smaller font the test would
  // show nothing.
  ASSERT_GT(LineHeight(scene.Button()), 8);
  // The margin of 4 shows the parent around the button, so text spilling over its edge would be
  // seen.
  const QImage shot = scene.ShotAround(4);
  const QRect ink = Bounds(shot, NotParent);
  ASSERT_FALSE(ink.isEmpty());  // the middle of the line shows
  EXPECT_TRUE(QRect(4, 4, 80, 8).contains(ink));
}

TEST_F(Painting, CheckedCaptionSitsOnButtonFaceInButtonTextColour) {
  Scene scene({80, 40});
  scene.UseBigFont();
  scene.Button().SetStyle(bsNone);
  scene.Button().SetCaption(QStringLiteral("WW"));
  // True when at least one pixel has exactly this colour, alpha left aside.
  auto has = [](const QImage& shot, QRgb colour) {
    return !Bounds(shot, [colour](QRgb c) {
              return (c & 0xFFFFFF) == (colour & 0xFFFFFF);
            }).isEmpty();
  };
  // The unchecked look comes first: neither face colour is there, so finding both later is due to
  // SetChecked() alone.
  const QImage plain = scene.Shot();
  EXPECT_FALSE(has(plain, kFace));
  EXPECT_FALSE(has(plain, kFaceText));
  scene.Button().SetChecked(true);
  const QImage checked = scene.Shot();
  EXPECT_TRUE(has(checked, kFace));
  EXPECT_TRUE(has(checked, kFaceText));
  EXPECT_FALSE(has(checked, kCaption));
  // The face colour stays on the caption's line.
  const int th = LineHeight(scene.Button());
  // With a line of 24 pixels the face may cover rows 8 to 31 of the 40, not the whole button.
  const QRect face = Bounds(checked, [](QRgb c) { return (c & 0xFFFFFF) == (kFace & 0xFFFFFF); });
  EXPECT_GE(face.top(), (40 - th) / 2);
  EXPECT_LT(face.bottom(), (40 - th) / 2 + th);
}

// ---- Pressed shift ----------------------------------------------------------------------

std::string StyleName(BStyle style) {
  // Indexed by the style's value, so the order has to follow BStyle, and a new style needs a name
  // here or the read goes past the end.
  static const char* const names[] = {"None", "Normal", "MSOffice", "Outlook"};
  return names[style];
}

// ButtonTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PressedShift : public ButtonTest, public ::testing::WithParamInterface<BStyle> {};

TEST_P(PressedShift, PictureAndCaptionMoveOnePixelRightAndDown) {
  Scene scene({80, 80});
  scene.UseBigFont();
  scene.Button().SetStyle(GetParam());
  scene.Button().SetBitmap(KeyedPicture(9, 7, {{0, 0}, {4, 3}, {8, 6}, {8, 0}}));
  scene.Button().SetCaption(QStringLiteral("Wi"));
  // Pressing happens under the pointer: compare with the hovered look, which for bsOutlook
  // already has the face colour behind the picture.
  scene.PointerAway();
  // The picture starts at column (80 - 9) / 2 = 35 and has ink in columns 35, 39 and 43, so x = 40
  // is never on ink. The press must count for bsNone all the same, though its hover follows the
  // ink.
  QTest::mouseMove(&scene.Button(), QPoint(40, 30));
  const QImage rest = scene.Shot();
  QTest::mousePress(&scene.Button(), Qt::LeftButton, {}, QPoint(40, 30));
  ASSERT_TRUE(scene.Button().Pressed());
  // The comparison below takes columns and rows 1 to 77 of the resting shot to 2 to 78 of this
  // one. The frame, at 0 and 79, does not move with the contents and is left out.
  const QImage pressed = scene.Shot();
  // Released before anything is compared, so that a failed assertion does not leave the mouse
  // button down for the next test.
  QTest::mouseRelease(&scene.Button(), Qt::LeftButton, {}, QPoint(40, 30));
  // Without ink in the resting shot, the loop could pass by comparing two empty backgrounds.
  ASSERT_FALSE(Bounds(rest, [](QRgb c) { return (c & 0xFFFFFF) == (kInk & 0xFFFFFF); }).isEmpty());
  // Inside the frame, the pressed picture is the resting one moved by (1, 1).
  for (int y = 1; y < 78; ++y)
    for (int x = 1; x < 78; ++x)
      ASSERT_EQ(Rgb(pressed, x + 1, y + 1), Rgb(rest, x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Styles, PressedShift,
                         ::testing::Values(bsNone, bsNormal, bsMSOffice, bsOutlook),
                         [](const auto& info) { return StyleName(info.param); });

// ---- Frames per style and state ----------------------------------------------------------

enum class State { Rest, Hovered, Pressed, Left };
// Raised is light at the top and left with shadow at the bottom and right; Sunken swaps the two.
enum class Frame { None, Raised, Sunken };

struct FrameCase {
  BStyle style;
  // Left means that the pointer came onto the button and went away again, which must give the same
  // look as never having come.
  State state;
  Frame frame;
  bool filled;  // the whole button in the button-face colour
};

// Gives names such as "OutlookHovered". The second table follows the order of State, so a new
// state has to be added to both.
std::string Name(const FrameCase& c) {
  static const char* const states[] = {"Rest", "Hovered", "Pressed", "Left"};
  return StyleName(c.style) + states[static_cast<int>(c.state)];
}
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << Name(c);
}

// The parameter interface alone, as for PressedShift, so that the known system colours apply here
// as well.
class Frames : public ButtonTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(Frames, EdgesAndFillFollowStyleAndState) {
  const FrameCase& c = GetParam();
  Scene scene;  // 30 x 30, no picture
  scene.Button().SetStyle(c.style);
  const QPoint centre(15, 15);
  scene.PointerAway();
  // Pressed and Left pass through here too: both start with the pointer on the button.
  if (c.state != State::Rest) QTest::mouseMove(&scene.Button(), centre);
  if (c.state == State::Pressed) QTest::mousePress(&scene.Button(), Qt::LeftButton, {}, centre);
  if (c.state == State::Left) scene.PointerAway();
  const QImage shot = scene.Shot();
  // Released once the shot is taken and before the checks, so the mouse button is up whatever they
  // find.
  if (c.state == State::Pressed) QTest::mouseRelease(&scene.Button(), Qt::LeftButton, {}, centre);

  // Without a frame the edge pixels are expected in this colour as well, so a stray line would be
  // noticed.
  const QRgb inside = c.filled ? kFace : kParent;
  QRgb topLeft = inside, bottomRight = inside;
  if (c.frame == Frame::Raised) topLeft = kLight, bottomRight = kShadow;
  if (c.frame == Frame::Sunken) topLeft = kShadow, bottomRight = kLight;
  // The edges are tried at their middle. The corners, where light and shadow meet, are left open.
  EXPECT_EQ(Rgb(shot, 15, 0), topLeft & 0xFFFFFF) << "top edge";
  EXPECT_EQ(Rgb(shot, 0, 15), topLeft & 0xFFFFFF) << "left edge";
  EXPECT_EQ(Rgb(shot, 29, 15), bottomRight & 0xFFFFFF) << "right edge";
  EXPECT_EQ(Rgb(shot, 15, 29), bottomRight & 0xFFFFFF) << "bottom edge";
  // One pixel wide: everything within is the inside colour.
  const QImage within = shot.copy(1, 1, 28, 28);
  // Holds for the fill as well as the frame: one pixel of the wrong colour within the 28 x 28 area
  // makes the bounds non-empty.
  EXPECT_TRUE(
      Bounds(within, [inside](QRgb p) { return (p & 0xFFFFFF) != (inside & 0xFFFFFF); }).isEmpty());
}

// bsNormal has its frame in every state, while bsMSOffice and bsOutlook show one only with the
// pointer on them. Only bsOutlook fills the button, and it loses both frame and fill in Left.
INSTANTIATE_TEST_SUITE_P(
    StyleByState, Frames,
    ::testing::Values(FrameCase{bsNone, State::Rest, Frame::None, false},
                      FrameCase{bsNone, State::Hovered, Frame::None, false},
                      FrameCase{bsNone, State::Pressed, Frame::None, false},
                      FrameCase{bsNormal, State::Rest, Frame::Raised, false},
                      FrameCase{bsNormal, State::Hovered, Frame::Raised, false},
                      FrameCase{bsNormal, State::Pressed, Frame::Sunken, false},
                      FrameCase{bsNormal, State::Left, Frame::Raised, false},
                      FrameCase{bsMSOffice, State::Rest, Frame::None, false},
                      FrameCase{bsMSOffice, State::Hovered, Frame::Raised, false},
                      FrameCase{bsMSOffice, State::Pressed, Frame::Sunken, false},
                      FrameCase{bsMSOffice, State::Left, Frame::None, false},
                      FrameCase{bsOutlook, State::Rest, Frame::None, false},
                      FrameCase{bsOutlook, State::Hovered, Frame::Raised, true},
                      FrameCase{bsOutlook, State::Pressed, Frame::Sunken, true},
                      FrameCase{bsOutlook, State::Left, Frame::None, false}),
    [](const auto& info) { return Name(info.param); });

TEST_F(Painting, OutlookHoveredCaptionIsInButtonTextOnTheFace) {
  Scene scene({80, 40});
  scene.UseBigFont();
  scene.Button().SetStyle(bsOutlook);
  scene.Button().SetCaption(QStringLiteral("WW"));
  scene.PointerAway();
  QTest::mouseMove(&scene.Button(), QPoint(40, 20));
  // Cuts the one-pixel frame off the 80 x 40 button, leaving 78 x 38.
  const QImage shot = scene.Shot().copy(1, 1, 78, 38);  // inside the frame
  EXPECT_FALSE(
      Bounds(shot, [](QRgb c) { return (c & 0xFFFFFF) == (kFaceText & 0xFFFFFF); }).isEmpty());
  EXPECT_TRUE(
      Bounds(shot, [](QRgb c) { return (c & 0xFFFFFF) == (kCaption & 0xFFFFFF); }).isEmpty());
  // No parent colour is left within the frame: the face fills the whole button here, not only the
  // caption's line as when checked.
  EXPECT_TRUE(
      Bounds(shot, [](QRgb c) { return (c & 0xFFFFFF) == (kParent & 0xFFFFFF); }).isEmpty());
}

// ---- What repaints ------------------------------------------------------------------------

class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // False lets the event go on to the button, which still paints itself; the filter only counts.
    return false;
  }
};

struct RepaintCase {
  const char* name;
  // Set before the counting starts, so changing to it does not count as a repaint.
  BStyle style;
  // The one step under test, run after the count is back at zero.
  std::function<void(TOutlookBtn&)> change;
  bool repaints;
};

void PrintTo(const RepaintCase& c, std::ostream* os) {
  *os << c.name;
}

class Repaints : public ButtonTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(Repaints, OnlyWhenTheLookMayChange) {
  Scene scene;
  TOutlookBtn& button = scene.Button();
  PaintCounter counter;
  button.installEventFilter(&counter);
  // The values set here are what the "Same..." cases repeat: caption "a" and checked. Changing one
  // of them means changing those cases as well.
  button.SetBitmap(KeyedPicture(5, 5, {{2, 2}}));
  button.SetCaption(QStringLiteral("a"));
  button.SetChecked(true);
  button.SetStyle(GetParam().style);
  scene.PointerAway();
  // The set-up's changes end in one paint; only what comes after it counts.
  ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
  // The Enter cases need a real change from not hovered to hovered; starting hovered, they would
  // prove nothing.
  ASSERT_FALSE(button.Hovered());
  // Must come after the wait above, or a late set-up paint would be taken for the change's own.
  counter.paints = 0;
  GetParam().change(button);
  // Qt may hold a repaint back until its next frame: wait for it, a generous while when none
  // is expected.
  const bool painted = QTest::qWaitFor([&] { return counter.paints > 0; }, 300);
  // A case that expects a paint ends as soon as it comes; one that expects none uses the full 300
  // ms.
  EXPECT_EQ(painted, GetParam().repaints);
}

// Sent straight to the button: Qt's tracking of the pointer across the windows of successive
// tests is not what is tested here.
void Enter(TOutlookBtn& b) {
  // (3, 3) is on the button but off the 5 x 5 picture, which starts at column (30 - 5) div 2 = 12.
  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), b.mapToGlobal(QPointF(3, 3)));
  QCoreApplication::sendEvent(&b, &enter);
}

// SameBitmap is the one repeated value that does repaint: the button is not expected to compare
// pictures. Entering repaints only the two styles whose look depends on the pointer, bsMSOffice
// and bsOutlook.
INSTANTIATE_TEST_SUITE_P(
    Changes, Repaints,
    ::testing::Values(
        RepaintCase{"SameChecked", bsNormal, [](TOutlookBtn& b) { b.SetChecked(true); }, false},
        RepaintCase{"OtherChecked", bsNormal, [](TOutlookBtn& b) { b.SetChecked(false); }, true},
        RepaintCase{"SameStyle", bsMSOffice, [](TOutlookBtn& b) { b.SetStyle(bsMSOffice); }, false},
        RepaintCase{"OtherStyle", bsMSOffice, [](TOutlookBtn& b) { b.SetStyle(bsOutlook); }, true},
        RepaintCase{"SameCaption", bsNormal, [](TOutlookBtn& b) { b.SetCaption("a"); }, false},
        RepaintCase{"OtherCaption", bsNormal, [](TOutlookBtn& b) { b.SetCaption("b"); }, true},
        RepaintCase{"SameBitmap", bsNormal, [](TOutlookBtn& b) { b.SetBitmap(b.Bitmap()); }, true},
        RepaintCase{"EnterMSOffice", bsMSOffice, Enter, true},
        RepaintCase{"EnterOutlook", bsOutlook, Enter, true},
        RepaintCase{"EnterNormal", bsNormal, Enter, false},
        RepaintCase{"EnterNone", bsNone, Enter, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
