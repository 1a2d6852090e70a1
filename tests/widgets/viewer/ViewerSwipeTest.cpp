// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the page by a swipe across the picture, by mouse (a whiteboard's pen) or by touch.
#include <QTest>
#include <ostream>

#include "ViewerTestSupport.h"
#include "platform/PicShow.h"

namespace {

// Drags across the picture by mouse or touch and checks that a long enough, mostly horizontal move
// turns the page as the arrows do. The cases fix the page, the move and the outcome, and one test
// body replays them through Drag. The outcome is read from the page number, the player's log and
// the transition style. A separate test drags while a turn is already running.
struct SwipeCase {
  const char* name;
  Input input;
  int page;
  // A negative `across` moves from right to left, which asks for the next page.
  int across, down;  // the drag's move, in page pixels
  int pageAfter;
  bool turnAsked;  // whether it is a page turn, refused or not (the narration stops)
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << c.name;
}

class ViewerSwipe : public ViewerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ViewerSwipe, AHorizontalDragTurnsAsTheArrowsDo) {
  const SwipeCase& c = GetParam();
  story.PageNumber = c.page;
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  // Starting near the middle keeps the end points inside the 800 by 600 page: a move of 300 ends
  // at x 700, one of -200 at x 200.
  const QPoint from(400, 250);
  Drag(form->Pic, c.input, from, from + QPoint(c.across, c.down));
  EXPECT_EQ(story.PageNumber, c.pageAfter);
  if (c.pageAfter != c.page) {
    EXPECT_EQ(player.calls,
              (std::vector<std::string>{"Stop", "Open " + Sound(c.pageAfter), "Play"}));
    // A forward turn uses style 6 and a backward turn style 5.
    EXPECT_EQ(form->Pic->Style(), c.pageAfter > c.page ? 6 : 5);
  } else {
    // A swipe past the first or last page still stops the narration, whereas a drag that is no
    // swipe leaves the player alone.
    EXPECT_EQ(player.calls,
              c.turnAsked ? std::vector<std::string>{"Stop"} : std::vector<std::string>{});
  }
  EXPECT_FALSE(form->isHidden());
  EXPECT_TRUE(errors.isEmpty());
}

// A move of 100 pixels across counts and 99 does not. It must also be greater across than down:
// 120 by 120 is refused, as is 120 by 130.
INSTANTIATE_TEST_SUITE_P(
    Drags, ViewerSwipe,
    ::testing::Values(SwipeCase{"MouseRightToLeftIsNext", Input::Mouse, 2, -150, 10, 3, true},
                      SwipeCase{"MouseLeftToRightIsPrevious", Input::Mouse, 2, 150, -10, 1, true},
                      SwipeCase{"MouseAtTheThreshold", Input::Mouse, 2, -100, 0, 3, true},
                      SwipeCase{"MouseJustShort", Input::Mouse, 2, -99, 0, 2, false},
                      SwipeCase{"MouseClickOnThePicture", Input::Mouse, 2, 0, 0, 2, false},
                      SwipeCase{"MouseMoreDownThanAcross", Input::Mouse, 2, -120, 130, 2, false},
                      SwipeCase{"MouseAsMuchDownAsAcross", Input::Mouse, 2, 120, -120, 2, false},
                      SwipeCase{"MouseNoPageBeforeTheFirst", Input::Mouse, 1, 200, 0, 1, true},
                      SwipeCase{"MouseNoPageAfterTheLast", Input::Mouse, 3, -200, 0, 3, true},
                      SwipeCase{"TouchRightToLeftIsNext", Input::Touch, 2, -150, 0, 3, true},
                      SwipeCase{"TouchLeftToRightIsPrevious", Input::Touch, 2, 300, 40, 1, true},
                      SwipeCase{"TouchJustShort", Input::Touch, 2, 99, 0, 2, false},
                      SwipeCase{"TouchTap", Input::Touch, 2, 0, 0, 2, false},
                      SwipeCase{"TouchMostlyDown", Input::Touch, 2, 110, 200, 2, false},
                      SwipeCase{"TouchNoPageAfterTheLast", Input::Touch, 3, -150, 0, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A swipe while a page is turning is refused at the gate, as an arrow key is.
TEST_F(ViewerTest, ASwipeDuringATurnIsRefused) {
  ShowViewer();
  MakeTransitionsQuick();
  bool swiped = false;
  EveryPass duringTurn([&] {
    const int progress = form->Pic->TransitionProgress();
    // Waits for a pass in which the transition is under way. Returning false keeps the action
    // running on later passes, and returning true ends it after one drag.
    if (progress == 0 || progress == 100) return false;
    Drag(form->Pic, Input::Mouse, {500, 300}, {300, 300});
    swiped = true;
    return true;
  });
  QTest::keyClick(form.get(), Qt::Key_Right);
  // Proves that the drag took place during the turn; otherwise the page check could pass without
  // it. One turn from page 1 gives page 2, and an accepted swipe would have led further.
  EXPECT_TRUE(swiped);
  EXPECT_EQ(story.PageNumber, 2);
}

}  // namespace
