// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "atelier/PackSave.h"
#include "tests/unit/atelier/AtelierFixture.h"

namespace {

using atelier::FileCalls;
using atelier::SaveOptions;
using atelier::SaveResult;
using atelier::SaveStatus;
using atelier::StoryDraft;
using atelier_test::FileBytes;
using atelier_test::Folder;

// Makes a second save fail and checks that the first is still there byte for byte, with nothing
// left beside it. Each test saves once with the system's own calls and keeps the bytes, then saves
// again with a write or fsync that fails, or under a lowered file size limit. The first save has
// to succeed, because its size decides where the second one breaks. Noise pictures keep the files
// large, and another seed makes the new content differ from the old.
StoryDraft Story(const std::string& title, const QImage& picture) {
  StoryDraft draft;
  draft.title = title;
  draft.description = {"Une page."};
  draft.pages.push_back(atelier_test::Page(picture, "Il \xE9tait une fois"));
  return draft;
}

// The system's calls, but writes fail with a full disk once `budget` bytes have gone.
FileCalls DiskFullAfter(size_t budget) {
  FileCalls calls = FileCalls::System();
  // Shared, so that copies of the calls draw on one budget; a count held by value would start
  // afresh in each copy.
  auto left = std::make_shared<size_t>(budget);
  calls.write = [left](int fd, const void* bytes, size_t size) -> ssize_t {
    if (*left == 0) {
      errno = ENOSPC;
      return -1;
    }
    // The last write before the disk is full is a short one, as the system's may be. With 100
    // bytes left, two writes of 60 give 60 and then 40, and the third fails with ENOSPC.
    const size_t now = std::min(size, *left);
    *left -= now;
    return ::write(fd, bytes, now);
  };
  return calls;
}

// The system's calls, but flushing to the disk fails as on a pulled USB stick.
FileCalls StickPulled() {
  FileCalls calls = FileCalls::System();
  // The writes themselves succeed, so a save that ignored the result of fsync would wrongly report
  // success.
  calls.fsync = [](int) {
    errno = EIO;
    return -1;
  };
  return calls;
}

struct FailureCase {
  const char* name;
  // Receives the size in bytes of a file from the first save, from which a case works out its
  // budget.
  std::function<FileCalls(size_t packSize)> calls;
  bool retitled;  // the failing save is under a new title
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class PackFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(PackFailureTest, AFailedSaveLeavesThePreviousPackWholeAndNothingElse) {
  const FailureCase& c = GetParam();
  Folder folder;
  SaveOptions options;
  options.folder = folder.Path();
  const SaveResult first =
      atelier::SaveAsPack(Story("La lune", atelier_test::Noise(400, 300)), options);
  // Without a first pack there would be nothing to protect, so the test stops here.
  ASSERT_EQ(first.status, SaveStatus::Saved) << first.error;
  const QByteArray before = FileBytes(first.path);

  // The new save is of the same size or more: a failure half-way is half of it.
  options.previous = first.path;
  // Set only now, so the first save ran with the calls SaveOptions has by default.
  options.calls = c.calls(static_cast<size_t>(before.size()));
  const SaveResult second = atelier::SaveAsPack(
      Story(c.retitled ? "Le soleil" : "La lune", atelier_test::Noise(400, 300, 2)), options);
  EXPECT_EQ(second.status, SaveStatus::Failed);
  EXPECT_FALSE(second.error.empty());
  // Names lists hidden files too, so this also rules out a leftover temporary and, in the retitled
  // cases, a pack under the new title.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"la-lune.zip"});
  EXPECT_EQ(FileBytes(first.path), before);
}

// Half the old size runs out in the middle of the new pack, while a budget of 0 fails at the first
// write. The retitled cases matter because the new pack would then have another name than the one
// it replaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, PackFailureTest,
    testing::Values(FailureCase{"DiskFullHalfWay",
                                [](size_t size) { return DiskFullAfter(size / 2); }, false},
                    FailureCase{"DiskFullAtOnce", [](size_t) { return DiskFullAfter(0); }, false},
                    FailureCase{"FlushFails", [](size_t) { return StickPulled(); }, false},
                    FailureCase{"DiskFullHalfWayRetitled",
                                [](size_t size) { return DiskFullAfter(size / 2); }, true},
                    FailureCase{"FlushFailsRetitled", [](size_t) { return StickPulled(); }, true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The same with the system's own limit on file sizes: the process's writes really stop
// half-way, with EFBIG once SIGXFSZ is ignored. The limit is lowered for this save only.
TEST(PackFailureTest, AFileSizeLimitStopsTheSaveWithoutHarm) {
  Folder folder;
  SaveOptions options;
  options.folder = folder.Path();
  const SaveResult first =
      atelier::SaveAsPack(Story("La lune", atelier_test::Noise(400, 300)), options);
  ASSERT_EQ(first.status, SaveStatus::Saved) << first.error;
  const QByteArray before = FileBytes(first.path);
  // Shows that even the smaller picture makes a pack more than twice the limit of 100000 set
  // below, so the bigger one is sure to run into it.
  ASSERT_GT(before.size(), 200000);
  options.previous = first.path;
  const StoryDraft bigger = Story("La lune", atelier_test::Noise(800, 600, 3));

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process; once it is ignored, the write fails with EFBIG and the
  // save can report it.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit goes down. The hard one stays, so the process may raise the limit again
  // afterwards.
  small.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const SaveResult second = atelier::SaveAsPack(bigger, options);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and handler are put back before any check, so that a failing one cannot leave them
  // changed for the tests that follow.
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(second.status, SaveStatus::Failed);
  // The system's own text must reach the user's message, which shows that the save failed for this
  // reason and no other.
  EXPECT_NE(second.error.find(std::strerror(EFBIG)), std::string::npos) << second.error;
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"la-lune.zip"});
  EXPECT_EQ(FileBytes(first.path), before);
}

// Every file of a saved folder, by name.
std::map<std::string, QByteArray> FolderFiles(const Folder& folder, const std::string& sub) {
  // Keyed by name, so that comparing two maps finds missing and added files as well as changed
  // ones.
  std::map<std::string, QByteArray> files;
  for (const std::string& name : folder.Names(sub))
    files[name] = FileBytes(folder.Path() + "/" + sub + "/" + name);
  return files;
}

class FolderFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FolderFailureTest, AFailedSaveLeavesEveryFileOfThePreviousOneWhole) {
  Folder folder;
  SaveOptions options;
  options.folder = folder.Path();
  const SaveResult first =
      atelier::SaveAsFolder(Story("La lune", atelier_test::Noise(400, 300)), options);
  ASSERT_EQ(first.status, SaveStatus::Saved) << first.error;
  const std::map<std::string, QByteArray> before = FolderFiles(folder, "la-lune");
  options.previous = first.path;
  // The budget is measured on the picture, and at() throws if the first save did not write a
  // page1.bmp.
  options.calls = GetParam().calls(static_cast<size_t>(before.at("page1.bmp").size()));
  StoryDraft changed = Story("La lune", atelier_test::Noise(400, 300, 2));
  // The text changes as well as the picture, so a save that replaced some files before failing
  // would show in either.
  changed.description = {"Autre chose."};
  const SaveResult second = atelier::SaveAsFolder(changed, options);
  EXPECT_EQ(second.status, SaveStatus::Failed);
  EXPECT_FALSE(second.error.empty());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"la-lune"});
  EXPECT_EQ(FolderFiles(folder, "la-lune"), before);
}

// The retitled field is not read by this test: both saves have the title "La lune" and so aim at
// the same folder.
INSTANTIATE_TEST_SUITE_P(
    Failures, FolderFailureTest,
    testing::Values(FailureCase{"DiskFullHalfWay",
                                [](size_t size) { return DiskFullAfter(size / 2); }, false},
                    FailureCase{"FlushFails", [](size_t) { return StickPulled(); }, false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
