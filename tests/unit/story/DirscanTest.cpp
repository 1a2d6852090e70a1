// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "story/Dirscan.h"
#include "tests/support/TempDir.h"

namespace {

using Paths = std::vector<std::string>;

// Every file reported, as its path below `root`, with the entries described as `detail` asks.
Paths FoundWith(const std::string& folder, const std::string& mask, const std::string& root,
                EntryDetail detail) {
  Paths found;
  FindFiles(
      folder, mask,
      [&](const std::string& path, const TSearchRec& rec) {
        EXPECT_EQ(path.compare(0, root.size(), root), 0) << path;
        EXPECT_EQ(path.back(), '/');
        found.push_back(path.substr(root.size()) + rec.Name);
        return true;
      },
      detail);
  return found;
}

// Every file reported, as its path below `root`; a search that asks for the names only
// (which looks at folders and links, not at plain files) reports the same files in the same
// order.
Paths Found(const std::string& folder, const std::string& mask, const std::string& root) {
  const Paths found = FoundWith(folder, mask, root, EntryDetail::Full);
  EXPECT_EQ(FoundWith(folder, mask, root, EntryDetail::Kind), found);
  return found;
}

TEST(FindFiles, FilesBeforeSubFoldersDepthFirstInCaseBlindOrder) {
  TempDir dir;
  for (const char* f : {"b.KRN", "A.krn", "_d.KRN", "c.KRN", "notes.txt", "B/x.KRN", "a/y.KRN",
                        "a/z/w.Krn", "a/v.KRN", "c/.hidden.KRN"})
    dir.Write(f, "");
  dir.Folder("a/x.KRN");  // a folder named like a story file
  dir.Write("a/x.KRN/inside.KRN", "");
  dir.Write(".secret/s.KRN", "");  // hidden folder: never entered
  EXPECT_EQ(Found(dir.Path(), "*.KRN", dir.Path()),
            (Paths{"A.krn", "b.KRN", "c.KRN", "_d.KRN", "a/v.KRN", "a/y.KRN", "a/x.KRN/inside.KRN",
                   "a/z/w.Krn", "B/x.KRN", "c/.hidden.KRN"}));
}

// The mask is ASCII: names in UTF-8 or in other bytes are found all the same, in byte order
// after ASCII, files before folders.
TEST(FindFiles, NamesInAnyEncodingAreFound) {
  TempDir dir;
  for (const char* f : {"For\xC3\xAAt.KRN", "ch\xEAne.KRN", "\xC3\xA9t\xC3\xA9/Lune.KRN",
                        "\xE9t\xE9/Soleil.KRN", "b.KRN"})
    dir.Write(f, "");
  EXPECT_EQ(Found(dir.Path(), "*.KRN", dir.Path()),
            (Paths{"b.KRN", "ch\xEAne.KRN", "For\xC3\xAAt.KRN", "\xC3\xA9t\xC3\xA9/Lune.KRN",
                   "\xE9t\xE9/Soleil.KRN"}));
}

TEST(FindFiles, RootGetsOneSeparatorAndEmptyArgumentsMeanCurrentFolderAndEveryFile) {
  TempDir dir;
  dir.Write("noext", "");
  dir.Write("s.KRN", "");
  dir.Write("sub/t.txt", "");
  const std::string root = dir.Path();
  const std::string bare = root.substr(0, root.size() - 1);
  EXPECT_EQ(Found(bare, "*.KRN", root), (Paths{"s.KRN"}));
  EXPECT_EQ(Found(root, "", root), (Paths{"noext", "s.KRN", "sub/t.txt"}));

  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(root);
  const std::string cwd = std::filesystem::current_path().string() + "/";
  const Paths fromCurrent = Found("", "*.KRN", cwd);
  std::filesystem::current_path(previous);
  EXPECT_EQ(fromCurrent, (Paths{"s.KRN"}));
}

TEST(FindFiles, MissingRootReportsNothing) {
  TempDir dir;
  EXPECT_TRUE(Found(dir.Path() + "absent", "*.*", dir.Path()).empty());
}

// The current folder deleted while the program runs: an empty root cannot be read, and the
// search must not fall back on the root of the file system. The callback stops at the first
// file, so a search that strays ends at once.
TEST(FindFiles, EmptyRootWhenTheCurrentFolderIsGoneFindsNothing) {
  const auto previous = std::filesystem::current_path();
  Paths found;
  {
    TempDir dir;
    const std::string gone = dir.Folder("gone");
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    FindFiles("", "*", [&](const std::string& path, const TSearchRec& rec) {
      found.push_back(path + rec.Name);
      return false;
    });
    std::filesystem::current_path(previous);
  }
  EXPECT_EQ(found, Paths{});
}

// Answering false stops the search at every level.
TEST(FindFiles, FalseStopsEverythingAtOnce) {
  TempDir dir;
  for (const char* f : {"a.KRN", "b.KRN", "sub/c.KRN", "sub/deep/d.KRN", "sub/e/f.KRN", "t/g.KRN"})
    dir.Write(f, "");
  for (const auto& [stopAt, expected] : std::vector<std::pair<std::string, Paths>>{
           {"a.KRN", {"a.KRN"}}, {"d.KRN", {"a.KRN", "b.KRN", "sub/c.KRN", "sub/deep/d.KRN"}}}) {
    Paths seen;
    FindFiles(dir.Path(), "*.KRN", [&](const std::string& path, const TSearchRec& rec) {
      seen.push_back(path.substr(dir.Path().size()) + rec.Name);
      return rec.Name != stopAt;
    });
    EXPECT_EQ(seen, expected) << stopAt;
  }
}

// After a sub-folder whose name has the greatest length allowed, the next sub-folder's
// path is formed from the parent's path again.
TEST(FindFiles, LongestFolderNameThenNextSibling) {
  TempDir dir;
  const std::string longName(255, 'L');
  dir.Write("a/" + longName + "/f.KRN", "");
  dir.Write("a/m/g.KRN", "");
  Paths folders;
  FindFiles(dir.Path(), "*.KRN", [&](const std::string& path, const TSearchRec&) {
    folders.push_back(path);
    return true;
  });
  EXPECT_EQ(folders, (Paths{dir.Path() + "a/" + longName + "/", dir.Path() + "a/m/"}));
}

// Links make the folders a graph: each folder is searched once, where the search first meets
// it, so loops end and a folder reached by two roads gives its stories once.
TEST(FindFiles, LinkLoopEndsAndEachFolderIsSearchedOnce) {
  TempDir dir;
  dir.Write("f.KRN", "");
  dir.Write("sub/g.KRN", "");
  dir.Write("other/h.KRN", "");
  std::filesystem::create_directory_symlink("..", dir.Path() + "sub/up");
  std::filesystem::create_directory_symlink(dir.Path(), dir.Path() + "sub/root");
  std::filesystem::create_directory_symlink(dir.Path() + "other", dir.Path() + "sub/side");
  EXPECT_EQ(Found(dir.Path(), "*.KRN", dir.Path()), (Paths{"f.KRN", "other/h.KRN", "sub/g.KRN"}));
}

TEST(FindFiles, LinkedFolderMetFirstThroughItsLinkIsSearchedThere) {
  TempDir dir;
  dir.Write("z/h.KRN", "");
  std::filesystem::create_directory_symlink(dir.Path() + "z", dir.Path() + "a");
  EXPECT_EQ(Found(dir.Path(), "*.KRN", dir.Path()), (Paths{"a/h.KRN"}));
}

// Two links from each folder to the next would double the visits at every level: 2^40 roads
// to the last story if folders reached again were searched again.
TEST(FindFiles, LinksThatFanOutDoNotMultiplyTheSearch) {
  TempDir dir;
  const int levels = 40;
  for (int i = 0; i < levels; ++i) dir.Folder("n" + std::to_string(i));
  dir.Write("n" + std::to_string(levels - 1) + "/end.KRN", "");
  for (int i = 0; i + 1 < levels; ++i)
    for (const char* link : {"/l1", "/l2"})
      std::filesystem::create_directory_symlink(dir.Path() + "n" + std::to_string(i + 1),
                                                dir.Path() + "n" + std::to_string(i) + link);
  EXPECT_EQ(Found(dir.Path(), "*.KRN", dir.Path()).size(), 1u);
}

TEST(FindFiles, DeepTreeIsWalkedWhole) {
  TempDir dir;
  std::string relative;
  for (int level = 0; level < 200; ++level) relative += "d/";
  dir.Write(relative + "deep.KRN", "");
  const Paths found = Found(dir.Path(), "*.KRN", dir.Path());
  EXPECT_EQ(found, (Paths{relative + "deep.KRN"}));
}

// A callback may start a search of its own; the outer one goes on where it was.
TEST(FindFiles, NestedSearchFromCallbackLeavesOuterSearchAlone) {
  TempDir outer, inner;
  for (const char* f : {"a.KRN", "s/b.KRN", "t/c.KRN"}) outer.Write(f, "");
  for (const char* f : {"x.KRN", "y/z.KRN"}) inner.Write(f, "");
  Paths seen;
  FindFiles(outer.Path(), "*.KRN", [&](const std::string& path, const TSearchRec& rec) {
    seen.push_back(path.substr(outer.Path().size()) + rec.Name);
    if (rec.Name == "b.KRN")
      for (const auto& p : Found(inner.Path(), "*.KRN", inner.Path())) seen.push_back("inner:" + p);
    return true;
  });
  EXPECT_EQ(seen, (Paths{"a.KRN", "s/b.KRN", "inner:x.KRN", "inner:y/z.KRN", "t/c.KRN"}));
}

TEST(FindFiles, FolderThatCannotBeListedIsPassedOver) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  TempDir dir;
  dir.Write("a/closed.KRN", "");
  dir.Write("b/open.KRN", "");
  ASSERT_EQ(chmod((dir.Path() + "a").c_str(), 0), 0);
  EXPECT_EQ(Found(dir.Path(), "*.KRN", dir.Path()), (Paths{"b/open.KRN"}));
}

}  // namespace
