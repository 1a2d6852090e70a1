// SPDX-License-Identifier: GPL-3.0-or-later
// The title list's refresh as a state machine, on timers that the test fires by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/main/CatalogueRefresh.h"

namespace {

using State = CatalogueRefresh::State;

// The refresh's timers, fired by hand: `wait` is the settling wait under way, if any; `soon`
// the calls asked for once the event loop runs.
class HandTimer : public RefreshTimer {
 public:
  void Start(int ms, std::function<void()> due) override {
    wait = ms;
    due_ = std::move(due);
  }
  void Soon(std::function<void()> work) override { soon.push_back(std::move(work)); }
  // The settling wait under way ends now.
  void EndWait() {
    ASSERT_TRUE(wait.has_value()) << "no wait under way";
    wait.reset();
    const std::function<void()> due = due_;
    due();
  }
  // The event loop runs the calls asked for.
  void RunSoon() {
    const std::vector<std::function<void()>> calls = std::move(soon);
    soon.clear();
    for (const auto& call : calls) call();
  }

  std::optional<int> wait;
  std::vector<std::function<void()>> soon;

 private:
  std::function<void()> due_;
};

class RefreshTransitions;

struct Transition {
  const char* name;
  State from;
  std::function<void(RefreshTransitions&)> event;
  State to;    // right after the event
  int passes;  // passes run in all, once the calls asked for have run
  bool watchable = true;
};
void PrintTo(const Transition& t, std::ostream* os) {
  *os << t.name;
}

class RefreshTransitions : public testing::TestWithParam<Transition> {
 protected:
  void SetUp() override {
    CatalogueRefresh::Window window;
    window.viewerShown = [this] { return viewerShown; };
    window.collect = [this](StoryIndex& learned) { return Pass(learned); };
    window.show = [this](const std::vector<std::string>& titles) { shown.push_back(titles); };
    const bool watchable = GetParam().watchable;
    refresh = std::make_unique<CatalogueRefresh>(
        std::move(window), [watchable](const std::string&) { return !watchable; });
    auto owned = std::make_unique<HandTimer>();
    timer = owned.get();
    refresh->UseTimer(std::move(owned));
    // The window's first pass, then the watch.
    Pass(refresh->Learned());
    passes = 0;
    refresh->Start();
  }

  // One pass over the folders: one title, and a folder on a share when the case wants folders
  // that cannot be watched. The first pass asked for by a case that starts while a pass runs
  // brings that case's event about.
  std::vector<std::string> Pass(StoryIndex& learned) {
    ++passes;
    learned.Start();
    if (!GetParam().watchable) learned.Searched().paths.push_back("/partage/histoires/");
    learned.Finish();
    if (inPass) {
      inPass = false;
      Happen();
    }
    return {"Alpha"};
  }

  // The case's state reached, then its event; the state right after it is kept.
  void Happen() {
    const Transition& t = GetParam();
    if (t.from == State::RunAgain) refresh->Run();
    reached = refresh->Current();
    t.event(*this);
    after = refresh->Current();
  }

 public:
  std::unique_ptr<CatalogueRefresh> refresh;
  HandTimer* timer = nullptr;
  bool viewerShown = false;
  bool inPass = false;
  int passes = 0;
  std::vector<std::vector<std::string>> shown;
  std::optional<State> reached, after;
};

TEST_P(RefreshTransitions, LeadWhereTheyShould) {
  const Transition& t = GetParam();
  switch (t.from) {
    case State::Idle:
      Happen();
      break;
    case State::WaitingForViewer:
      viewerShown = true;
      refresh->Run();
      Happen();
      break;
    case State::Running:
    case State::RunAgain:
      inPass = true;
      refresh->Run();
      break;
  }
  ASSERT_EQ(reached, t.from) << "the case's start was not reached";
  EXPECT_EQ(after, t.to);
  timer->RunSoon();
  EXPECT_EQ(passes, t.passes);
  // A pass run again shows its titles once, at its end.
  EXPECT_EQ(shown.size(), t.passes > 0 ? 1u : 0u);
  EXPECT_EQ(refresh->Current(), viewerShown ? State::WaitingForViewer : State::Idle);
}

void Run(RefreshTransitions& f) {
  f.refresh->Run();
}
void FoldersChanged(RefreshTransitions& f) {
  f.refresh->FoldersChanged();
  // What was learned no longer holds; the list follows once the changes have settled.
  EXPECT_FALSE(f.refresh->Learned().Known());
  EXPECT_EQ(f.timer->wait, CatalogueRefresh::kSettleMilliseconds);
}
void ChangesSettled(RefreshTransitions& f) {
  FoldersChanged(f);
  f.timer->EndWait();
}
void ViewerShownThenRun(RefreshTransitions& f) {
  f.viewerShown = true;
  f.refresh->Run();
}
void ViewerClosed(RefreshTransitions& f) {
  f.viewerShown = false;
  f.refresh->ViewerClosed();
}
void WindowLeftAndBack(RefreshTransitions& f) {
  f.refresh->WindowActivation(false);
  f.refresh->WindowActivation(true);
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueRefresh, RefreshTransitions,
    testing::Values(
        Transition{"IdleRunsAPass", State::Idle, Run, State::Idle, 1},
        Transition{"IdleWaitsWhileTheViewerIsShown", State::Idle, ViewerShownThenRun,
                   State::WaitingForViewer, 0},
        Transition{"ChangesWaitToSettle", State::Idle, FoldersChanged, State::Idle, 0},
        Transition{"SettledChangesRunAPass", State::Idle, ChangesSettled, State::Idle, 1},
        Transition{"ViewerClosedWithNothingWaiting", State::Idle, ViewerClosed, State::Idle, 0},
        Transition{"WatchedFoldersNeedNoLookOnActivation", State::Idle, WindowLeftAndBack,
                   State::Idle, 0},
        Transition{"UnwatchedFoldersAreLookedAtOnActivation", State::Idle, WindowLeftAndBack,
                   State::Idle, 1, /*watchable=*/false},
        Transition{"WaitingStaysWhileTheViewerIsShown", State::WaitingForViewer, ViewerShownThenRun,
                   State::WaitingForViewer, 0},
        Transition{"WaitingRunsOnceTheViewerHasClosed", State::WaitingForViewer, ViewerClosed,
                   State::Idle, 1},
        Transition{"RunningRunsAgain", State::Running, Run, State::RunAgain, 2},
        Transition{"ChangesWhileRunningRunAgain", State::Running, ChangesSettled, State::RunAgain,
                   2},
        Transition{"RunningIgnoresTheViewerClosing", State::Running, ViewerClosed, State::Running,
                   1},
        Transition{"RunAgainRunsOnce", State::RunAgain, Run, State::RunAgain, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
