// SPDX-License-Identifier: GPL-3.0-or-later
// The story folders' watcher: what it reports, and where it gives up watching.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/FolderWatcher.h"
#include "tests/support/TempDir.h"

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
  watcher.Watch({dir.Path(), dir.Path() + "sous/"}, FolderWatcher::ListingStart());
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

// Changes not handled yet when the folders are watched anew are still reported, whether their
// folder stays watched or not.
struct Rewatch {
  const char* name;
  bool keepsTheFolder;
};
void PrintTo(const Rewatch& r, std::ostream* os) {
  *os << r.name;
}

class PendingChanges : public testing::TestWithParam<Rewatch> {};

TEST_P(PendingChanges, OutliveWatchingAnew) {
  TempDir dir;
  const std::string a = dir.Folder("a"), b = dir.Folder("b");
  FolderWatcher watcher(100, Never);
  watcher.Watch({a, b}, FolderWatcher::ListingStart());
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  dir.Write("a/x.KRN", "[TITLE]\r\nX\r\n");  // no event handled since
  if (GetParam().keepsTheFolder)
    watcher.Watch({a, b}, FolderWatcher::ListingStart());
  else
    watcher.Watch({b}, FolderWatcher::ListingStart());
  EXPECT_TRUE(Reported(spy));
}

