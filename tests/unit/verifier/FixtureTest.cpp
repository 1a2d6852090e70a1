// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

// Runs the checker on one fixture file at a time and compares everything it prints with the
// expected lines. The Case entries come from FixtureCases.inc, and each one becomes a test named
// after its file. The exit code is not stored in the case but worked out from the output: 1 with
// an error line, 0 with warnings or nothing.
struct Case {
  const char* fixture;
  std::vector<std::string> problems;
};

// No problems give an empty text, so a good fixture must print nothing at all.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.fixture;
}

class Fixture : public testing::TestWithParam<Case> {};

TEST_P(Fixture, ReportsExactlyItsProblems) {
  const Case& c = GetParam();
  StoryWorkspace workspace;
  workspace.AddFixture(c.fixture);
  const VerifierRun run = RunVerifier(workspace.Path(), std::string("-q ") + c.fixture);
  EXPECT_EQ(run.output, Joined(c.problems));
  // Nothing but findings reaches the author: no warning of the libraries underneath.
  EXPECT_EQ(run.errors, "");
  const bool errors = run.output.find(": erreur: ") != std::string::npos;
  EXPECT_EQ(run.exitCode, errors ? 1 : 0);
}

// "no-title.krn" becomes no_title. Fixtures that differ only after their first dot would clash.
std::string Name(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.fixture;
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

const Case kAll[] = {
#include "FixtureCases.inc"
};

INSTANTIATE_TEST_SUITE_P(BrokenStories, Fixture, testing::ValuesIn(kAll), Name);

}  // namespace
