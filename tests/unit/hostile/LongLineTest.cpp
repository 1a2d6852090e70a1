// SPDX-License-Identifier: GPL-3.0-or-later
// Lines may be of any length, but a line that a reader does not keep is never stored: a
// story file of a gigabyte without a single line end is scanned in a few megabytes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <string>

#include "story/StoryReaders.h"
#include "tests/unit/hostile/HostileTree.h"

namespace {

constexpr long long kGigabyte = 1LL << 30;
constexpr long kAllowedKiB = 8 * 1024;

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct NullSink : StorySummarySink {
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string&) override {}
};

// A reader run over the file: true when it found what the text after the long line holds.
struct Scan {
  const char* name;
  std::function<bool(const std::string&)> run;
  friend void PrintTo(const Scan& s, std::ostream* os) { *os << s.name; }
};

// After the gigabyte of NUL bytes (one line, stored sparse) comes an ordinary story end.
const std::string kTail =
    "\r\n[TITLE]\r\nfin\r\n[PAGECOUNT]\r\n7\r\n[ITEM_1]\r\np.bmp\r\np.wav\r\n0\r\na\r\nb\r\nc\r\n";

const Scan kScans[] = {
    {"ReadStoryTitles",
     [](const std::string& p) {
       std::string titles;
       ReadStoryTitles(p, [&](const std::string& t) { titles += t + ";"; });
       return titles == "fin;";
     }},
    {"ReadLastStoryTitle", [](const std::string& p) { return ReadLastStoryTitle(p) == "fin"; }},
    {"LoadStorySummary",
     [](const std::string& p) {
       NullSink sink;
       CurrentStory story;
       LoadStorySummary(p, sink, story);
       return story.PageCount == 7 && story.PageNumber == 1;
     }},
    {"ReadPageRecord",
     [](const std::string& p) {
       CurrentStory story;
       story.StoryFile = p;
       ReadPageRecord(1, story);
       return story.PictureFile == "p.bmp" && story.Line3Text == "c";
     }},
};

class GigabyteLine : public testing::TestWithParam<Scan> {};

// Measured in a child of its own, so that nothing else this program did counts. The exit
// status carries the growth of the peak memory in MiB (120 and more: 120), or 255 when the text
// after the long line was not found.
TEST_P(GigabyteLine, IsScannedInAFewMegabytes) {
  HostileTree tree;
  const std::string path = tree.Sparse("huge.KRN", "", kGigabyte);
  {
    // The tail is written after the hole, at the end of the gigabyte.
    FILE* file = fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    fseek(file, 0, SEEK_END);
    fwrite(kTail.data(), 1, kTail.size(), file);
    fclose(file);
  }
  const int status = RunInChild(
      [&] {
        const long before = PeakKiB();
        if (!GetParam().run(path)) return 255;
        return static_cast<int>(std::min<long>((PeakKiB() - before) / 1024, 120));
      },
      300);
  ASSERT_NE(status, 255) << "the text after the long line was not read";
  ASSERT_GE(status, 0) << "the scan did not end";
  ASSERT_LT(status, 128) << "the scan crashed";
  EXPECT_LE(status, kAllowedKiB / 1024) << "peak memory grew by " << status << " MiB";
}

INSTANTIATE_TEST_SUITE_P(Readers, GigabyteLine, testing::ValuesIn(kScans),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
