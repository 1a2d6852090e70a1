#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/files/FilePaths.h"
#include "tests/unit/files/TempDir.h"

namespace {

struct PathCase {
  std::string written;   // as a story file names it, below the story folder
  std::string resolved;  // what it must become, below the story folder
};
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.written;
}

class StoryPath : public testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    for (const char* f :
         {"images/page2.bmp", "Sons/Page1.WAV", "exact.bmp", "Twice/a.bmp", "twice/b.bmp"})
      dir.Write(f, "");
  }
  TempDir dir;
};

TEST_P(StoryPath, FindsTheFileWhateverItsCaseAndSeparators) {
  const auto& c = GetParam();
  EXPECT_EQ(ResolveStoryPath(dir.Path() + c.written), dir.Path() + c.resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoryPath,
    testing::Values(PathCase{"images\\Page2.BMP", "images/page2.bmp"},
                    PathCase{"IMAGES/page2.bmp", "images/page2.bmp"},
                    PathCase{"sons\\page1.wav", "Sons/Page1.WAV"},
                    PathCase{"exact.bmp", "exact.bmp"},
                    PathCase{"Images\\absent.bmp", "images/absent.bmp"},
                    PathCase{"nowhere\\x.bmp", "nowhere/x.bmp"},
                    PathCase{"twice/A.BMP", "twice/A.BMP"},  // "twice" exists as written
                    PathCase{"TWICE/a.bmp", "Twice/a.bmp"},  // first of the two in name order
                    PathCase{"", ""}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(StoryFileExists, OnlyRegularFiles) {
  TempDir dir;
  dir.Write("sub/Story.KRN", "");
  EXPECT_TRUE(StoryFileExists(dir.Path() + "SUB\\story.krn"));
  EXPECT_FALSE(StoryFileExists(dir.Path() + "sub"));
  EXPECT_FALSE(StoryFileExists(dir.Path() + "sub\\other.krn"));
  EXPECT_FALSE(StoryFileExists(""));
}

TEST(ExecutablePath, NamesThisTestProgram) {
  const std::string path = ExecutablePath();
  EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
  EXPECT_EQ(ExecutableFolder() + std::filesystem::path(path).filename().string(), path);
}

}  // namespace
