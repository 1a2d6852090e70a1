#include <gtest/gtest.h>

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
    {"NoArgument", "", 2},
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

}  // namespace
