// SPDX-License-Identifier: GPL-3.0-or-later
// Story packs as the checker reads them: the stories inside are checked with the same
// findings, named by the pack's path and then the entry's, and what only packs have is
// reported on the entry (archives made by make_packs.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

struct PackCase {
  const char* name;
  const char* argument;
  // The start of an output line ("file:line: level:") and the code it ends with.
  const char* where;
  const char* code;
  const char* says;  // a part of its message
};

void PrintTo(const PackCase& c, std::ostream* os) {
  *os << c.name;
}

class Packs : public testing::TestWithParam<PackCase> {
 protected:
  static void SetUpTestSuite() {
    workspace_ = new StoryWorkspace;
    const std::string command =
        "python3 '" KORINDA_TEST_DIR "/make_packs.py' '" + workspace_->Path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { delete workspace_; }
  static StoryWorkspace* workspace_;
};
StoryWorkspace* Packs::workspace_ = nullptr;

// Whether a line of `output` starts with `where` and holds `says` and "[code]".
bool HasLine(const std::string& output, const PackCase& c) {
  for (size_t at = 0; at < output.size();) {
    const size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (line.rfind(c.where, 0) == 0 && line.find(c.says) != std::string::npos &&
        line.find(std::string("[") + c.code + "]") != std::string::npos)
      return true;
    at = end + 1;
  }
  return false;
}

TEST_P(Packs, ReportsTheFindingOnTheEntry) {
  const PackCase& c = GetParam();
  for (const char* format : {"", "--format=json "}) {
    const VerifierRun run = RunVerifier(workspace_->Path(), format + std::string(c.argument));
    EXPECT_EQ(run.exitCode, 1) << run.output << run.errors;
    if (*format == '\0') {
      EXPECT_TRUE(HasLine(run.output, c)) << run.output;
    } else {
      // The same finding, one JSON object: its file is the entry's path through the pack.
      const std::string where = c.where;
      const std::string file = where.substr(0, where.find(':'));
      EXPECT_NE(run.output.find("\"file\": \"" + file + "\""), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(std::string("\"code\": \"") + c.code + "\""), std::string::npos)
          << run.output;
    }
  }
}

const PackCase kCases[] = {
    {"StoryInASubFolder", "contes.zip", "contes.zip/sub/conte.KRN:2: avertissement:", "K012", ""},
    {"FolderHoldingAPack", ".", "./contes.zip/sub/conte.KRN:2: avertissement:", "K012", ""},
    {"NameInCodePage850", "cp850.zip", "cp850.zip/Épée.KRN: avertissement:", "K100",
     "« Épée.KRN »"},
    {"EncryptedEntry", "chiffre.zip", "chiffre.zip/secret.KRN: erreur:", "K101", "chiffré"},
    {"StoryPastTheBound", "bombe.zip", "bombe.zip/gros.KRN: erreur:", "K102", "64 Mo"},
    // The picture is found in the pack, whatever its letter case and separator.
    {"PictureInThePack", "livre.zip", "livre.zip/sub/livre.KRN:12: avertissement:", "K040",
     "« images/page.png »"},
    // ".." stops at the pack's root: the sound beside the pack on disk is never used.
    {"NothingOutsideThePack", "livre.zip", "livre.zip/sub/livre.KRN:13: erreur:", "K037", ""},
    {"NotAnArchive", "casse.zip", "casse.zip: erreur:", "K103", "ne peut pas être ouverte"},
};

INSTANTIATE_TEST_SUITE_P(Verifier, Packs, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
