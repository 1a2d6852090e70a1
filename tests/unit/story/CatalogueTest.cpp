// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/FilePaths.h"
#include "story/Catalogue.h"
#include "tests/support/TempDir.h"
#include "tests/unit/story/FakeHost.h"

namespace {

class Catalogue : public testing::Test {
 protected:
  TempDir dir;
  FakeHost host;
  CurrentStory story;
  std::string root() const { return dir.Path(); }
};

TEST_F(Catalogue, NoStoryFilesLeavesEverythingEmpty) {
  dir.Write("readme.txt", "[TITLE]\r\nPas une histoire\r\n");
  CollectTitles(host, root(), "*.KRN");
  SelectStory(host, story, root(), "*.KRN");
  EXPECT_TRUE(host.titles.empty());
  EXPECT_EQ(host.messageRounds, 0);
  EXPECT_EQ(story.StoryFile, "");
  EXPECT_EQ(story.PageCount, 0);
}

TEST_F(Catalogue, TitlesListedInSearchOrderWithDuplicatesAndEmptyOnes) {
  dir.Write("a.KRN", Story({"Un", "Deux"}, "a"));
  dir.Write("b.krn", Story({"Un"}, "b"));
  dir.Write("c.KRN", Story({}, "c"));
  dir.Write("sub/d.KRN", Story({""}, "d"));
  CollectTitles(host, root(), "*.KRN");
  EXPECT_EQ(host.titles, (Lines{"Un", "Deux", "Un", ""}));
  EXPECT_EQ(host.messageRounds, 4);
}

// Every title equal to the current one is loaded in turn; the last in search order wins.
TEST_F(Catalogue, LastMatchInSearchOrderIsSelected) {
  dir.Write("a.KRN", Story({"Un", "Deux"}, "a", "[PAGECOUNT]\r\n4\r\n"));
  dir.Write("b.KRN", Story({"Un"}, "b"));
  dir.Write("sub/c.KRN", Story({"Trois"}, "c"));
  struct Case {
    std::string title, file, description;
  };
  for (const Case& c :
       {Case{"Un", "b.KRN", "b"}, Case{"Deux", "a.KRN", "a"}, Case{"Trois", "sub/c.KRN", "c"}}) {
    host.current = c.title;
    SelectStory(host, story, root(), "*.KRN");
    EXPECT_EQ(story.StoryFile, root() + c.file) << c.title;
    EXPECT_EQ(story.StoryFolder, story.StoryFile.substr(0, story.StoryFile.rfind('/') + 1));
    EXPECT_EQ(host.description, (Lines{c.description, ""}));
  }
  EXPECT_EQ(story.PageCount, 4);  // kept from "Deux": the later stories have no count
}

TEST_F(Catalogue, FilesWithoutTitleAllMatchTheEmptyCurrentTitle) {
  dir.Write("a.KRN", Story({}, "a", "[PAGECOUNT]\r\n3\r\n"));
  dir.Write("b.KRN", Story({}, "b"));
  CollectTitles(host, root(), "*.KRN");
  ASSERT_TRUE(host.titles.empty());
  Lines loaded;
  host.onMessages = [&] { loaded.push_back(host.description.empty() ? "" : host.description[0]); };
  story.PageNumber = 9;
  SelectStory(host, story, root(), "*.KRN");
  EXPECT_EQ(loaded, (Lines{"", "a"}));  // a.KRN was loaded before b.KRN was looked at
  EXPECT_EQ(story.StoryFile, root() + "b.KRN");
  EXPECT_EQ(host.description, (Lines{"b", ""}));
  EXPECT_EQ(story.PageCount, 3);
  EXPECT_EQ(story.PageNumber, 1);
}

// An empty picture value names the story folder, which is no picture: the pass stops, and
// the story selected before stays selected while the page count already read stays too.
TEST_F(Catalogue, FailedSummaryKeepsPreviousStory) {
  dir.Write("cover.bmp", "BM");
  dir.Write("a.KRN", Story({"Un"}, "a", "[PICTURE]\r\ncover.bmp\r\n"));
  dir.Write("b.KRN", Story({"Un"}, "b", "[PAGECOUNT]\r\n8\r\n[PICTURE]\r\n\r\n"));
  dir.Write("c.KRN", Story({"Un"}, "c"));
  host.current = "Un";
  SelectStory(host, story, root(), "*.KRN");
  EXPECT_EQ(story.StoryFile, root() + "a.KRN");
  EXPECT_EQ(host.cover, root() + "cover.bmp");
  EXPECT_EQ(host.description, (Lines{"b", ""}));
  EXPECT_EQ(story.PageCount, 8);
  EXPECT_EQ(host.messageRounds, 2);  // c.KRN never looked at
}

// A story folder made on Windows and copied to Linux: names of story files and folders in
// UTF-8 or in Windows-1252 bytes, and a cover named in Windows-1252 whose file is named in
// UTF-8 (decomposed, as a Mac writes it). The cover is found, so the pass goes on past it.
TEST_F(Catalogue, StoryFilesAndCoversNamedWithAccents) {
  dir.Write("ch\xEAne.KRN", Story({"Ch\xEAne"}, "c"));  // not valid UTF-8
  dir.Write(
      "\xC3\xA9t\xC3\xA9/For\xC3\xAAt.KRN",
      Story({"For\xEAt"}, "f", "[PICTURE]\r\nCouverture \xC9T\xC9.bmp\r\n[PAGECOUNT]\r\n5\r\n"));
  dir.Write("\xC3\xA9t\xC3\xA9/couverture e\xCC\x81te\xCC\x81.bmp", "BM");
  dir.Write("\xC3\xA9t\xC3\xA9/z.KRN", Story({"For\xEAt"}, "z"));
  CollectTitles(host, root(), "*.KRN");
  EXPECT_EQ(host.titles, (Lines{"Ch\xEAne", "For\xEAt", "For\xEAt"}));
  host.current = "For\xEAt";
  SelectStory(host, story, root(), "*.KRN");
  EXPECT_EQ(host.cover, root() + "\xC3\xA9t\xC3\xA9/Couverture \xC9T\xC9.bmp");
  EXPECT_EQ(story.PageCount, 5);
  EXPECT_EQ(story.StoryFile, root() + "\xC3\xA9t\xC3\xA9/z.KRN");  // the last match, after it
}

// A story file that cannot be read stops both passes there.
TEST_F(Catalogue, UnreadableFileBeforeTheMatchStopsThePass) {
  dir.Write("a.KRN", Story({"Un"}, "a"));
  ASSERT_EQ(mkfifo((root() + "b.KRN").c_str(), 0600), 0);
  dir.Write("c.KRN", Story({"Deux"}, "c"));
  CollectTitles(host, root(), "*.KRN");
  EXPECT_EQ(host.titles, (Lines{"Un"}));
  host.current = "Deux";
  SelectStory(host, story, root(), "*.KRN");
  EXPECT_EQ(story.StoryFile, "");
  EXPECT_TRUE(host.description.empty());
}

// A title change handled in the middle of a pass runs a whole pass of its own; the outer
// pass then compares its remaining files with the new title.
TEST_F(Catalogue, NestedSelectionFromPendingMessages) {
  dir.Write("a.KRN", Story({"A"}, "a"));
  dir.Write("b.KRN", Story({"B"}, "b"));
  dir.Write("c.KRN", Story({"A"}, "c"));
  dir.Write("d.KRN", Story({"B"}, "d"));
  Lines loads;
  struct LogHost : FakeHost {
    Lines* loads;
    void ClearDescription() override {
      loads->push_back("load");
      FakeHost::ClearDescription();
    }
    void AppendDescriptionLine(const std::string& line) override {
      if (!line.empty()) loads->back() = line;
      FakeHost::AppendDescriptionLine(line);
    }
  } logHost;
  logHost.loads = &loads;
  logHost.current = "A";
  bool changed = false;
  logHost.onMessages = [&] {
    if (changed || logHost.messageRounds != 2) return;
    changed = true;
    logHost.current = "B";
    SelectStory(logHost, story, root(), "*.KRN");
  };
  SelectStory(logHost, story, root(), "*.KRN");
  EXPECT_EQ(loads, (Lines{"a", "b", "d", "b", "d"}));
  EXPECT_EQ(story.StoryFile, root() + "d.KRN");
}

// The program folder, the user's story folder and a named folder are searched as one
// search, in that order.
class CatalogueRoots : public Catalogue {
 protected:
  std::string program = dir.Folder("programme");
  std::string user = dir.Folder("Documents/Histoires Korinda");
  std::string named = dir.Folder("classe");
  std::vector<std::string> roots() const { return {program, user, named}; }
};

TEST_F(CatalogueRoots, TitlesOfEachRootFollowThoseOfTheRootsBefore) {
  dir.Write("programme/stories/a.KRN", Story({"Programme"}, "a"));
  dir.Write("programme/z.KRN", Story({"Programme Z"}, "z"));
  dir.Write("Documents/Histoires Korinda/chat/a.KRN", Story({"Chat"}, "u"));
  dir.Write("classe/b.KRN", Story({"Classe"}, "c"));
  CollectTitles(host, roots(), "*.KRN");
  EXPECT_EQ(host.titles, (Lines{"Programme Z", "Programme", "Chat", "Classe"}));
}

// The last file in search order wins: the user's copy over the program's, a named folder's
// over the user's.
TEST_F(CatalogueRoots, SameTitleInALaterRootWins) {
  dir.Write("programme/stories/a.KRN", Story({"Un"}, "programme"));
  dir.Write("Documents/Histoires Korinda/a.KRN", Story({"Un"}, "utilisateur"));
  dir.Write("Documents/Histoires Korinda/b.KRN", Story({"Deux"}, "utilisateur b"));
  dir.Write("classe/c.KRN", Story({"Deux"}, "classe"));
  struct Case {
    std::vector<std::string> roots;
    std::string title, file, description;
  };
  for (const Case& c : {Case{{program, user}, "Un", user + "a.KRN", "utilisateur"},
                        Case{{program, user}, "Deux", user + "b.KRN", "utilisateur b"},
                        Case{roots(), "Deux", named + "c.KRN", "classe"},
                        Case{{user, program}, "Un", program + "stories/a.KRN", "programme"}}) {
    host.current = c.title;
    SelectStory(host, story, c.roots, "*.KRN");
    EXPECT_EQ(story.StoryFile, c.file) << c.title;
    EXPECT_EQ(story.StoryFolder, c.file.substr(0, c.file.rfind('/') + 1));
    EXPECT_EQ(host.description, (Lines{c.description, ""}));
  }
}

// A root that is not there gives nothing and the search goes on with the next one; nothing
// is created on the way.
TEST_F(CatalogueRoots, MissingRootIsPassedOverAndNotCreated) {
  const std::string missing = root() + "absent/";
  dir.Write("programme/a.KRN", Story({"Un"}, "a"));
  dir.Write("classe/b.KRN", Story({"Un"}, "b"));
  CollectTitles(host, {program, missing, named}, "*.KRN");
  EXPECT_EQ(host.titles, (Lines{"Un", "Un"}));
  host.current = "Un";
  SelectStory(host, story, {program, missing, named}, "*.KRN");
  EXPECT_EQ(story.StoryFile, named + "b.KRN");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Roots that hold one another (the documents folder named in KORINDA_HISTOIRES after the user's
// story folder inside it, a named folder inside the program's): a folder searched from an
// earlier root is not searched again from a later one, so each story is listed once, where
// the search first met it.
TEST_F(CatalogueRoots, NestedRootsListEachStoryOnceWhereFirstMet) {
  const std::string documents = dir.Folder("Documents");
  dir.Write("programme/a.KRN", Story({"Programme"}, "a"));
  dir.Write("programme/classe/b.KRN", Story({"Classe"}, "b"));
  dir.Write("Documents/Histoires Korinda/chat/c.KRN", Story({"Chat"}, "c"));
  dir.Write("Documents/lettres/d.KRN", Story({"Lettres"}, "d"));
  const std::string inProgram = program + "classe/";
  struct Case {
    std::vector<std::string> roots;
    Lines titles;
  };
  for (const Case& c :
       {Case{{program, user, documents}, {"Programme", "Classe", "Chat", "Lettres"}},
        Case{{program, documents, user}, {"Programme", "Classe", "Chat", "Lettres"}},
        Case{{program, inProgram}, {"Programme", "Classe"}},
        Case{{inProgram, program}, {"Classe", "Programme"}}}) {
    host.titles.clear();
    CollectTitles(host, c.roots, "*.KRN");
    EXPECT_EQ(host.titles, c.titles) << c.roots.back();
  }
  // The second pass meets each file once too: the copy of the user's story met first is the
  // only one, so choosing it loads it once.
  host.current = "Chat";
  host.messageRounds = 0;
  SelectStory(host, story, {program, user, documents}, "*.KRN");
  EXPECT_EQ(story.StoryFile, user + "chat/c.KRN");
  EXPECT_EQ(host.messageRounds, 4);
}

// An error stops the whole search: the roots after the one it happened in are not searched.
TEST_F(CatalogueRoots, UnreadableFileStopsTheLaterRootsToo) {
  dir.Write("programme/a.KRN", Story({"Un"}, "a"));
  ASSERT_EQ(mkfifo((user + "b.KRN").c_str(), 0600), 0);
  dir.Write("classe/c.KRN", Story({"Un"}, "c"));
  CollectTitles(host, roots(), "*.KRN");
  EXPECT_EQ(host.titles, (Lines{"Un"}));
  host.current = "Un";
  host.messageRounds = 0;
  SelectStory(host, story, roots(), "*.KRN");
  EXPECT_EQ(story.StoryFile, program + "a.KRN");
  EXPECT_EQ(host.messageRounds, 2);  // a.KRN, then b.KRN; c.KRN never looked at
}

}  // namespace
