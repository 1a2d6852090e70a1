// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <ostream>
#include <set>

#include "ViewerTestSupport.h"
#include "platform/PicShow.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"

namespace {

using Calls = std::vector<std::string>;

// What a call list looks like for the standard story; "*N" stands for "Open <pageN.wav>".
Calls Expand(std::vector<std::string> calls, const std::function<std::string(int)>& sound) {
  // calls is a copy, edited in place and returned. The page is the one digit after the star, so
  // only single-digit pages can be written: "*2" gives '2' - '0' = 2 and becomes "Open " with the
  // path of page 2's sound.
  for (std::string& call : calls)
    if (call[0] == '*') call = "Open " + sound(call[1] - '0');
  return calls;
}

// The story stands on page out of count before the key is pressed; calls is what the player must
// receive because of the key alone, in Expand's notation, and leaves tells whether the viewer
// closes.
struct KeyCase {
  const char* name;
  int page, count, key;
  Qt::KeyboardModifiers modifiers;
  int pageAfter;
  std::vector<std::string> calls;
  bool leaves;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ViewerKeys : public ViewerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ViewerKeys, EachKeyRunsItsOperation) {
  const KeyCase& c = GetParam();
  story.PageNumber = c.page;
  story.PageCount = c.count;
  ShowViewer();
  MakeTransitionsQuick();
  // Showing the viewer has already started a narration; clearing leaves only the calls made by the
  // key.
  player.calls.clear();
  QTest::keyClick(form.get(), static_cast<Qt::Key>(c.key), c.modifiers);
  EXPECT_EQ(story.PageNumber, c.pageAfter);
  EXPECT_EQ(player.calls, Expand(c.calls, [this](int n) { return Sound(n); }));
  EXPECT_EQ(form->isHidden(), c.leaves);
  EXPECT_EQ(form->result(), c.leaves ? TForm2::kLeaveResult : 0);
  EXPECT_TRUE(errors.isEmpty());
}

// Qt's codes for "%" and "'" are 37 and 39, the Windows codes of the arrows.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerKeys,
    ::testing::Values(
        KeyCase{"RightTurnsForward", 1, 3, Qt::Key_Right, {}, 2, {"Stop", "*2", "Play"}, false},
        KeyCase{"LeftTurnsBack", 2, 3, Qt::Key_Left, {}, 1, {"Stop", "*1", "Play"}, false},
        KeyCase{"LeftOnFirstPageOnlyStops", 1, 3, Qt::Key_Left, {}, 1, {"Stop"}, false},
        KeyCase{"RightOnLastPageOnlyStops", 3, 3, Qt::Key_Right, {}, 3, {"Stop"}, false},
        KeyCase{"SinglePageNeverTurns", 1, 1, Qt::Key_Right, {}, 1, {"Stop"}, false},
        KeyCase{"ShiftIsIgnored",
                2,
                3,
                Qt::Key_Right,
                Qt::ShiftModifier,
                3,
                {"Stop", "*3", "Play"},
                false},
        KeyCase{"CtrlAltAreIgnored",
                2,
                3,
                Qt::Key_Left,
                Qt::ControlModifier | Qt::AltModifier,
                1,
                {"Stop", "*1", "Play"},
                false},
        KeyCase{"SpaceRepeatsNarration", 2, 3, Qt::Key_Space, {}, 2, {"*2", "Play"}, false},
        KeyCase{"SpaceOnSinglePage", 1, 1, Qt::Key_Space, {}, 1, {"*1", "Play"}, false},
        KeyCase{"EscapeLeaves", 2, 3, Qt::Key_Escape, {}, 2, {"Stop"}, true},
        KeyCase{"PercentIsNotLeft", 2, 3, Qt::Key_Percent, {}, 2, {}, false},
        KeyCase{"ApostropheIsNotRight", 2, 3, Qt::Key_Apostrophe, {}, 2, {}, false},
        KeyCase{"OtherKeysAreLeftAlone", 2, 3, Qt::Key_Return, {}, 2, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Names the control in the case table, since the controls themselves exist only once a form has
// been created.
enum class Image { Gauche, Droite, Quitter };

struct ReleaseCase {
  const char* name;
  Image image;
  int x, y;  // release position, relative to the pressed image
  bool acts;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << c.name;
}

class ViewerImages : public ViewerTest, public ::testing::WithParamInterface<ReleaseCase> {
 protected:
  TImageControl* Control(Image image) const {
    return image == Image::Gauche   ? form->Gauche
           : image == Image::Droite ? form->Droite
                                    : form->Quitter;
  }
  // Calls the handlers directly with coordinates relative to the image, so that releases outside
  // it, such as x = -20, can be given exactly.
  void Press(Image image, int x, int y) {
    if (image == Image::Gauche) form->GaucheMouseDown(x, y);
    if (image == Image::Droite) form->DroiteMouseDown(x, y);
    if (image == Image::Quitter) form->QuitterMouseDown(x, y);
  }
  void Release(Image image, int x, int y) {
    if (image == Image::Gauche) form->GaucheMouseUp(x, y);
    if (image == Image::Droite) form->DroiteMouseUp(x, y);
    if (image == Image::Quitter) form->QuitterMouseUp(x, y);
  }
};

TEST_P(ViewerImages, PressMovesTheImageAndOnlyAReleaseStrictlyInsideActs) {
  const ReleaseCase& c = GetParam();
  story.PageNumber = 2;
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  TImageControl* image = Control(c.image);
  const QPoint home = image->pos();
  // The image shifts by two pixels while it is held: Droite to the right and down, the two others
  // to the left and down.
  const QPoint pressOffset = c.image == Image::Droite ? QPoint(2, 2) : QPoint(-2, 2);
  Press(c.image, 5, 5);
  EXPECT_EQ(image->pos(), home + pressOffset);
  EXPECT_EQ(story.PageNumber, 2);
  Release(c.image, c.x, c.y);
  EXPECT_EQ(image->pos(), home);

  // From page 2, Gauche leads to 1 and Droite to 3; Quitter leaves the page number alone.
  const int turnedTo = c.image == Image::Gauche ? 1 : c.image == Image::Droite ? 3 : 2;
  EXPECT_EQ(story.PageNumber, c.acts ? turnedTo : 2);
  EXPECT_EQ(form->isHidden(), c.acts && c.image == Image::Quitter);
  if (c.acts) {
    // Only the first call is compared, because what follows depends on the control: an arrow goes
    // on to the new page's narration, while Quitter leaves.
    EXPECT_EQ(player.calls.front(), "Stop");
  } else {
    EXPECT_TRUE(player.calls.empty());  // sliding off does not even stop the narration
  }
}

// A release acts when 0 < x < width and 0 < y < height. Quitter is 30 by 16, so (29, 15) acts
// while x = 30, y = 16 and x = 0 do not; the arrows are 32 by 32, so (31, 31) is their last acting
// point.
INSTANTIATE_TEST_SUITE_P(
    Releases, ViewerImages,
    ::testing::Values(ReleaseCase{"QuitterInnerCorner", Image::Quitter, 29, 15, true},
                      ReleaseCase{"QuitterFirstInside", Image::Quitter, 1, 1, true},
                      ReleaseCase{"QuitterRightEdge", Image::Quitter, 30, 15, false},
                      ReleaseCase{"QuitterBottomEdge", Image::Quitter, 29, 16, false},
                      ReleaseCase{"QuitterFirstColumn", Image::Quitter, 0, 8, false},
                      ReleaseCase{"DroiteInnerCorner", Image::Droite, 31, 31, true},
                      ReleaseCase{"DroiteBeyond", Image::Droite, 32, 10, false},
                      ReleaseCase{"DroiteFirstRow", Image::Droite, 10, 0, false},
                      ReleaseCase{"DroiteSlidOffLeft", Image::Droite, -20, 10, false},
                      ReleaseCase{"GaucheFirstInside", Image::Gauche, 1, 1, true},
                      ReleaseCase{"GaucheBelow", Image::Gauche, 16, 32, false}),
    [](const auto& info) { return std::string(info.param.name); });

using ViewerNavigation = ViewerTest;

TEST_F(ViewerNavigation, RealMouseEventsReachTheHandlersWhateverTheButton) {
  ShowViewer();
  MakeTransitionsQuick();
  const QPoint home = form->Droite->pos();
  // Sent through Qt to the control itself, unlike the direct handler calls above, so this also
  // checks that the events are connected to the handlers.
  QTest::mousePress(form->Droite, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(form->Droite->pos(), home + QPoint(2, 2));
  QTest::mouseRelease(form->Droite, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(form->Droite->pos(), home);
  EXPECT_EQ(story.PageNumber, 2);

  player.calls.clear();
  // No Stop is expected before the Open: a click on a line only asks for the narration again, here
  // that of page 2, just turned to.
  QTest::mouseClick(form->Line3, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(player.calls, OpenPlay(2));

  QTest::mouseClick(form->Quitter, Qt::RightButton, {}, QPoint(10, 8));
  EXPECT_TRUE(form->isHidden());
  EXPECT_EQ(form->result(), TForm2::kLeaveResult);
}

TEST_F(ViewerNavigation, TextLinesRepeatTheNarration) {
  story.PageNumber = 3;
  ShowViewer();
  player.calls.clear();
  form->Line1Click();
  form->Line2Click();
  form->Line3Click();
  const Calls once = OpenPlay(3);
  Calls thrice;
  for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), once.begin(), once.end());
  EXPECT_EQ(player.calls, thrice);
}

// Holding Right: a repeat that arrives while the page is turning stops at the gate, after
// stopping the narration of the page being revealed.
TEST_F(ViewerNavigation, TurnAskedForDuringATransitionIsRefused) {
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  EveryPass repeat([this] {
    const int progress = form->Pic->TransitionProgress();
    // 0 means the turn has not begun; the upper bound keeps the key well before the end, so that
    // it arrives while the wipe still runs.
    if (progress <= 0 || progress > 50) return false;
    PostKey(form.get(), Qt::Key_Right, true);
    return true;
  });
  QTest::keyClick(form.get(), Qt::Key_Right);
  // Handles the posted key should it still be queued, so that a late second turn would show up in
  // PageNumber.
  QCoreApplication::processEvents();
  EXPECT_EQ(story.PageNumber, 2);
  // The first Stop comes from the key press and the second from the refused repeat; the first turn
  // then ends as usual with page 2's narration.
  EXPECT_EQ(player.calls, (Calls{"Stop", "Stop", "Open " + Sound(2), "Play"}));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ViewerNavigation, SpaceDuringATransitionPlaysTheNewPageThenTheTurnRestartsIt) {
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  std::vector<int> progressAtPlay;
  // Notes how far the wipe is at each Play, which tells the narration started by Space from the
  // one started at the end of the turn.
  player.onPlay = [&] { progressAtPlay.push_back(form->Pic->TransitionProgress()); };
  EveryPass space([this] {
    const int progress = form->Pic->TransitionProgress();
    if (progress <= 0 || progress > 50) return false;
    PostKey(form.get(), Qt::Key_Space);
    return true;
  });
  QTest::keyClick(form.get(), Qt::Key_Right);
  // PageNumber is already 2 during the wipe, so Space opens page 2's sound; the turn opens the
  // same file again at its end, with no Stop in between.
  EXPECT_EQ(player.calls, (Calls{"Stop", "Open " + Sound(2), "Play", "Open " + Sound(2), "Play"}));
  ASSERT_EQ(progressAtPlay.size(), 2u);
  EXPECT_LT(progressAtPlay[0], 100);
  EXPECT_EQ(progressAtPlay[1], 100);
}

TEST_F(ViewerNavigation, EscapeDuringATransitionClosesOnlyAfterTheTurnHasEnded) {
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  bool escaped = false;
  EveryPass escape([&] {
    const int progress = form->Pic->TransitionProgress();
    if (progress <= 0 || progress > 50) return false;
    // Sent from inside the turn's own event handling, so the keyClick for Right below has not
    // returned yet. Escape stops the narration and sets the result, but the hiding waits until the
    // turn has ended.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    escaped = true;
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), TForm2::kLeaveResult);  // set at once
    return true;
  });
  bool visibleAtPlay = false;
  player.onPlay = [&] { visibleAtPlay = form->isVisible(); };
  QTest::keyClick(form.get(), Qt::Key_Right);
  ASSERT_TRUE(escaped);
  EXPECT_TRUE(visibleAtPlay);  // the turn's narration starts just before the window closes
  EXPECT_TRUE(form->isHidden());
  EXPECT_EQ(form->result(), TForm2::kLeaveResult);
  EXPECT_EQ(story.PageNumber, 2);
  EXPECT_TRUE(IsShown(form->Line1));
  EXPECT_EQ(player.calls, (Calls{"Stop", "Stop", "Open " + Sound(2), "Play"}));
}

TEST_F(ViewerNavigation, ModalShowingEndsWithResult8OnEscape) {
  CreateForm();
  // exec() blocks until the dialog ends, so the key is scheduled beforehand and fires inside its
  // event loop. With form as the context object, the timer does nothing once the form is
  // destroyed.
  QTimer::singleShot(50, form.get(), [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });
  // Should Escape fail to close the window, end the showing anyway so the test cannot hang.
  QTimer::singleShot(20000, form.get(), [this] { form->done(-1); });
  EXPECT_EQ(form->exec(), TForm2::kLeaveResult);
  EXPECT_EQ(player.calls, (Calls{"Open " + Sound(1), "Play", "Stop"}));
}

TEST_F(ViewerNavigation, SystemCloseStopsTheNarrationAndEndsTheShowing) {
  CreateForm();
  QTimer::singleShot(50, form.get(), [this] { form->close(); });
  QTimer::singleShot(20000, form.get(), [this] { form->done(-1); });
  // The viewer gives its own result, 2, for such a close; a plain QDialog would give Rejected,
  // which is 0.
  EXPECT_EQ(form->exec(), 2);
  EXPECT_EQ(player.calls, (Calls{"Open " + Sound(1), "Play", "Stop"}));
}

// from is the colour of the page being left and to that of the page reached; both directions start
// at page 2.
struct WipeCase {
  const char* name;
  TDirection direction;
  QColor from, to;
};

void PrintTo(const WipeCase& c, std::ostream* os) {
  *os << c.name;
}

class ViewerWipe : public ViewerTest, public ::testing::WithParamInterface<WipeCase> {};

// A frame seen between two steps of the turn shows the new page on the side the wipe comes
// from, exactly up to the column the progress reached.
TEST_P(ViewerWipe, FramesRevealTheNewPageFromTheRightGoingForwardAndFromTheLeftGoingBack) {
  const WipeCase& c = GetParam();
  story.PageNumber = 2;
  ShowViewer();
  MakeTransitionsQuick();
  QImage frame;
  int progress = 0;
  EveryPass grab([&] {
    progress = form->Pic->TransitionProgress();
    // Between 20 and 80 both pages take a good share of the frame. progress and frame are taken in
    // the same pass, so they belong together.
    if (progress < 20 || progress > 80) return false;
    frame = form->Pic->grab().toImage();
    return true;
  });
  form->TurnPage(c.direction);
  ASSERT_FALSE(frame.isNull());
  // x is the number of columns revealed. At progress 48, x = 384: going forward the new page holds
  // columns 416 to 799, going back it holds 0 to 383.
  const int x = static_cast<int>(std::lround(800.0 * progress / 100));
  const bool forward = c.direction == TDirection::Forward;
  const int firstNew = forward ? 800 - x : 0, lastNew = forward ? 799 : x - 1;
  // Both edges of the picture and the columns on either side of the two possible boundaries, so
  // that a wipe one column off fails.
  for (int column : {0, 799, x - 1, x, 799 - x, 800 - x}) {
    const bool isNew = firstNew <= column && column <= lastNew;
    EXPECT_EQ(frame.pixelColor(column, 300), isNew ? c.to : c.from)
        << "column " << column << " at progress " << progress;
  }
  // TurnPage returns only once the wipe is complete, so the new page must now fill the picture to
  // its corners.
  const QImage after = form->Pic->grab().toImage();
  for (QPoint at : {QPoint(0, 0), QPoint(799, 599), QPoint(400, 300)})
    EXPECT_EQ(after.pixelColor(at), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ViewerWipe,
    ::testing::Values(WipeCase{"Forward", TDirection::Forward, kPage2Color, kPage3Color},
                      WipeCase{"Back", TDirection::Back, kPage2Color, kPage1Color}),
    [](const auto& info) { return std::string(info.param.name); });

// With the stored settings a turn goes 4, 8, ... 100, and input is handled between frames.
TEST_F(ViewerNavigation, StoredSettingsTurnInTwentyFiveSteps) {
  ShowViewer();
  std::set<int> seen;
  EveryPass watch([&] {
    seen.insert(form->Pic->TransitionProgress());
    return false;
  });
  form->TurnPage(TDirection::Forward);
  seen.erase(0);  // before the turn started
  std::set<int> expected;
  // 100 / 4 = 25 steps, but seen holds only the 24 values from 4 to 96: no pass comes between
  // reaching 100 and the end of the turn, so 100 is checked on its own below.
  for (int p = 4; p <= 96; p += 4) expected.insert(p);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(form->Pic->TransitionProgress(), 100);
}

}  // namespace
