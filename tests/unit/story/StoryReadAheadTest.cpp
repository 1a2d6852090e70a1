// SPDX-License-Identifier: GPL-3.0-or-later
// The story files of a search read ahead on worker threads: the same files in the same order
// as the search, the bytes of each small file whole, and nothing else read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "story/Dirscan.h"
#include "story/LineReader.h"
#include "story/StoryReadAhead.h"
#include "story/StoryReaders.h"
#include "tests/support/TempDir.h"

namespace {

struct Met {
  std::string path;
  bool whole;
  std::string bytes;
  bool operator==(const Met&) const = default;
};
void PrintTo(const Met& m, std::ostream* os) {
  *os << m.path << (m.whole ? " (whole)" : " (not read)");
}

std::vector<Met> ReadAhead(const std::vector<std::string>& roots, size_t readers, size_t window) {
  SearchedFolders searched;
  StoryReadAhead ahead(roots, "*.KRN", searched, readers, window);
  std::vector<Met> met;
  StoryReadAhead::StoryFile file;
  while (ahead.Next(file))
    met.push_back({file.folder + file.name, file.whole,
                   file.whole ? std::string(file.bytes.get(), file.size) : std::string()});
  return met;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a search of the same roots meets, with each file's bytes.
std::vector<Met> Searched(const std::vector<std::string>& roots) {
  SearchedFolders searched;
  std::vector<Met> met;
  for (const std::string& root : roots)
    FindFiles(
        root, "*.KRN",
        [&met](const std::string& folder, const TSearchRec& rec) {
          met.push_back({folder + rec.Name, true, ""});
          return true;
        },
        EntryDetail::Kind, searched);
  return met;
}

TEST(StoryReadAhead, MeetsTheFilesOfTheSearchInItsOrderWithTheirBytes) {
  TempDir dir;
  for (int folder = 0; folder < 12; ++folder)
    for (int file = 0; file < 9; ++file)
      dir.Write("f" + std::to_string(folder) + "/s" + std::to_string(folder % 3) + "/h" +
                    std::to_string(file) + ".KRN",
                "[TITLE]\r\nHistoire " + std::to_string(folder * 10 + file) + "\r\n");
  dir.Write("racine.krn", "[TITLE]\r\nRacine\r\n");
  dir.Write("f3/notes.txt", "pas une histoire");
  std::vector<Met> expected = Searched({dir.Path()});
  ASSERT_EQ(expected.size(), 109u);
  for (Met& m : expected) m.bytes = Contents(m.path);
  // A window smaller than the readers, one reader, many readers: always the search's order.
  for (const auto& [readers, window] : {std::pair<size_t, size_t>{4, 2}, {1, 1}, {8, 32}})
    EXPECT_EQ(ReadAhead({dir.Path()}, readers, window), expected) << readers << " " << window;
}

// A file larger than one chunk of the line reader, a pipe (which must not be waited on) and a
// file that cannot be opened are met in their place, unread: the pass reads them itself.
TEST(StoryReadAhead, LeavesLargeAndUnreadableFilesToThePass) {
  TempDir dir;
  dir.Write("a.KRN", "[TITLE]\r\nA\r\n");
  dir.Write("b.KRN", std::string(LineReader::kChunk + 10, 'x'));
  ASSERT_EQ(mkfifo((dir.Path() + "c.KRN").c_str(), 0600), 0);
  dir.Write("d.KRN", "[TITLE]\r\nD\r\n");
  chmod((dir.Path() + "d.KRN").c_str(), 0);
  const bool rootReadsAnyway = access((dir.Path() + "d.KRN").c_str(), R_OK) == 0;
  const std::vector<Met> met = ReadAhead({dir.Path()}, 2, 4);
  ASSERT_EQ(met.size(), 4u);
  EXPECT_EQ(met[0], (Met{dir.Path() + "a.KRN", true, "[TITLE]\r\nA\r\n"}));
  EXPECT_EQ(met[1], (Met{dir.Path() + "b.KRN", false, ""}));
  EXPECT_EQ(met[2], (Met{dir.Path() + "c.KRN", false, ""}));
  if (!rootReadsAnyway) {
    EXPECT_EQ(met[3], (Met{dir.Path() + "d.KRN", false, ""}));
  }
}

// Roots that hold one another: each folder once, where first met.
TEST(StoryReadAhead, NestedRootsMeetEachFileOnce) {
  TempDir dir;
  dir.Write("a/x.KRN", "x");
  dir.Write("a/b/y.KRN", "y");
  const std::vector<std::string> roots{dir.Path() + "a/b/", dir.Path() + "a/"};
  const std::vector<Met> met = ReadAhead(roots, 2, 4);
  ASSERT_EQ(met.size(), 2u);
  EXPECT_EQ(met[0].path, dir.Path() + "a/b/y.KRN");
  EXPECT_EQ(met[1].path, dir.Path() + "a/x.KRN");
}

// A pass that stops at its first file (an unreadable one) ends the workers without waiting for
// the rest of the search.
TEST(StoryReadAhead, StoppingEarlyEndsTheWorkers) {
  TempDir dir;
  for (int i = 0; i < 300; ++i) dir.Write("d" + std::to_string(i) + "/h.KRN", "[TITLE]\r\nH\r\n");
  SearchedFolders searched;
  {
    StoryReadAhead ahead({dir.Path()}, "*.KRN", searched, 4, 8);
    StoryReadAhead::StoryFile file;
    ASSERT_TRUE(ahead.Next(file));
  }
  EXPECT_GE(searched.paths.size(), 1u);
}

// A stop asked while the walk is under way, over a share of many folders without a story file:
// no folder is listed after it but the one being listed then (the walk and the one reader each
// finish what they are doing).
TEST(StoryReadAhead, AStopListsAtMostOneMoreFolder) {
  TempDir dir;
  for (int i = 0; i < 500; ++i) dir.Folder("d" + std::to_string(i / 50) + "/e" + std::to_string(i));
  std::mutex mutex;
  std::condition_variable made;
  int listings = 0, atStop = -1;
  std::optional<StoryReadAhead> ahead;
  bool aheadMade = false;
  StoryReadAhead::Means means;
  means.list = [&](const std::string& folder, const std::string& mask, EntryDetail detail) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      // The pass stops as it would at an unreadable story file, early in the walk.
      if (++listings == 3) {
        made.wait(lock, [&] { return aheadMade; });
        // Other listings may have been made while the object was being made.
        ahead->Stop();
        atStop = listings;
      }
    }
    return ListFolder(folder, mask, detail);
  };
  SearchedFolders searched;
  ahead.emplace(std::vector<std::string>{dir.Path()}, "*.KRN", searched, 1, 8, means);
  {
    std::lock_guard<std::mutex> lock(mutex);
    aheadMade = true;
  }
  made.notify_all();
  StoryReadAhead::StoryFile file;
  EXPECT_FALSE(ahead->Next(file));
  ahead.reset();
  ASSERT_GE(atStop, 3) << "no stop was asked";
  EXPECT_LE(listings, atStop + 1) << "of 511 folders";
}

