// SPDX-License-Identifier: GPL-3.0-or-later
// The swipe on its own, over a plain widget standing for the page picture.
#include <QMouseEvent>
#include <QWidget>
#include <optional>
#include <ostream>
#include <vector>

#include "ViewerTestSupport.h"
#include "ui/viewer/ViewerSwipe.h"

namespace {

// The threshold is in the picture's own pixels and about the horizontal move alone.
TEST(SwipeDirection, CountsOnlyMostlyHorizontalMovesOfAnEighthOfThePage) {
  EXPECT_EQ(TSwipe::SwipeDirection({700, 300}, {600, 300}), TDirection::Forward);
  EXPECT_EQ(TSwipe::SwipeDirection({100, 300}, {200, 399}), TDirection::Back);
  EXPECT_EQ(TSwipe::SwipeDirection({100, 300}, {199.5, 300}), std::nullopt);
  EXPECT_EQ(TSwipe::SwipeDirection({100, 300}, {200, 400}), std::nullopt);
}

// A page that notes the mouse presses that reach it.
class Page : public QWidget {
 public:
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++presses;
    event->accept();
  }
};

struct ScaleCase {
  const char* name;
  Input input;
  int width;   // the page widget's width; the picture is 800 pixels wide
  int across;  // the drag's move, in the widget's pixels
  std::optional<TDirection> turn;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class SwipeOnAScaledPage : public ::testing::TestWithParam<ScaleCase> {};

// A drag is measured in the picture's pixels, whatever size the page is shown at; the mouse
// presses still reach the page, touches do not come back to it as mouse presses.
TEST_P(SwipeOnAScaledPage, MeasuresTheDragInThePicturesPixels) {
  const ScaleCase& c = GetParam();
  Page page;
  page.resize(c.width, c.width * 3 / 4);
  std::vector<TDirection> turns;
  new TSwipe(&page, {.turn = [&turns](TDirection direction) { turns.push_back(direction); }});
  page.show();
  const QPoint from(c.width / 2, c.width * 3 / 8);
  Drag(&page, c.input, from, from + QPoint(c.across, 0));
  EXPECT_EQ(turns, c.turn ? std::vector<TDirection>{*c.turn} : std::vector<TDirection>{});
  EXPECT_EQ(page.presses, c.input == Input::Mouse ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SwipeOnAScaledPage,
    ::testing::Values(
        // 55 pixels of a half-size page are 110 of the picture.
        ScaleCase{"HalfSizeMouseShortDragIsNext", Input::Mouse, 400, -55, TDirection::Forward},
        ScaleCase{"HalfSizeTouchShortDragIsPrevious", Input::Touch, 400, 55, TDirection::Back},
        ScaleCase{"HalfSizeMouseUnderTheThreshold", Input::Mouse, 400, -45, std::nullopt},
        // 150 pixels of a double-size page are 75 of the picture.
        ScaleCase{"DoubleSizeMouseLongDragIsShort", Input::Mouse, 1600, -150, std::nullopt},
        ScaleCase{"DoubleSizeTouchLongDragIsShort", Input::Touch, 1600, 150, std::nullopt},
        ScaleCase{"DoubleSizeTouchIsNext", Input::Touch, 1600, -210, TDirection::Forward}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
