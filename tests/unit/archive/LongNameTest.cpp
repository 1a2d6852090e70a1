// SPDX-License-Identifier: GPL-3.0-or-later
// A name read from a story file is as long as the file lets it be. Resolving it takes time in
// proportion to its length, and a path longer than the system allows names no file, on disk as
// in a story pack. Each name below is about a megabyte: resolved component by component with a
// copy of the path each time, one of them would take minutes.
#include <gtest/gtest.h>
#include <limits.h>

#include <ostream>
#include <string>

#include "platform/files/FileContents.h"
#include "platform/files/FilePaths.h"
#include "platform/files/PackedFiles.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/files/StorySource.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

std::string Repeated(const std::string& part, size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) text += part;
  return text;
}

constexpr size_t kMany = size_t(1) << 19;

struct LongNameCase {
  const char* label;
  bool packed;       // below the pack "contes.zip", else below the folder beside it
  std::string name;  // as the story file writes it
};
void PrintTo(const LongNameCase& c, std::ostream* os) {
  *os << c.label;
}

class LongName : public testing::TestWithParam<LongNameCase> {
 protected:
  void SetUp() override {
    dir_.Write("Histoires/a/b.bmp", "disk");
    dir_.Write("Histoires/contes.zip", ZipArchive({{"a/b.bmp", "pack"}, {"racine.bmp", "r"}}));
  }
  std::string Base() const {
    return dir_.Path() + (GetParam().packed ? "Histoires/contes.zip/" : "Histoires/");
  }
  TempDir dir_;
};

TEST_P(LongName, NamesNoFile) {
  const std::string path = Base() + GetParam().name;
  ASSERT_GE(path.size(), size_t(PATH_MAX));
  const std::string resolved = ResolveStoryPath(path);
  EXPECT_FALSE(ResolvedStoryFileExists(resolved));
  EXPECT_FALSE(StoryFileExists(path));
  for (const std::string& opened : {path, resolved}) {
    std::string data, error;
    EXPECT_EQ(ReadWholeFile(opened, 100, data, error), FileRead::Missing) << error;
    EXPECT_TRUE(data.empty());
    ReadOnlyFile file;
    EXPECT_FALSE(file.Open(opened, error));
    EXPECT_EQ(error, "fichier introuvable");
    EXPECT_EQ(SourceOf(opened).container, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongName,
    testing::Values(LongNameCase{"disk_folders", false, Repeated("a/", kMany) + "b.bmp"},
                    LongNameCase{"disk_backslashes", false, Repeated("A\\", kMany) + "B.BMP"},
                    LongNameCase{"disk_climbing_back", false, Repeated("x/../", kMany) + "a/b.bmp"},
                    LongNameCase{"packed_folders", true, Repeated("a/", kMany) + "b.bmp"},
                    LongNameCase{"packed_backslashes", true, Repeated("A\\", kMany) + "B.BMP"},
                    // Short once its ".." are taken back, but no system opens such a path.
                    LongNameCase{"packed_climbing_back", true,
                                 Repeated("x/../", kMany) + "a/b.bmp"},
                    LongNameCase{"packed_just_past_the_limit", true,
                                 Repeated("./", PATH_MAX / 2) + "racine.bmp"},
                    LongNameCase{"packed_one_long_name", true, std::string(kMany, 'n') + ".bmp"}),
    [](const auto& info) { return std::string(info.param.label); });

// Names within the limit are found as before, however deep.
TEST(LongNames, DeepNamesWithinTheLimitAreFound) {
  TempDir dir;
  const std::string folders = Repeated("d/", 200);
  dir.Write("disk/" + folders + "f.bmp", "disk");
  const std::string pack = dir.Write("p.zip", ZipArchive({{folders + "f.bmp", "pack"}}));
  EXPECT_TRUE(StoryFileExists(dir.Path() + "DISK\\" + Repeated("D\\", 200) + "F.BMP"));
  EXPECT_TRUE(StoryFileExists(pack + "/" + Repeated("D\\", 200) + "F.BMP"));
  EXPECT_EQ(ResolveStoryPath(pack + "/" + Repeated("D/", 200) + "F.BMP"),
            pack + "/" + folders + "f.bmp");
}

}  // namespace
