// SPDX-License-Identifier: GPL-3.0-or-later
// A title change with what the first pass learned: only the files of that title are read, and
// whenever what was learned no longer holds, the result is the walk's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "story/Catalogue.h"
#include "story/StoryIndex.h"
#include "tests/support/TempDir.h"
#include "tests/unit/story/FakeHost.h"

namespace {

const std::string kMask = "*.KRN";

// What a selection leaves behind, to compare the learned path with the walk.
struct Outcome {
  std::string file, folder, cover;
  int32_t pageCount, pageNumber;
  Lines description;
  bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{" << o.file << ", pages " << o.pageCount << "/" << o.pageNumber << ", "
      << (o.description.empty() ? "" : o.description[0]) << "}";
}

class LearnedSelection : public testing::Test {
 protected:
  void SetUp() override {
    dir.Write("a.KRN", Story({"Un"}, "a", "[PAGECOUNT]\r\n3\r\n"));
    dir.Write("b/b.KRN", Story({"Deux"}, "b", "[PAGECOUNT]\r\n5\r\n"));
    dir.Write("c/c.KRN", Story({"Trois"}, "c", "[PAGECOUNT]\r\n7\r\n"));
    dir.Write("d/d.KRN", Story({"Quatre"}, "d"));
    dir.Write("e/e.KRN", Story({"Cinq"}, "e"));
  }
  std::vector<std::string> roots() const { return {dir.Path()}; }
  Outcome Select(FakeHost& h, CurrentStory& s, const std::string& title,
                 const StoryIndex* learned) {
    h.current = title;
    if (learned)
      SelectStory(h, s, roots(), kMask, *learned);
    else
      SelectStory(h, s, roots(), kMask);
    return {s.StoryFile, s.StoryFolder, h.cover, s.PageCount, s.PageNumber, h.description};
  }

