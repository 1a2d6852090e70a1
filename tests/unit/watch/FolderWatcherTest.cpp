// SPDX-License-Identifier: GPL-3.0-or-later
// The story folders' watcher: what it reports, and where it gives up watching.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/FolderWatcher.h"
#include "tests/unit/files/TempDir.h"

namespace {

// Handles events until the watcher has spoken, for at most 10 s (a bound, not a timing).
bool Reported(QSignalSpy& spy) {
  return !spy.isEmpty() || spy.wait(10000);
}

// Handles events for a while, to see that nothing comes.
void HandleEventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool Never(const std::string&) {
  return false;
}

struct Action {
  const char* name;
  std::function<void(const TempDir&)> make;
};
void PrintTo(const Action& a, std::ostream* os) {
  *os << a.name;
}

class FolderChanges : public testing::TestWithParam<Action> {};

// Each change, made in the root or in a sub-folder, is reported.
TEST_P(FolderChanges, AreReported) {
  TempDir dir;
  dir.Write("a.KRN", "[TITLE]\r\nUn\r\n");
  dir.Write("sous/b.KRN", "[TITLE]\r\nDeux\r\n");
  FolderWatcher watcher(100, Never);
  watcher.Watch({dir.Path(), dir.Path() + "sous/"});
  ASSERT_TRUE(watcher.SeesEverything());
  ASSERT_EQ(watcher.WatchCount(), 2u);
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  GetParam().make(dir);
  EXPECT_TRUE(Reported(spy));
}

INSTANTIATE_TEST_SUITE_P(
    Watch, FolderChanges,
    testing::Values(
        Action{"FileAdded", [](const TempDir& d) { d.Write("c.KRN", "[TITLE]\r\nTrois\r\n"); }},
        Action{"FileAddedInSubFolder",
               [](const TempDir& d) { d.Write("sous/c.KRN", "[TITLE]\r\nTrois\r\n"); }},
        Action{"FileRemoved",
               [](const TempDir& d) { std::filesystem::remove(d.Path() + "sous/b.KRN"); }},
        Action{"FileRewritten", [](const TempDir& d) { d.Write("a.KRN", "[TITLE]\r\nAutre\r\n"); }},
        Action{"FileRenamed",
               [](const TempDir& d) {
                 std::filesystem::rename(d.Path() + "a.KRN", d.Path() + "sous/a.KRN");
               }},
        Action{"FileMadeUnreadable",
               [](const TempDir& d) { chmod((d.Path() + "a.KRN").c_str(), 0); }},
        Action{"FolderAdded", [](const TempDir& d) { d.Folder("nouveau"); }},
        Action{"SubFolderRemoved",
               [](const TempDir& d) { std::filesystem::remove_all(d.Path() + "sous"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading the story files, as the catalogue does, is no change.
TEST(FolderWatcher, ReadingIsNoChange) {
  TempDir dir;
  dir.Write("a.KRN", "[TITLE]\r\nUn\r\n");
  FolderWatcher watcher(100, Never);
  watcher.Watch({dir.Path()});
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  for (int i = 0; i < 3; ++i) {
    std::ifstream file(dir.Path() + "a.KRN", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
  }
  HandleEventsFor(300);
  EXPECT_TRUE(spy.isEmpty());
}

// More folders than the bound: none is watched, so no watch of the user's allowance is taken,
// and the user of the folders is told to look again itself.
TEST(FolderWatcher, MoreFoldersThanTheBoundAreNotWatched) {
  TempDir dir;
  std::vector<std::string> folders;
  for (int i = 0; i < 5; ++i) folders.push_back(dir.Folder("d" + std::to_string(i)));
  FolderWatcher bounded(4, Never), enough(5, Never);
  bounded.Watch(folders);
  enough.Watch(folders);
  EXPECT_EQ(bounded.WatchCount(), 0u);
  EXPECT_FALSE(bounded.SeesEverything());
  EXPECT_EQ(enough.WatchCount(), 5u);
  EXPECT_TRUE(enough.SeesEverything());
  // Watching fewer folders later takes the watcher back to seeing everything.
  bounded.Watch({folders[0]});
  EXPECT_EQ(bounded.WatchCount(), 1u);
  EXPECT_TRUE(bounded.SeesEverything());
}

// A library of 10,000 folders takes none of the user's watches with the system's bound. (One
// folder named over and over stands for them: the watcher counts every watch it asks for.)
TEST(FolderWatcher, TenThousandFoldersTakeNoWatch) {
  TempDir dir;
  const std::vector<std::string> folders(10000, dir.Path());
  FolderWatcher watcher;
  watcher.Watch(folders);
  EXPECT_EQ(watcher.WatchCount(), 0u);
  EXPECT_FALSE(watcher.SeesEverything());
  watcher.Watch({dir.Path()});
  EXPECT_EQ(watcher.WatchCount(), 1u);
}

// A folder on a network file system is not watched (changes made elsewhere would not be
// reported), nor one that cannot be watched; the others still are.
TEST(FolderWatcher, RemoteOrMissingFoldersAreLeftToLookingAgain) {
  TempDir dir;
  const std::string local = dir.Folder("local"), share = dir.Folder("partage");
  FolderWatcher watcher(100, [&](const std::string& folder) { return folder == share; });
  watcher.Watch({local, share});
  EXPECT_EQ(watcher.WatchCount(), 1u);
  EXPECT_FALSE(watcher.SeesEverything());
  watcher.Watch({local, dir.Path() + "absent/"});
  EXPECT_EQ(watcher.WatchCount(), 1u);
  EXPECT_FALSE(watcher.SeesEverything());
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  dir.Write("local/a.KRN", "x");
  EXPECT_TRUE(Reported(spy));
}

TEST(FolderWatcher, LocalTemporaryFolderIsNotRemote) {
  TempDir dir;
  EXPECT_FALSE(OnNetworkFileSystem(dir.Path()));
}

}  // namespace
