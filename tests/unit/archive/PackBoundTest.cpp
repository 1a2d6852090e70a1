// SPDX-License-Identifier: GPL-3.0-or-later
// What one pack may cost a search: its story files together are bounded, not only each one,
// and an entry holding more than the archive declares is found out at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/archive/StoryPack.h"
#include "platform/files/PackedFiles.h"
#include "platform/files/ReadOnlyFile.h"
#include "story/Dirscan.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;

// `megabytes` of zeros, deflated to a few kilobytes.
ZipEntry Zeros(const std::string& name, uint64_t megabytes) {
  return {name, "", megabytes * kMiB, true};
}

struct BoundCase {
  const char* label;
  std::vector<ZipEntry> entries;
  std::vector<std::string> listed;
  std::string line;  // on standard error, after the pack's path; empty: none
};
void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << c.label;
}

class PackBound : public testing::TestWithParam<BoundCase> {};

TEST_P(PackBound, StoriesPastItAreLeftOut) {
  const BoundCase& c = GetParam();
  TempDir dir;
  dir.Write("p.zip", ZipArchive(c.entries));
  std::vector<std::string> listed;
  testing::internal::CaptureStderr();
  FindFiles(dir.Path(), "*.KRN", [&](const std::string& folder, const TSearchRec& rec) {
    listed.push_back(folder.substr(dir.Path().size()) + rec.Name);
    return true;
  });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(listed, c.listed);
  EXPECT_EQ(errors, c.line.empty() ? ""
                                   : "Archive d'histoires lue en partie : " + dir.Path() +
                                         "p.zip (" + c.line + ")\n");
}

std::vector<ZipEntry> Many(size_t count, uint64_t megabytes) {
  std::vector<ZipEntry> entries;
  for (size_t i = 0; i < count; ++i)
    entries.push_back(Zeros("s/" + std::to_string(i) + ".KRN", megabytes));
  return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackBound,
    testing::Values(
        BoundCase{"within",
                  {Zeros("a.KRN", 30), Zeros("b.KRN", 34), {"c.bmp", "x"}},
                  {"p.zip/a.KRN", "p.zip/b.KRN"},
                  ""},
        BoundCase{"past_it",
                  {Zeros("a.KRN", 30),
                   Zeros("b.KRN", 30),
                   {"img.bmp", "x"},
                   Zeros("c.KRN", 30),
                   {"d.KRN", "petit"}},
                  {"p.zip/a.KRN", "p.zip/b.KRN"},
                  "plus de 64 Mo d'histoires en tout : 2 histoires laissées de côté, à partir de "
                  "c.KRN"},
        // Pictures and sounds are not story files: they count for nothing here.
        BoundCase{"other_files_do_not_count",
                  {Zeros("images/a.bmp", 60), Zeros("a.KRN", 60), Zeros("sons/a.wav", 60)},
                  {"p.zip/a.KRN"},
                  ""},
        // Refused from its header, it is never unpacked: it costs nothing.
        BoundCase{"too_big_alone",
                  {Zeros("gros.KRN", 65), Zeros("a.KRN", 60)},
                  {"p.zip/gros.KRN", "p.zip/a.KRN"},
                  ""},
        BoundCase{"a_hundred",
                  Many(100, 60),
                  {"p.zip/s/0.KRN"},
                  "plus de 64 Mo d'histoires en tout : 99 histoires laissées de côté, à partir de "
                  "s/1.KRN"}),
    [](const auto& info) { return std::string(info.param.label); });

// An entry that declares a kilobyte and unpacks to megabytes gives its first bytes at most
// and then fails: what the archive declares bounds what reading it costs.
TEST(PackBound, EntryHoldingMoreThanDeclaredFailsAtOnce) {
  TempDir dir;
  std::string error;
  std::shared_ptr<StoryPack> pack = StoryPack::Open(
      dir.Write("p.zip", ZipArchive({{"menteur.KRN", "", 32 * kMiB, true, 0, "", 1000},
                                     {"honnete.KRN", "", 32 * kMiB, true}})),
      error);
  ASSERT_TRUE(pack) << error;
  FileError failure;
  std::unique_ptr<PackEntryReader> reader = pack->OpenEntry(0, kMaxPackedStoryBytes, failure);
  ASSERT_TRUE(reader) << failure.reason;
  std::vector<char> chunk(64 * 1024);
  uint64_t read = 0;
  long n;
  while ((n = reader->Read(chunk.data(), chunk.size(), failure)) > 0) read += uint64_t(n);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(failure.kind, FileRead::Unreadable);
  EXPECT_EQ(failure.reason, "archive abîmée");
  EXPECT_LE(read, 1000u);
  std::string data;
  EXPECT_TRUE(pack->ReadEntry(1, kMaxPackedStoryBytes, data, failure)) << failure.reason;
  EXPECT_EQ(data.size(), 32 * kMiB);
}

}  // namespace
