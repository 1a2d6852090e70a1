// SPDX-License-Identifier: GPL-3.0-or-later
// « Lecture continue »: the viewer turns its pages by itself, on a timer that the tests fire.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "HandTimer.h"
#include "ViewerTestSupport.h"
#include "platform/Application.h"
#include "platform/PicShow.h"
#include "ui/viewer/ViewerAutoTurn.h"

namespace {

class AutoTurn : public ViewerTest {
 protected:
  // A viewer with the box checked (or not) and the hand timer, shown on page `page`.
  void Show(int page, bool checked = true) {
    story.PageNumber = page;
    CreateForm();
    auto owned = std::make_unique<HandTimer>();
    timer = owned.get();
    form->AutoTurn().UseTimer(std::move(owned));
    form->SetAutoTurn(checked);
    ShowViewer();
    MakeTransitionsQuick();
  }

  HandTimer* timer = nullptr;
};

TEST_F(AutoTurn, TheNextPageComesAShortPauseAfterTheNarrationEnds) {
  Show(1);
  EXPECT_FALSE(timer->pending) << "the page waits for its narration";
  player.End();
  EXPECT_EQ(timer->pending, TAutoTurn::kAfterNarrationMs);
  player.calls.clear();
  timer->Fire();
  EXPECT_EQ(story.PageNumber, 2);
  // Exactly as the right arrow: the wipe from the right, the new page's narration.
  EXPECT_EQ(form->Pic->Style(), 6);
  EXPECT_EQ(player.calls, (std::vector<std::string>{"Stop", "Open " + Sound(2), "Play"}));
  EXPECT_EQ(PicPixel(400, 300), kPage2Color);
  // And so on, through the story.
  player.End();
  timer->Fire();
  EXPECT_EQ(story.PageNumber, 3);
  EXPECT_TRUE(errors.isEmpty());
}

// A page without narration stays long enough to be looked at, then turns.
struct SilentCase {
  const char* name;
  std::function<void(StoryFiles&, CurrentStory&, CountingPlayer&)> silence;
};

void PrintTo(const SilentCase& c, std::ostream* os) {
  *os << c.name;
}

class SilentPage : public AutoTurn, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentPage, StaysTheLongerPauseThenTurns) {
  GetParam().silence(files, story, player);
  Show(1);
  EXPECT_EQ(timer->pending, TAutoTurn::kWithoutNarrationMs);
  timer->Fire();
  EXPECT_EQ(story.PageNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SilentPage,
    ::testing::Values(
        SilentCase{"NoSoundNamed",
                   [](StoryFiles& files, CurrentStory&, CountingPlayer&) {
                     std::vector<PageRecord> pages = StandardPages();
                     pages[0].sound = "";
                     files.WriteStory(pages);
                   }},
        SilentCase{"SoundFileMissing",
                   [](StoryFiles& files, CurrentStory&, CountingPlayer&) {
                     std::vector<PageRecord> pages = StandardPages();
                     pages[0].sound = "absent.wav";
                     files.WriteStory(pages);
                   }},
        SilentCase{"NoSoundDevice", [](StoryFiles&, CurrentStory& story,
                                       CountingPlayer&) { story.SoundDevicePresent = false; }},
        // The error is reported; the page is then a page without narration.
        SilentCase{"UnreadableSound", [](StoryFiles&, CurrentStory&,
                                         CountingPlayer& player) { player.failOpen = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoTurn, TheLastPageStays) {
  Show(3);
  player.End();
  EXPECT_FALSE(timer->pending);
  timer->FireLate();
  EXPECT_EQ(story.PageNumber, 3);
  EXPECT_FALSE(form->isHidden()) << "nothing closes by itself";
}

TEST_F(AutoTurn, TheLastPageReachedByItselfStays) {
  story.SoundDevicePresent = false;
  Show(2);
  timer->Fire();
  EXPECT_EQ(story.PageNumber, 3);
  EXPECT_FALSE(timer->pending);
}

// The child's own action wins: the wait starts again from it.
TEST_F(AutoTurn, AKeyStartsTheWaitAgain) {
  story.SoundDevicePresent = false;
  Show(1);
  const int starts = timer->starts;
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_EQ(timer->starts, starts + 1);
  EXPECT_EQ(timer->pending, TAutoTurn::kWithoutNarrationMs);
  EXPECT_EQ(story.PageNumber, 1);
}

TEST_F(AutoTurn, ANarrationHeardAgainIsWaitedForAgain) {
  Show(1);
  player.End();
  EXPECT_EQ(timer->pending, TAutoTurn::kAfterNarrationMs);
  // Space during the pause: the narration plays again, and the page waits for its end.
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_FALSE(timer->pending);
  EXPECT_EQ(story.PageNumber, 1);
  player.End();
  EXPECT_EQ(timer->pending, TAutoTurn::kAfterNarrationMs);
}

TEST_F(AutoTurn, TheChildsTurnComesFirst) {
  Show(2);
  player.End();
  QTest::keyClick(form.get(), Qt::Key_Left);
  EXPECT_EQ(story.PageNumber, 1);
  EXPECT_FALSE(timer->pending) << "page 1's narration plays";
  player.End();
  timer->Fire();
  EXPECT_EQ(story.PageNumber, 2);
}

TEST_F(AutoTurn, LeavingTheViewerStopsIt) {
  Show(1);
  player.End();
  ASSERT_TRUE(timer->pending);
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isHidden());
  EXPECT_FALSE(timer->pending);
  timer->FireLate();
  player.End();
  EXPECT_EQ(story.PageNumber, 1);
  EXPECT_FALSE(timer->pending);
}

TEST_F(AutoTurn, NothingTurnsWhileTheViewerIsHidden) {
  story.SoundDevicePresent = false;
  Show(1);
  form->hide();
  EXPECT_FALSE(timer->pending);
  form->SetAutoTurn(true);
  EXPECT_FALSE(timer->pending);
  timer->FireLate();
  EXPECT_EQ(story.PageNumber, 1);
  // Shown again, the wait starts from the page shown.
  ShowViewer();
  EXPECT_EQ(timer->pending, TAutoTurn::kWithoutNarrationMs);
}

TEST_F(AutoTurn, UncheckedNothingTurnsByItself) {
  Show(1, false);
  player.End();
  EXPECT_FALSE(timer->pending);
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_FALSE(timer->pending);
  EXPECT_EQ(timer->starts, 0);
  // Checked while a page is shown: the wait starts from it.
  form->SetAutoTurn(true);
  EXPECT_FALSE(timer->pending) << "the narration heard again plays";
  player.End();
  EXPECT_EQ(timer->pending, TAutoTurn::kAfterNarrationMs);
  form->SetAutoTurn(false);
  EXPECT_FALSE(timer->pending);
}

// A wait that ends while a page is being turned does not turn another one: the turn under
// way starts the next wait when its page is shown.
TEST_F(AutoTurn, AWaitEndingDuringATurnIsPassedOver) {
  story.SoundDevicePresent = false;
  Show(1);
  bool fired = false;
  EveryPass duringTurn([&] {
    const int progress = form->Pic->TransitionProgress();
    if (progress == 0 || progress == 100) return false;
    timer->FireLate();
    fired = true;
    return true;
  });
  QTest::keyClick(form.get(), Qt::Key_Right);
  EXPECT_TRUE(fired);
  EXPECT_EQ(story.PageNumber, 2);
  EXPECT_EQ(timer->pending, TAutoTurn::kWithoutNarrationMs);
}

// A narration that cannot be opened puts up an error box; a wait that ends while the box waits
// for OK turns nothing, and starts again once the box is closed.
struct BoxCase {
  const char* name;
  bool failsWhenShown;  // page 1's narration already cannot be opened
  // Goes on to the page whose narration cannot be opened, the box still to come.
  std::function<void(TForm2&, CountingPlayer&, HandTimer&)> reach;
  int boxPage;  // the page shown under the box
};

void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.name;
}

class ErrorBox : public AutoTurn, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ErrorBox, AWaitEndingUnderTheBoxStartsAgainWhenItIsClosed) {
  const BoxCase& c = GetParam();
  // The reports are message boxes that wait for OK, as the program shows them.
  Application::SetErrorReporter([this](const QString& message) {
    errors << message;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Korinda"), message, QMessageBox::Ok);
    box.exec();
  });
  // The child answers every box, but only after the wait has ended under the first one.
  bool firedUnderBox = false;
  EveryPass child([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return false;
    if (!firedUnderBox && timer->pending) {
      timer->Fire();
      firedUnderBox = true;
      EXPECT_EQ(story.PageNumber, c.boxPage) << "nothing turns under the box";
    }
    box->button(QMessageBox::Ok)->click();
    return false;
  });
  player.failOpen = c.failsWhenShown;
  Show(1);
  c.reach(*form, player, *timer);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(firedUnderBox);
  EXPECT_EQ(story.PageNumber, c.boxPage);
  EXPECT_EQ(timer->pending, TAutoTurn::kWithoutNarrationMs);
  timer->Fire();
  EXPECT_EQ(story.PageNumber, c.boxPage + 1);
  EXPECT_EQ(PicPixel(400, 300), c.boxPage == 1 ? kPage2Color : kPage3Color);
  EXPECT_EQ(errors.size(), 2) << "the next page's narration is reported in turn";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ErrorBox,
    ::testing::Values(BoxCase{"WhenTheViewerOpens", true,
                              [](TForm2&, CountingPlayer&, HandTimer&) {}, 1},
                      BoxCase{"AfterAPageTurnedByItself", false,
                              [](TForm2&, CountingPlayer& player, HandTimer& timer) {
                                player.failOpen = true;
                                player.End();
                                timer.Fire();
                              },
                              2},
                      BoxCase{"AfterTheRightArrow", false,
                              [](TForm2& form, CountingPlayer& player, HandTimer&) {
                                player.failOpen = true;
                                QTest::keyClick(&form, Qt::Key_Right);
                              },
                              2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
