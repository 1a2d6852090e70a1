// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

// The line of the output that holds `text`; empty when none does.
std::string LineWith(const std::string& output, const std::string& text) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.find(text) != std::string::npos) return line;
  return {};
}

// A story written on Windows names its files in Windows-1252; copied to Linux, they are
// named in UTF-8. Korinda finds them, and the checker warns that only Korinda may.
TEST(AccentedNames, FoundOnlyAsTextIsAWarningThatNamesTheFileOnDisk) {
  StoryWorkspace w;
  const auto copy = [&](const std::string& from, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(w.Path() + to).parent_path());
    std::filesystem::copy_file(w.Path() + from, w.Path() + to);
  };
  copy("page.png", "for\xC3\xAAt.png");  // forêt.png
  copy("page.wav",
       "E\xCC\x81"
       "cureuil.wav");                                    // Écureuil.wav, decomposed (Mac)
  copy("page.png", "images/\xC3\xA9t\xC3\xA9/page.png");  // images/été/page.png
  w.Write("histoire.KRN",
          "[TITLE]\r\nForet\r\n[COMMENT]\r\nUne description.\r\n\r\n[PICTURE]\r\nCOVER.bmp\r\n"
          "[PAGECOUNT]\r\n2\r\n\r\n"
          "[ITEM_1]\r\nfor\xEAt.png\r\n\xC9"
          "cureuil.wav\r\n0\r\nUn\r\nDeux\r\nTrois\r\n\r\n"
          "[ITEM_2]\r\nimages\\\xC9T\xC9\\page.png\r\npage.wav\r\n0\r\nUn\r\nDeux\r\nTrois\r\n");

  const VerifierRun run = RunVerifier(w.Path(), "-q histoire.KRN");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string found =
      " n'est trouvée qu'en ignorant le codage des accents et les "
      "majuscules : Korinda la trouve, mais pas forcément ailleurs ; le fichier s'appelle ";
  for (const std::string& message :
       {"page 1 : image « forêt.png »" + found + "« forêt.png »",
        "page 1 : narration « Écureuil.wav »" + found +
            "« E\xCC\x81"
            "cureuil.wav »",
        "page 2 : image « images\\ÉTÉ\\page.png »" + found + "« images/été/page.png »"}) {
    const std::string line = LineWith(run.output, message);
    EXPECT_NE(line.find(": avertissement"), std::string::npos) << message << "\n" << run.output;
    EXPECT_EQ(line.substr(line.size() - 7), " [K041]") << line;
  }
  // A name that differs in letter case only keeps its own warning.
  EXPECT_NE(LineWith(run.output,
                     " qu'en ignorant les majuscules : Korinda la trouve, mais pas forcément "
                     "ailleurs ; le fichier s'appelle « cover.bmp » [K040]"),
            "")
      << run.output;
}

}  // namespace