  TempDir dir;
  FakeHost host;
  CurrentStory story;
  StoryIndex learned;
};

TEST_F(LearnedSelection, FirstPassLearnsEveryFileWithItsLastTitle) {
  dir.Write("b/z.KRN", Story({"Autre", "Deux"}, "z"));
  CollectTitles(host, roots(), kMask, learned);
  EXPECT_EQ(host.titles, (Lines{"Un", "Deux", "Autre", "Deux", "Trois", "Quatre", "Cinq"}));
  ASSERT_TRUE(learned.Known());
  EXPECT_EQ(learned.Size(), 6u);
  EXPECT_EQ(learned.SelectedFor("Deux"), dir.Path() + "b/z.KRN");  // the last one wins
  EXPECT_EQ(learned.SelectedFor("Autre"), "");                     // not a file's last title
  EXPECT_EQ(learned.Folders(), (Lines{dir.Path(), dir.Path() + "b/", dir.Path() + "c/",
                                      dir.Path() + "d/", dir.Path() + "e/"}));
}

// A title change reads the file of that title alone: one round of messages, one file, where
// the walk handles messages before each of the five.
TEST_F(LearnedSelection, TitleChangeReadsOnlyTheRememberedFile) {
  CollectTitles(host, roots(), kMask, learned);
  host.messageRounds = 0;
  const Outcome outcome = Select(host, story, "Trois", &learned);
  EXPECT_EQ(outcome.file, dir.Path() + "c/c.KRN");
  EXPECT_EQ(outcome.folder, dir.Path() + "c/");
  EXPECT_EQ(outcome.pageCount, 7);
  EXPECT_EQ(outcome.description, (Lines{"c", ""}));
  EXPECT_EQ(host.messageRounds, 1);
}

// Several files of one title are all loaded, in search order, as the walk loads them: sections
// that the later one lacks keep the earlier one's values.
TEST_F(LearnedSelection, EveryFileOfTheTitleIsLoadedInSearchOrder) {
  dir.Write("b/z.KRN", "[TITLE]\r\nDeux\r\n[COMMENT]\r\nz\r\n\r\n");
  CollectTitles(host, roots(), kMask, learned);
  FakeHost walkHost;
  CurrentStory walkStory;
  const Outcome walked = Select(walkHost, walkStory, "Deux", nullptr);
  host.messageRounds = 0;
  EXPECT_EQ(Select(host, story, "Deux", &learned), walked);
  EXPECT_EQ(story.StoryFile, dir.Path() + "b/z.KRN");
  EXPECT_EQ(story.PageCount, 5);  // from b.KRN
  EXPECT_EQ(host.messageRounds, 2);
}

// What the folders hold changed after the first pass, without anyone saying so (or with the
// index told to forget): the selection is the one the walk makes of the folders as they stand.
struct Change {
  const char* name;
  std::function<void(const TempDir&, StoryIndex&)> make;
  const char* selected;  // relative to the root; empty: the earlier selection stays
};
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class LearnedFallback : public LearnedSelection, public testing::WithParamInterface<Change> {};

TEST_P(LearnedFallback, GivesTheWalksResult) {
  CollectTitles(host, roots(), kMask, learned);
  FakeHost walkHost;
  CurrentStory walkStory;
  // The same story selected on both sides first, so that what stays is alike.
  ASSERT_EQ(Select(host, story, "Un", &learned), Select(walkHost, walkStory, "Un", nullptr));
  GetParam().make(dir, learned);

  const Outcome walked = Select(walkHost, walkStory, "Deux", nullptr);
  const Outcome outcome = Select(host, story, "Deux", &learned);
  EXPECT_EQ(outcome, walked);
  EXPECT_EQ(outcome.file, dir.Path() + GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Story, LearnedFallback,
    testing::Values(Change{"RememberedFileRemoved",
                           [](const TempDir& d, StoryIndex&) {
                             std::filesystem::remove(d.Path() + "b/b.KRN");
                             d.Write("e/deux.KRN",
                                     Story({"Deux"}, "nouveau", "[PAGECOUNT]\r\n9\r\n"));
                           },
                           "e/deux.KRN"},
                    Change{"RememberedFileMoved",
                           [](const TempDir& d, StoryIndex&) {
                             std::filesystem::create_directories(d.Path() + "d/sous");
                             std::filesystem::rename(d.Path() + "b/b.KRN",
                                                     d.Path() + "d/sous/b.KRN");
                           },
                           "d/sous/b.KRN"},
                    Change{"RememberedFileRetitled",
                           [](const TempDir& d, StoryIndex&) {
                             d.Write("b/b.KRN", Story({"Autre"}, "b"));
                             d.Write("c/c.KRN", Story({"Deux"}, "c", "[PAGECOUNT]\r\n7\r\n"));
                           },
                           "c/c.KRN"},
                    Change{"RememberedFileUnreadable",
                           [](const TempDir& d, StoryIndex&) {
                             std::filesystem::remove(d.Path() + "b/b.KRN");
                             ASSERT_EQ(mkfifo((d.Path() + "b/b.KRN").c_str(), 0600), 0);
                           },
                           "a.KRN"},  // the walk stops at it: the earlier selection stays
                    Change{"FoldersChangedAndForgotten",
                           [](const TempDir& d, StoryIndex& index) {
                             d.Write("e/f/deux.KRN",
                                     Story({"Deux"}, "plus tard", "[PAGECOUNT]\r\n2\r\n"));
                             index.Forget();
                           },
                           "e/f/deux.KRN"}),
    [](const auto& info) { return std::string(info.param.name); });

// A title chosen while the selection handles messages has its own selection; the first one
// then goes on with the files after it that carry the new title, as the walk does.
TEST_F(LearnedSelection, TitleChosenDuringTheSelectionIsFollowed) {
  dir.Write("f/f.KRN", Story({"Deux"}, "f"));
  dir.Write("g/g.KRN", Story({"Trois"}, "g"));
  CollectTitles(host, roots(), kMask, learned);
  Lines loads;
  bool changed = false;
  host.onMessages = [&] {
    loads.push_back(host.description.empty() ? "" : host.description[0]);
    if (changed) return;
    changed = true;
    host.current = "Trois";
    SelectStory(host, story, roots(), kMask, learned);
  };
  host.current = "Deux";
  SelectStory(host, story, roots(), kMask, learned);
  // The inner selection loads c then g; the outer one, at b's place when the title changed,
  // goes on with c and g.
  EXPECT_EQ(story.StoryFile, dir.Path() + "g/g.KRN");
  EXPECT_EQ(host.description, (Lines{"g", ""}));
  EXPECT_EQ(loads, (Lines{"", "", "c", "g", "c"}));
}

// The first pass stopped at a file it could not read: the titles it listed before are still
// selected from what it learned, as the walk would (it stops after them).
TEST_F(LearnedSelection, FirstPassStoppedEarlyStillServesTheTitlesItListed) {
  std::filesystem::remove(dir.Path() + "c/c.KRN");
  ASSERT_EQ(mkfifo((dir.Path() + "c/c.KRN").c_str(), 0600), 0);
  CollectTitles(host, roots(), kMask, learned);
  EXPECT_EQ(host.titles, (Lines{"Un", "Deux"}));
  host.messageRounds = 0;
  EXPECT_EQ(Select(host, story, "Deux", &learned).file, dir.Path() + "b/b.KRN");
  EXPECT_EQ(host.messageRounds, 1);
}

}  // namespace
