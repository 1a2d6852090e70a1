#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

struct UsageCase {
  const char* name;
  const char* arguments;
  int exitCode;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name << ": " << c.arguments;
}

class Usage : public testing::TestWithParam<UsageCase> {};

TEST_P(Usage, EndsWithItsExitCode) {
  StoryWorkspace w;
  w.AddFixture("good-story.krn");
  EXPECT_EQ(RunVerifier(w.Path(), GetParam().arguments).exitCode, GetParam().exitCode);
}

const UsageCase kCases[] = {
    {"UnknownOption", "--strict good-story.krn", 2},
    {"MissingPath", "good-story.krn absente.krn", 2},
    {"Help", "--help", 0},
    {"CleanStory", "good-story.krn", 0},
    {"PathAfterDoubleDash", "-- good-story.krn", 0},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Usage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UsageCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Output, SummaryOnlyWithoutQuiet) {
  StoryWorkspace w;
  w.AddFixture("no-title.krn");
  const std::string problem =
      "no-title.krn: erreur: aucune section [TITLE] : l'histoire n'apparaît pas dans la liste\n";
  EXPECT_EQ(RunVerifier(w.Path(), "no-title.krn").output,
            problem + "1 erreur, 0 avertissement dans 1 histoire\n");
  EXPECT_EQ(RunVerifier(w.Path(), "--quiet no-title.krn").output, problem);
}

TEST(Output, HelpIsFrenchUsage) {
  StoryWorkspace w;
  const std::string help = RunVerifier(w.Path(), "-h").output;
  EXPECT_EQ(help.rfind("Usage : korinda-verifier", 0), 0u) << help;
  EXPECT_NE(help.find("--quiet"), std::string::npos);
}

// With no argument the checker reads what the player beside it would list: its own folder,
// the user's "Documents/Histoires Korinda" and the folders of KORINDA_HISTOIRES.
TEST(NoArgument, ChecksWhatThePlayerWouldList) {
  StoryWorkspace w;
  const std::string untitled = "[COMMENT]\r\nSans titre\r\n\r\n[PAGECOUNT]\r\n1\r\n";
  w.Write("Documents/Histoires Korinda/maison/sans-titre.KRN", untitled);
  w.Write("classe/autre.KRN", untitled);
  const std::string home = w.Path().substr(0, w.Path().size() - 1);
  // The child inherits these; the workspace plays the user's home folder.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (w.Path() + "config").c_str(), 1);
  setenv("KORINDA_HISTOIRES", (w.Path() + "classe").c_str(), 1);
  const VerifierRun run = RunVerifier(w.Path(), "--quiet");
  unsetenv("KORINDA_HISTOIRES");
  const std::string problem = ": erreur: aucune section [TITLE]";
  const size_t user =
      run.output.find(w.Path() + "Documents/Histoires Korinda/maison/sans-titre.KRN" + problem);
  const size_t named = run.output.find(w.Path() + "classe/autre.KRN" + problem);
  EXPECT_NE(user, std::string::npos) << run.output;
  EXPECT_NE(named, std::string::npos) << run.output;
  EXPECT_LT(user, named) << "the user's folder comes before the named ones";
  EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
