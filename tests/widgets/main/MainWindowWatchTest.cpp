// SPDX-License-Identifier: GPL-3.0-or-later
// The title list following the story folders while the program runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "MainWindowTestSupport.h"
#include "platform/Screen.h"
#include "ui/main/Principal.h"

namespace {

using Lines = std::vector<std::string>;
using Titles = std::vector<QString>;

Lines Story(const char* title, const char* comment, const char* pages) {
  return {"[TITLE]", title, "[COMMENT]", comment, "", "[PAGECOUNT]", pages};
}

// Handles events until `done` holds, for at most 10 s (a bound, not a timing); answers `done`.
bool HandleEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Handles events for a while, to see that nothing comes.
void HandleEventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class MainWindowWatch : public testing::Test {
 protected:
  void SetUp() override {
    folder.WriteStory("a.KRN", Story("Alpha", "a", "1"));
    folder.WriteStory("c/c.KRN", Story("Gamma", "c", "3"));
  }
  std::unique_ptr<TForm1> Create(bool remote = false) {
    TForm1Services services = RecordingServices(log, folder.Path());
    services.folderIsRemote = [remote](const std::string&) { return remote; };
    return std::make_unique<TForm1>(story, screen, services);
  }
  bool Lists(TForm1& form, const Titles& titles) {
    return HandleEventsUntil([&] { return ListedTitles(form) == titles; });
  }

  StoryFolder folder;
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen{32, 1024, 768};
};

TEST_F(MainWindowWatch, StoryCopiedInIsListedAndTheChoiceKept) {
  auto form = Create();
  ChooseTitle(*form, 1);
  ASSERT_EQ(story.StoryFile, folder.PathOf("c/c.KRN"));
  story.PageNumber = 2;  // where the viewer was left

  folder.WriteStory("b.KRN", Story("Beta", "b", "2"));
  ASSERT_TRUE(Lists(*form, {"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(form->ComboBox1->currentText(), "Gamma");
  EXPECT_EQ(story.StoryFile, folder.PathOf("c/c.KRN"));
  EXPECT_EQ(story.PageNumber, 2);  // the same story: not loaded again

  // A folder that came with its story is watched from then on.
  folder.WriteStory("nouveau/d.KRN", Story("Delta", "d", "4"));
  ASSERT_TRUE(Lists(*form, {"Alpha", "Beta", "Gamma", "Delta"}));
  folder.WriteStory("nouveau/e.KRN", Story("Epsilon", "e", "5"));
  ASSERT_TRUE(Lists(*form, {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}));
  EXPECT_EQ(form->ComboBox1->currentText(), "Gamma");
}

TEST_F(MainWindowWatch, RemovedStoryLeavesTheList) {
  auto form = Create();
  ChooseTitle(*form, 1);
  folder.Remove("a.KRN");
  ASSERT_TRUE(Lists(*form, {"Gamma"}));
  EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(story.StoryFile, folder.PathOf("c/c.KRN"));
}

// The chosen story removed: the first title is chosen and loaded, as at start-up.
TEST_F(MainWindowWatch, RemovedChosenStoryGivesWayToTheFirst) {
  auto form = Create();
  ChooseTitle(*form, 1);
  folder.Remove("c/c.KRN");
  ASSERT_TRUE(Lists(*form, {"Alpha"}));
  EXPECT_EQ(form->ComboBox1->currentText(), "Alpha");
  EXPECT_EQ(story.StoryFile, folder.PathOf("a.KRN"));
  EXPECT_EQ(form->Memo1->toPlainText(), "a\n");
}

// A later file that now carries the chosen title is the one the walk selects: it is loaded.
TEST_F(MainWindowWatch, ChosenTitleTakenByALaterFileLoadsIt) {
  auto form = Create();
  folder.WriteStory("z/z.KRN", Story("Alpha", "z", "8"));
  ASSERT_TRUE(Lists(*form, {"Alpha", "Gamma", "Alpha"}));
  EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(story.StoryFile, folder.PathOf("z/z.KRN"));
  EXPECT_EQ(story.PageCount, 8);
}

// A story edited in place to carry the chosen title too: the later file is the one the walk
// selects, and the next choice of that title loads it.
TEST_F(MainWindowWatch, StoryRetitledInPlaceIsFollowed) {
  folder.WriteStory("d/z.KRN", Story("Zeta", "z", "6"));
  auto form = Create();
  folder.WriteStory("d/z.KRN", Story("Gamma", "z", "6"));
  ASSERT_TRUE(Lists(*form, {"Alpha", "Gamma", "Gamma"}));
  ChooseTitle(*form, 1);
  EXPECT_EQ(story.StoryFile, folder.PathOf("d/z.KRN"));
  EXPECT_EQ(form->Memo1->toPlainText(), "z\n");
}

// A story written into a folder after the refresh has listed it, before the folder is watched,
// is listed all the same. The folder is a root that did not exist at start-up: nothing watched
// sees it come, only the refresh asked for below meets it.
TEST_F(MainWindowWatch, StoryWrittenBetweenTheListingAndTheWatchIsListed) {
  const std::string later = folder.Path() + "arrivee/";
  TForm1Services services = RecordingServices(log, folder.Path());
  services.storyRoots = [later](const std::string&) { return std::vector<std::string>{later}; };
  TForm1 form(story, screen, services);
  ASSERT_EQ(ListedTitles(form), Titles{});
  folder.WriteStory("arrivee/m.KRN", Story("Mu", "m", "1"));
  // The pass handles pending messages before it reads m.KRN, once its folder is listed.
  QTimer::singleShot(0, [&] { folder.WriteStory("arrivee/l.KRN", Story("Lambda", "l", "1")); });
  form.RefreshCatalogue();
  ASSERT_EQ(ListedTitles(form), Titles{"Mu"});
  EXPECT_TRUE(Lists(form, {"Lambda", "Mu"}));
}

// Nothing changes while the viewer is shown; the list follows once it has closed.
TEST_F(MainWindowWatch, WaitsWhileTheViewerIsShown) {
  auto form = Create();
  QDialog viewer;
  form->SetViewer(&viewer);
  bool sawUnchanged = false;
  QTimer::singleShot(0, &viewer, [&] {
    folder.WriteStory("b.KRN", Story("Beta", "b", "2"));
    HandleEventsFor(1000);  // the watcher has spoken by then, and its settling time is over
    form->RefreshCatalogue();
    sawUnchanged = ListedTitles(*form) == Titles{"Alpha", "Gamma"};
    viewer.accept();
  });
  form->BitBtn1Click();
  EXPECT_TRUE(sawUnchanged);
  EXPECT_TRUE(Lists(*form, {"Alpha", "Beta", "Gamma"}));
}

// Where the folders cannot be watched (a network share), they are looked at again when the
// user comes back to the window, and only then.
TEST_F(MainWindowWatch, UnwatchableFoldersAreLookedAtWhenTheWindowIsActivated) {
  auto form = Create(/*remote=*/true);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  folder.WriteStory("b.KRN", Story("Beta", "b", "2"));
  HandleEventsFor(1000);
  EXPECT_EQ(ListedTitles(*form), (Titles{"Alpha", "Gamma"}));

  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_TRUE(Lists(*form, {"Alpha", "Beta", "Gamma"}));
}

}  // namespace