// The titles of the story files met, read from the bytes read ahead or from the file.
std::vector<std::string> TitlesMet(StoryReadAhead& ahead) {
  std::vector<std::string> titles;
  const auto add = [&titles](const std::string& title) { titles.push_back(title); };
  StoryReadAhead::StoryFile file;
  while (ahead.Next(file)) {
    if (file.whole) {
      LineReader reader(file.folder + file.name, std::move(file.bytes), file.size);
      ReadStoryTitles(reader, add);
    } else {
      ReadStoryTitles(file.folder + file.name, add);
    }
  }
  return titles;
}

// When the system refuses a thread (its limit reached), the pass goes on with the workers it
// has, or on its own when it has none: the same titles in the same order, nothing ends the
// program.
struct Refusals {
  const char* name;
  int allowedFirst;  // threads started before the system refuses
  int refused;       // threads refused then, before it allows them again
};
void PrintTo(const Refusals& r, std::ostream* os) {
  *os << r.name;
}

class RefusedThreads : public testing::TestWithParam<Refusals> {};

TEST_P(RefusedThreads, GiveTheTitlesOfTheSearch) {
  TempDir dir;
  for (int i = 0; i < 40; ++i)
    dir.Write("f" + std::to_string(i % 7) + "/h" + std::to_string(i) + ".KRN",
              "[TITLE]\r\nHistoire " + std::to_string(i) + "\r\n");
  dir.Write("racine.KRN", "[TITLE]\r\nRacine\r\n[TITLE]\r\nRacine bis\r\n");
  std::vector<std::string> expected;
  for (const Met& met : Searched({dir.Path()}))
    ReadStoryTitles(met.path, [&expected](const std::string& title) { expected.push_back(title); });
  ASSERT_EQ(expected.size(), 42u);

  const Refusals refusals = GetParam();
  std::atomic<int> asked{0};
  StoryReadAhead::Means means;
  means.startThread = [&](std::function<void()> work) {
    const int n = asked++;
    if (n >= refusals.allowedFirst && n - refusals.allowedFirst < refusals.refused)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(work));
  };
  SearchedFolders searched;
  StoryReadAhead ahead({dir.Path()}, "*.KRN", searched, 4, 8, means);
  EXPECT_EQ(TitlesMet(ahead), expected);
}

constexpr int kEvery = 1000;

INSTANTIATE_TEST_SUITE_P(StoryReadAhead, RefusedThreads,
                         testing::Values(Refusals{"NoThreadAtAll", 0, kEvery},
                                         Refusals{"OneThread", 1, kEvery},
                                         Refusals{"SomeThreads", 3, kEvery},
                                         Refusals{"FirstThreadRefused", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
