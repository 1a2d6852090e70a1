// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/files/FilePaths.h"
#include "tests/support/TempDir.h"

namespace {

struct PathCase {
  std::string written;   // as a story file names it, below the story folder
  std::string resolved;  // what it must become, below the story folder
};
// Bytes outside ASCII shown as \xNN, as the table writes them.
void PrintTo(const PathCase& c, std::ostream* os) {
  for (const unsigned char b : c.written)
    if (b < 0x80)
      *os << b;
    else
      *os << "\\x" << std::hex << std::uppercase << int(b) << std::dec;
}

class StoryPath : public testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    for (const char* f :
         {"images/page2.bmp", "Sons/Page1.WAV", "exact.bmp", "Twice/a.bmp", "twice/b.bmp",
          // Names as a copy to Linux leaves them: UTF-8 (NFC, or NFD from a Mac), or the
          // Windows-1252 bytes of an old zip, which are not valid UTF-8.
          "for\xC3\xAAt.bmp",                    // forêt.bmp, NFC
          "E\xCC\x81lan.wav",                    // Élan.wav, NFD
          "\xC5\x93il.bmp",                      // œil.bmp
          "L'Ha\xC3\xBF.bmp",                    // L'Haÿ.bmp
          "vieux/ch\xEAne.bmp",                  // chêne.bmp in Windows-1252
          "images/\xC3\xA9t\xC3\xA9/Page1.bmp",  // images/été/Page1.bmp
          "deux/No\xC3\xABl.bmp",                // Noël.bmp, NFC
          "deux/Noe\xCC\x88l.bmp"})              // Noël.bmp, NFD
      dir.Write(f, "");
  }
  TempDir dir;
};

TEST_P(StoryPath, FindsTheFileWhateverItsCaseSeparatorsAndEncoding) {
  const auto& c = GetParam();
  EXPECT_EQ(ResolveStoryPath(dir.Path() + c.written), dir.Path() + c.resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoryPath,
    testing::Values(
        PathCase{"images\\Page2.BMP", "images/page2.bmp"},
        PathCase{"IMAGES/page2.bmp", "images/page2.bmp"},
        PathCase{"sons\\page1.wav", "Sons/Page1.WAV"}, PathCase{"exact.bmp", "exact.bmp"},
        PathCase{"Images\\absent.bmp", "images/absent.bmp"},
        PathCase{"nowhere\\x.bmp", "nowhere/x.bmp"},
        PathCase{"twice/A.BMP", "twice/A.BMP"},  // "twice" exists as written
        PathCase{"TWICE/a.bmp", "Twice/a.bmp"},  // first of the two in byte order
        PathCase{"", ""},
        // Story files hold Windows-1252 bytes: ê is EA, É is C9, Œ is 8C, Ÿ is 9F.
        PathCase{"for\xEAt.bmp", "for\xC3\xAAt.bmp"},
        PathCase{"FOR\xCAT.BMP", "for\xC3\xAAt.bmp"},  // accented capital
        PathCase{"foret.bmp", "foret.bmp"},            // an accent is no case
        PathCase{"\xC9lan.wav", "E\xCC\x81lan.wav"}, PathCase{"\xE9LAN.WAV", "E\xCC\x81lan.wav"},
        PathCase{"\x8CIL.BMP", "\xC5\x93il.bmp"}, PathCase{"l'ha\x9F.bmp", "L'Ha\xC3\xBF.bmp"},
        PathCase{"Vieux\\CH\xCANE.bmp", "vieux/ch\xEAne.bmp"},  // invalid UTF-8
        PathCase{"IMAGES\\\xC9T\xC9\\page1.BMP", "images/\xC3\xA9t\xC3\xA9/Page1.bmp"},
        // Two names for Noël.bmp: the first in byte order.
        PathCase{"deux\\NO\xCBL.bmp", "deux/Noe\xCC\x88l.bmp"},
        PathCase{"for\xEAts.bmp", "for\xEAts.bmp"},  // no candidate
        // A story file written in UTF-8 by mistake finds what it found before.
        PathCase{"FOR\xC3\xAAT.bmp", "for\xC3\xAAt.bmp"},
        // A story file written in UTF-8 names a file stored decomposed, as a Mac leaves it:
        // the same folding as for Windows-1252 names (\xC3\x89 is \xC9 in UTF-8).
        PathCase{"\xC3\x89lan.wav", "E\xCC\x81lan.wav"},
        PathCase{"\xC3\xA9LAN.WAV", "E\xCC\x81lan.wav"},
        PathCase{"deux\\NO\xC3\x8BL.bmp", "deux/Noe\xCC\x88l.bmp"}),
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
