// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Action = CommandLine::Action;
using Strings = std::vector<std::string>;

struct ParseCase {
  const char* name;
  Strings arguments;
  Action action;
  bool lectureContinue;
  Strings folders;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsOptionsAndFolders) {
  const ParseCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.lectureContinue, c.lectureContinue);
  EXPECT_EQ(line.folders, c.folders);
  EXPECT_EQ(line.wrong.empty(), c.action != Action::Wrong);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Parse,
    ::testing::Values(
        ParseCase{"Nothing", {}, Action::Run, false, {}},
        ParseCase{"Folders", {"a", "/b c"}, Action::Run, false, {"a", "/b c"}},
        ParseCase{"LectureContinue", {"a", "--lecture-continue"}, Action::Run, true, {"a"}},
        ParseCase{"Help", {"a", "--help"}, Action::Help, false, {}},
        ParseCase{"ShortHelp", {"-h"}, Action::Help, false, {}},
        ParseCase{"HelpWinsOverAWrongOption", {"--x", "--help"}, Action::Help, false, {}},
        ParseCase{"Version", {"--version"}, Action::Version, false, {}},
        ParseCase{"UnknownLongOption", {"a", "--lecture"}, Action::Wrong, false, {}},
        ParseCase{"UnknownShortOption", {"-x"}, Action::Wrong, false, {}},
        ParseCase{"LoneDashIsAFolder", {"-"}, Action::Run, false, {"-"}},
        ParseCase{"DoubleDashEndsOptions",
                  {"--lecture-continue", "--", "--x", "--help", "-h", "--"},
                  Action::Run,
                  true,
                  {"--x", "--help", "-h", "--"}},
        ParseCase{"OptionAfterDoubleDashIsAFolder",
                  {"--", "--lecture-continue"},
                  Action::Run,
                  false,
                  {"--lecture-continue"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrongCommandLine, SaysSoInOneFrenchLineNamingTheOption) {
  const CommandLine line = ParseCommandLine({"--plein-ecran"});
  EXPECT_EQ(line.wrong.find('\n'), std::string::npos);
  EXPECT_NE(line.wrong.find("option inconnue « --plein-ecran »"), std::string::npos) << line.wrong;
  EXPECT_EQ(line.wrong.rfind("korinda : ", 0), 0u) << line.wrong;
}

struct ProgramRun {
  std::string output, errors;
  int exitCode = -1;
};

// The built program with `arguments`, with no display at all and no more than 20 s.
ProgramRun RunProgram(const std::string& arguments) {
  const std::string errorFile = ::testing::TempDir() + "korinda-stderr";
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 '" KORINDA_PROGRAM "' " +
      arguments + " 2>'" + errorFile + "'";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(errorFile, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return run;
}

TEST(Program, HelpIsAFrenchUsageNamingTheFoldersAndOptions) {
  const ProgramRun run = RunProgram("--help");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output.rfind("Usage : korinda ", 0), 0u) << run.output;
  for (const char* part : {"DOSSIER", "KORINDA_HISTOIRES", "Histoires Korinda",
                           "--lecture-continue", "--version", "--help"})
    EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(RunProgram("-h").output, run.output);
}

TEST(Program, VersionIsOneLine) {
  const ProgramRun run = RunProgram("--version");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output, "korinda 4.0\n");
}

// Checked with the offscreen platform, where the program can start: a wrong option ends it
// before any window, with one line of its own on standard error (Qt may add its warnings).
TEST(Program, AnUnknownOptionEndsWithExitCodeTwo) {
  const ProgramRun run = RunProgram("-platform offscreen --plein-ecran");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  std::vector<std::string> own;
  for (size_t at = 0, end; (end = run.errors.find('\n', at)) != std::string::npos; at = end + 1)
    if (run.errors.compare(at, 10, "korinda : ") == 0)
      own.push_back(run.errors.substr(at, end - at));
  ASSERT_EQ(own.size(), 1u) << run.errors;
  EXPECT_NE(own[0].find("option inconnue « --plein-ecran »"), std::string::npos) << own[0];
}

}  // namespace