INSTANTIATE_TEST_SUITE_P(Watch, PendingChanges,
                         testing::Values(Rewatch{"SameFolders", true},
                                         Rewatch{"FolderNoLongerWatched", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The change time of the entry at `path`, as the watcher compares it.
FolderWatcher::Moment ChangeTime(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return {status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

// Waits until a change made now is stamped after `moment`.
void WaitForTheClockToPass(const FolderWatcher::Moment& moment) {
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (FolderWatcher::Moment{now.tv_sec, now.tv_nsec} > moment) return;
    QThread::msleep(1);
  }
}

// A folder watched for the first time after it was listed: what changed in it between its
// listing and its watch is reported, since nothing else would report it.
class ChangesBeforeTheWatch : public testing::TestWithParam<Action> {};

TEST_P(ChangesBeforeTheWatch, AreReported) {
  TempDir dir;
  const std::string folder = dir.Folder("dossier");
  dir.Write("dossier/a.KRN", "[TITLE]\r\nUn\r\n");
  dir.Folder("dossier/sous");
  // The listing began just after the folder was made: what was made before, it saw.
  FolderWatcher::Moment listed = std::max(ChangeTime(folder), ChangeTime(folder + "a.KRN"));
  ++listed.nanoseconds;
  WaitForTheClockToPass(listed);
  GetParam().make(dir);
  FolderWatcher watcher(100, Never);
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  watcher.Watch({dir.Path() + "autre/", folder}, listed);
  EXPECT_TRUE(Reported(spy));
}

INSTANTIATE_TEST_SUITE_P(
    Watch, ChangesBeforeTheWatch,
    testing::Values(
        Action{"StoryAdded",
               [](const TempDir& d) { d.Write("dossier/b.KRN", "[TITLE]\r\nDeux\r\n"); }},
        Action{"StoryRewritten",
               [](const TempDir& d) { d.Write("dossier/a.KRN", "[TITLE]\r\nAutre\r\n"); }},
        Action{"StoryRemoved",
               [](const TempDir& d) { std::filesystem::remove(d.Path() + "dossier/a.KRN"); }},
        Action{"StoryMadeUnreadable",
               [](const TempDir& d) { chmod((d.Path() + "dossier/a.KRN").c_str(), 0); }},
        Action{"StoryAddedInSubFolder",
               [](const TempDir& d) { d.Write("dossier/sous/b.KRN", "[TITLE]\r\nDeux\r\n"); }},
        Action{"FolderAdded", [](const TempDir& d) { d.Folder("dossier/nouveau"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that has not changed since its listing is no change: the list is not built again
// after every watch.
TEST(FolderWatcher, FolderUnchangedSinceItsListingIsNoChange) {
  TempDir dir;
  const std::string folder = dir.Folder("dossier");
  dir.Write("dossier/a.KRN", "[TITLE]\r\nUn\r\n");
  FolderWatcher::Moment listed = std::max(ChangeTime(folder), ChangeTime(folder + "a.KRN"));
  ++listed.nanoseconds;
  FolderWatcher watcher(100, Never);
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  watcher.Watch({folder}, listed);
  EXPECT_EQ(watcher.WatchCount(), 1u);
  HandleEventsFor(300);
  EXPECT_TRUE(spy.isEmpty());
}

// Reading the story files, as the catalogue does, is no change.
TEST(FolderWatcher, ReadingIsNoChange) {
  TempDir dir;
  dir.Write("a.KRN", "[TITLE]\r\nUn\r\n");
  FolderWatcher watcher(100, Never);
  watcher.Watch({dir.Path()}, FolderWatcher::ListingStart());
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
  bounded.Watch(folders, FolderWatcher::ListingStart());
  enough.Watch(folders, FolderWatcher::ListingStart());
  EXPECT_EQ(bounded.WatchCount(), 0u);
  EXPECT_FALSE(bounded.SeesEverything());
  EXPECT_EQ(enough.WatchCount(), 5u);
  EXPECT_TRUE(enough.SeesEverything());
  // Watching fewer folders later takes the watcher back to seeing everything.
  bounded.Watch({folders[0]}, FolderWatcher::ListingStart());
  EXPECT_EQ(bounded.WatchCount(), 1u);
  EXPECT_TRUE(bounded.SeesEverything());
}

// A library of 10,000 folders takes none of the user's watches with the system's bound. (One
// folder named over and over stands for them: the watcher counts every watch it asks for.)
TEST(FolderWatcher, TenThousandFoldersTakeNoWatch) {
  TempDir dir;
  const std::vector<std::string> folders(10000, dir.Path());
  FolderWatcher watcher;
  watcher.Watch(folders, FolderWatcher::ListingStart());
  EXPECT_EQ(watcher.WatchCount(), 0u);
  EXPECT_FALSE(watcher.SeesEverything());
  watcher.Watch({dir.Path()}, FolderWatcher::ListingStart());
  EXPECT_EQ(watcher.WatchCount(), 1u);
}

// A folder on a network file system is not watched (changes made elsewhere would not be
// reported), nor one that cannot be watched; the others still are.
TEST(FolderWatcher, RemoteOrMissingFoldersAreLeftToLookingAgain) {
  TempDir dir;
  const std::string local = dir.Folder("local"), share = dir.Folder("partage");
  FolderWatcher watcher(100, [&](const std::string& folder) { return folder == share; });
  watcher.Watch({local, share}, FolderWatcher::ListingStart());
  EXPECT_EQ(watcher.WatchCount(), 1u);
  EXPECT_FALSE(watcher.SeesEverything());
  watcher.Watch({local, dir.Path() + "absent/"}, FolderWatcher::ListingStart());
  EXPECT_EQ(watcher.WatchCount(), 1u);
  EXPECT_FALSE(watcher.SeesEverything());
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  dir.Write("local/a.KRN", "x");
  EXPECT_TRUE(Reported(spy));
}

// A folder awaited below a home folder that holds none of the folders on its way: the home
// folder is watched for the first of them.
class AwaitedFolder : public testing::Test {
 protected:
  TempDir home;
  std::string awaited = home.Path() + "Documents/Histoires Korinda/";
  FolderWatcher::Awaited Awaiting() const { return {{awaited}, home.Path()}; }
};

struct Coming {
  const char* name;
  std::function<void(const TempDir& home)> before;  // made before the watch
  std::function<void(const TempDir& home)> make;    // made while watched
};
void PrintTo(const Coming& c, std::ostream* os) {
  *os << c.name;
}

class AwaitedFolderComing : public AwaitedFolder, public testing::WithParamInterface<Coming> {};

// Each step on the way to the folder is reported, from whatever folder of the way is there.
TEST_P(AwaitedFolderComing, IsReported) {
  if (GetParam().before) GetParam().before(home);
  FolderWatcher watcher(100, Never);
  watcher.Watch({}, FolderWatcher::ListingStart(), Awaiting());
  ASSERT_TRUE(watcher.SeesEverything());
  ASSERT_EQ(watcher.WatchCount(), 1u);
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  GetParam().make(home);
  EXPECT_TRUE(Reported(spy));
}

void MakeDocuments(const TempDir& home) {
  home.Folder("Documents");
}

INSTANTIATE_TEST_SUITE_P(
    Watch, AwaitedFolderComing,
    testing::Values(Coming{"WholeWayMade", nullptr,
                           [](const TempDir& h) { h.Folder("Documents/Histoires Korinda"); }},
                    Coming{"FirstStepMade", nullptr, MakeDocuments},
                    Coming{"FirstStepRenamedIn", nullptr,
                           [](const TempDir& h) {
                             h.Folder(".cache/Documents");
                             std::filesystem::rename(h.Path() + ".cache/Documents",
                                                     h.Path() + "Documents");
                           }},
                    Coming{"LastStepMade", MakeDocuments,
                           [](const TempDir& h) { h.Folder("Documents/Histoires Korinda"); }},
                    Coming{"LastStepRenamedIn", MakeDocuments,
                           [](const TempDir& h) {
                             h.Folder("Documents/.nouveau");
                             std::filesystem::rename(h.Path() + "Documents/.nouveau",
                                                     h.Path() + "Documents/Histoires Korinda");
                           }},
                    // The folder on the way goes: the way must be watched from higher up.
                    Coming{
                        "StepOnTheWayRemoved", MakeDocuments,
                        [](const TempDir& h) { std::filesystem::remove(h.Path() + "Documents"); }},
                    Coming{"StepOnTheWayRenamed", MakeDocuments,
                           [](const TempDir& h) {
                             std::filesystem::rename(h.Path() + "Documents", h.Path() + "Anciens");
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

class AwaitedFolderNoise : public AwaitedFolder, public testing::WithParamInterface<Action> {};

// What else happens in a folder on the way is nobody's business: the home folder is written
// to all the time, and the list is not built again for it.
TEST_P(AwaitedFolderNoise, IsNoChange) {
  home.Write(".bash_history", "ls\n");
  home.Folder("Images");
  home.Folder("Documents");
  FolderWatcher watcher(100, Never);
  watcher.Watch({}, FolderWatcher::ListingStart(),
                {{awaited, home.Path() + "autre/"}, home.Path()});
  ASSERT_EQ(watcher.WatchCount(), 2u);  // Documents for the first, the home folder for the other
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  GetParam().make(home);
  HandleEventsFor(300);
  EXPECT_TRUE(spy.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Watch, AwaitedFolderNoise,
    testing::Values(
        Action{"FileWritten", [](const TempDir& d) { d.Write(".bash_history", "ls\ncd\n"); }},
        Action{"FileAdded", [](const TempDir& d) { d.Write("Documents/lettre.txt", "x"); }},
        Action{"OtherFolderMade", [](const TempDir& d) { d.Folder("Musique"); }},
        Action{"OtherFolderRemoved",
               [](const TempDir& d) { std::filesystem::remove(d.Path() + "Images"); }},
        Action{"OtherFolderMadeBesideTheWay",
               [](const TempDir& d) { d.Folder("Documents/Notes"); }},
        Action{"FolderMadeBelowAnotherStep", [](const TempDir& d) { d.Folder("Images/autre"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An awaited folder that is there is watched as a folder given; made after its listing, it is
// reported at once.
TEST_F(AwaitedFolder, ThereAlreadyIsWatchedWhole) {
  const FolderWatcher::Moment listed = FolderWatcher::ListingStart();
  home.Folder("Documents/Histoires Korinda");
  FolderWatcher watcher(100, Never);
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  watcher.Watch({}, listed, Awaiting());
  EXPECT_EQ(watcher.WatchCount(), 1u);
  EXPECT_TRUE(watcher.SeesEverything());
  EXPECT_TRUE(Reported(spy));
  spy.clear();
  home.Write("Documents/Histoires Korinda/x.zip", "PK");
  EXPECT_TRUE(Reported(spy));
}

// The way is watched only up to the home folder: an awaited folder outside it, or without a
// home folder, is not watched, and the user of the folders looks again itself.
TEST_F(AwaitedFolder, OutsideTheHomeFolderIsNotWatched) {
  const std::string outside = home.Folder("ailleurs");
  FolderWatcher watcher(100, Never);
  watcher.Watch({}, FolderWatcher::ListingStart(), {{awaited}, outside});
  EXPECT_EQ(watcher.WatchCount(), 0u);
  EXPECT_FALSE(watcher.SeesEverything());
  watcher.Watch({}, FolderWatcher::ListingStart(), {{awaited}, ""});
  EXPECT_EQ(watcher.WatchCount(), 0u);
  EXPECT_FALSE(watcher.SeesEverything());
  // The home folder itself gone: nothing on the way is left to watch.
  const std::string gone = home.Path() + "parti/";
  watcher.Watch({}, FolderWatcher::ListingStart(), {{gone + "Documents/"}, gone});
  EXPECT_EQ(watcher.WatchCount(), 0u);
  EXPECT_FALSE(watcher.SeesEverything());
}

// The watches on the way count against the bound like the others.
TEST_F(AwaitedFolder, WatchesOnTheWayCountAgainstTheBound) {
  const std::string a = home.Folder("a"), b = home.Folder("b");
  FolderWatcher bounded(2, Never), enough(3, Never);
  bounded.Watch({a, b}, FolderWatcher::ListingStart(), Awaiting());
  enough.Watch({a, b}, FolderWatcher::ListingStart(), Awaiting());
  EXPECT_EQ(bounded.WatchCount(), 0u);
  EXPECT_FALSE(bounded.SeesEverything());
  EXPECT_EQ(enough.WatchCount(), 3u);
  EXPECT_TRUE(enough.SeesEverything());
}

// Once the folder has come and is watched whole, what happens on its former way is no change
// any more.
TEST_F(AwaitedFolder, WayGivenUpOnceTheFolderIsThere) {
  FolderWatcher watcher(100, Never);
  watcher.Watch({}, FolderWatcher::ListingStart(), Awaiting());
  QSignalSpy spy(&watcher, &FolderWatcher::Changed);
  home.Folder("Documents/Histoires Korinda");
  ASSERT_TRUE(Reported(spy));
  watcher.Watch({}, FolderWatcher::ListingStart(), Awaiting());
  spy.clear();
  HandleEventsFor(100);
  spy.clear();
  home.Write("notes.txt", "x");
  home.Folder("Documents/Autre");
  HandleEventsFor(300);
  EXPECT_TRUE(spy.isEmpty());
  EXPECT_EQ(watcher.WatchCount(), 1u);
}

TEST(FolderWatcher, LocalTemporaryFolderIsNotRemote) {
  TempDir dir;
  EXPECT_FALSE(OnNetworkFileSystem(dir.Path()));
}

}  // namespace
