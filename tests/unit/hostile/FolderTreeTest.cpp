// SPDX-License-Identifier: GPL-3.0-or-later
// Story folders come from anywhere: the search must end, without a crash, on trees of any
// width and depth, with names of any bytes and length, and with links that lead back up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "story/Dirscan.h"
#include "story/StoryReaders.h"
#include "tests/unit/hostile/HostileTree.h"

namespace {

const std::string kStory = "[TITLE]\r\nt\r\n";

// The story files FindFiles reports below `root`, each as its folder and name.
std::vector<std::string> Found(const std::string& root) {
  std::vector<std::string> found;
  FindFiles(root, "*.KRN", [&](const std::string& folder, const TSearchRec& rec) {
    found.push_back(folder + rec.Name);
    return true;
  });
  return found;
}

// Runs the search in a child with a bounded wait; the child answers 0 when `check` holds.
void ExpectSearchEnds(const std::function<bool()>& check) {
  const int status = RunInChild([&] { return check() ? 0 : 1; }, 120);
  EXPECT_NE(status, -1) << "the search did not end";
  EXPECT_EQ(status, 0);
}

TEST(HostileFolderTree, ThousandsOfFolders) {
  HostileTree tree;
  for (int i = 0; i < 3000; ++i) {
    tree.Folder("f" + std::to_string(i));
    if (i % 3 == 0) tree.Write("f" + std::to_string(i) + "/s.KRN", kStory);
  }
  ExpectSearchEnds([&] { return Found(tree.Path()).size() == 1000; });
}

TEST(HostileFolderTree, TwoHundredLevelsDeep) {
  HostileTree tree;
  std::string relative;
  for (int level = 0; level < 200; ++level) {
    relative += "d/";
    tree.Folder(relative.substr(0, relative.size() - 1));
    tree.Write(relative + "s.KRN", kStory);
  }
  ExpectSearchEnds([&] {
    const std::vector<std::string> found = Found(tree.Path());
    // Depth first: each level's file before the deeper ones.
    return found.size() == 200 && found.back() == tree.Path() + relative + "s.KRN";
  });
}

// Folders whose names have the greatest length, nested until their path is longer than the
// system lets one name: those folders cannot be listed and yield nothing.
TEST(HostileFolderTree, LongestNamesBeyondTheLongestPath) {
  HostileTree tree;
  const std::string name(255, 'n');
  int fd = open(tree.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string path = tree.Path();
  size_t listable = 0;
  for (int level = 0; level < 24; ++level) {
    ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
    const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = child;
    ASSERT_GE(fd, 0);
    const int file = openat(fd, (name.substr(0, 200) + ".KRN").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    close(file);
    path += name + "/";
    if (path.size() < PATH_MAX) ++listable;
  }
  close(fd);
  ASSERT_LT(listable, 24u);
  ExpectSearchEnds([&] { return Found(tree.Path()).size() == listable; });
}

std::string Hex(int byte) {
  static const char digits[] = "0123456789abcdef";
  return {digits[byte >> 4], digits[byte & 15]};
}

// Every byte but '/' and NUL, in folder names and in story file names; each file's title
// (the byte in hexadecimal) is read through the path the search gave.
TEST(HostileFolderTree, NamesOfAnyBytes) {
  HostileTree tree;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == '/') continue;
    const std::string b(1, char(byte));
    tree.Folder("d" + b);
    tree.Write("d" + b + "/" + b + Hex(byte) + b + ".KRN", "[TITLE]\r\n" + Hex(byte) + "\r\n");
  }
  ExpectSearchEnds([&] {
    const std::vector<std::string> found = Found(tree.Path());
    if (found.size() != 254) return false;
    for (const std::string& path : found) {
      const std::string name = path.substr(path.rfind('/') + 1);
      if (ReadLastStoryTitle(path) != name.substr(1, 2)) return false;
    }
    return true;
  });
}

// Links to the folder itself, to its parent, to the root by absolute path and between two
// sibling folders: each folder is searched once, where the search first meets it, and the
// search ends.
TEST(HostileFolderTree, LinkLoopsEnd) {
  HostileTree tree;
  tree.Folder("a");
  tree.Folder("b");
  tree.Write("a/a.KRN", kStory);
  tree.Write("b/b.KRN", kStory);
  tree.Link("a/self", ".");
  tree.Link("a/up", "..");
  tree.Link("a/to-b", "../b");
  tree.Link("b/to-a", "../a");
  tree.Link("root", tree.Path());
  tree.Link("b/root", tree.Path());
  ExpectSearchEnds([&] {
    const std::vector<std::string> found = Found(tree.Path());
    const std::vector<std::string> expected = {tree.Path() + "a/a.KRN",
                                               tree.Path() + "a/to-b/b.KRN"};
    return found == expected;
  });
}

}  // namespace
