// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic page turn on its own, over a viewer made of plain values and a hand timer.
#include <QWidget>
#include <memory>
#include <ostream>

#include "HandTimer.h"
#include "ui/viewer/ViewerAutoTurn.h"

namespace {

// What the automatic turn sees of the viewer, as each test sets it.
struct FakeViewer {
  bool canTurn = true;
  bool narrationPlaying = false;
  QWidget* box = nullptr;
  int turns = 0;
};

class AutoTurnAlone : public ::testing::Test {
 protected:
  AutoTurnAlone() {
    TAutoTurn::Viewer viewer;
    viewer.canTurn = [this] { return fake.canTurn; };
    viewer.narrationPlaying = [this] { return fake.narrationPlaying; };
    viewer.turn = [this] { ++fake.turns; };
    viewer.boxShown = [this] { return fake.box; };
    autoTurn = std::make_unique<TAutoTurn>(std::move(viewer), nullptr);
    auto owned = std::make_unique<HandTimer>();
    timer = owned.get();
    autoTurn->UseTimer(std::move(owned));
  }

  FakeViewer fake;
  std::unique_ptr<TAutoTurn> autoTurn;
  HandTimer* timer = nullptr;
};

// Which wait a page gets, from what the viewer shows when the box is checked.
struct WaitCase {
  const char* name;
  bool enabled, canTurn, narrationPlaying;
  bool narrationEnds;  // the narration then plays to its end
  std::optional<int> wait;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

class WaitFor : public AutoTurnAlone, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFor, ThePageShown) {
  const WaitCase& c = GetParam();
  fake.canTurn = c.canTurn;
  fake.narrationPlaying = c.narrationPlaying;
  autoTurn->SetEnabled(c.enabled);
  if (c.narrationEnds) {
    fake.narrationPlaying = false;
    autoTurn->NarrationEnded();
  }
  EXPECT_EQ(timer->pending, c.wait);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WaitFor,
    ::testing::Values(
        WaitCase{"NarrationPlaying", true, true, true, false, std::nullopt},
        WaitCase{"NarrationEnded", true, true, true, true, TAutoTurn::kAfterNarrationMs},
        WaitCase{"NoNarration", true, true, false, false, TAutoTurn::kWithoutNarrationMs},
        // A narration that ends without having been waited for changes nothing.
        WaitCase{"NarrationNotWaitedForEnds", true, true, false, true,
                 TAutoTurn::kWithoutNarrationMs},
        WaitCase{"Unchecked", false, true, false, false, std::nullopt},
        WaitCase{"UncheckedNarrationEnded", false, true, true, true, std::nullopt},
        WaitCase{"ViewerCannotTurn", true, false, false, false, std::nullopt},
        WaitCase{"ViewerCannotTurnNarrationEnded", true, false, true, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The viewer is asked again when the wait ends: it may have changed meanwhile.
TEST_F(AutoTurnAlone, TurnsOnlyIfTheViewerStillCanWhenTheWaitEnds) {
  autoTurn->SetEnabled(true);
  fake.canTurn = false;
  timer->Fire();
  EXPECT_EQ(fake.turns, 0);
  fake.canTurn = true;
  timer->FireLate();
  EXPECT_EQ(fake.turns, 1);
  autoTurn->SetEnabled(false);
  EXPECT_FALSE(timer->pending);
  timer->FireLate();
  EXPECT_EQ(fake.turns, 1) << "unchecked, a late call turns nothing";
}

// A box over the viewer: the page stays under it, and the wait starts again when it is closed,
// from what the viewer then shows.
TEST_F(AutoTurnAlone, AWaitEndingUnderABoxStartsAgainWhenTheBoxIsClosed) {
  QWidget box;
  box.show();
  autoTurn->SetEnabled(true);
  fake.box = &box;
  timer->Fire();
  EXPECT_EQ(fake.turns, 0);
  EXPECT_FALSE(timer->pending);
  fake.box = nullptr;
  fake.narrationPlaying = true;
  box.hide();
  EXPECT_FALSE(timer->pending) << "the narration playing is waited for";
  fake.narrationPlaying = false;
  autoTurn->NarrationEnded();
  EXPECT_EQ(timer->pending, TAutoTurn::kAfterNarrationMs);
  timer->Fire();
  EXPECT_EQ(fake.turns, 1);
}

// Stopped or unchecked meanwhile, the box's closing starts nothing.
TEST_F(AutoTurnAlone, ABoxClosedAfterTheTurnStoppedStartsNothing) {
  for (const bool uncheck : {false, true}) {
    SCOPED_TRACE(uncheck ? "unchecked" : "stopped");
    QWidget box;
    box.show();
    autoTurn->SetEnabled(true);
    fake.box = &box;
    timer->Fire();
    if (uncheck)
      autoTurn->SetEnabled(false);
    else
      autoTurn->Stop();
    fake.box = nullptr;
    box.hide();
    EXPECT_FALSE(timer->pending);
  }
}

}  // namespace
