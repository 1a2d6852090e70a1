// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdlib>
#include <ostream>
#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

// Runs the built korinda-verifier as a child process and checks what its caller sees: the exit
// code, the text and JSON output, and the folders read when no path is given. Each test makes a
// StoryWorkspace, gives its path to RunVerifier as the working folder and compares the VerifierRun
// that comes back, so story names in the arguments are relative to the workspace. The Usage suite
// takes its command lines from a table and compares exit codes only. The NoArgument tests steer
// the child through environment variables set in this process, which the child inherits.
struct UsageCase {
  const char* name;
  const char* arguments;
  int exitCode;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name << ": " << c.arguments;
}

class Usage : public testing::TestWithParam<UsageCase> {};

TEST_P(Usage, EndsWithItsExitCode) {
  StoryWorkspace w;
  w.AddFixture("good-story.krn");
  EXPECT_EQ(RunVerifier(w.Path(), GetParam().arguments).exitCode, GetParam().exitCode);
}

// Here 2 stands for a command line that cannot be carried out and 0 for a run with nothing to
// report. One path that is there does not make up for a missing one: "good-story.krn absente.krn"
// still ends with 2. The arguments reach the shell as written, so a name with spaces would need
// its own quotes.
const UsageCase kCases[] = {
    {"UnknownOption", "--strict good-story.krn", 2},
    {"MissingPath", "good-story.krn absente.krn", 2},
    {"Help", "--help", 0},
    {"Version", "--version", 0},
    {"JsonFormat", "--format=json good-story.krn", 0},
    {"UnknownFormat", "--format=xml good-story.krn", 2},
    {"CleanStory", "good-story.krn", 0},
    {"PathAfterDoubleDash", "-- good-story.krn", 0},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Usage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UsageCase>& info) {
                           // The name becomes the end of the test's name, as in
                           // CommandLine/Usage.EndsWithItsExitCode/Help, so it must be unique in
                           // the table and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(Output, SummaryOnlyWithoutQuiet) {
  StoryWorkspace w;
  w.AddFixture("no-title.krn");
  // No line number follows the file name, as the finding concerns the whole file. Both runs below
  // must print exactly this text; --quiet takes away the summary and nothing else.
  const std::string problem =
      "no-title.krn: erreur: aucune section [TITLE] : l'histoire n'apparaît pas dans la liste "
      "[K011]\n";
  EXPECT_EQ(RunVerifier(w.Path(), "no-title.krn").output,
            problem + "1 erreur, 0 avertissement dans 1 histoire\n");
  EXPECT_EQ(RunVerifier(w.Path(), "--quiet no-title.krn").output, problem);
}

TEST(Output, HelpIsFrenchUsage) {
  StoryWorkspace w;
  const std::string help = RunVerifier(w.Path(), "-h").output;
  // rfind with position 0 can match only at the start, so this is a "starts with" test.
  EXPECT_EQ(help.rfind("Usage : korinda-verifier", 0), 0u) << help;
  EXPECT_NE(help.find("--quiet"), std::string::npos);
}

TEST(Output, VersionNamesTheProgram) {
  StoryWorkspace w;
  const VerifierRun run = RunVerifier(w.Path(), "--version");
  // What follows the prefix is not compared, so a new version number does not break the test.
  EXPECT_EQ(run.output.rfind("korinda-verifier (Korinda) ", 0), 0u) << run.output;
  EXPECT_EQ(run.output.back(), '\n');
}

// The gcc line that a JSON finding stands for.
std::string GccLine(const QJsonObject& finding) {
  const QJsonValue line = finding["line"];
  std::string text = finding["file"].toString().toStdString();
  if (!line.isNull()) text += ":" + std::to_string(line.toInt());
  return text + ": " + finding["level"].toString().toStdString() + ": " +
         finding["message"].toString().toStdString() + " [" +
         finding["code"].toString().toStdString() + "]\n";
}

// The same library in both formats: the same findings in the same order, field for field,
// with whole-file findings, quotes and backslashes among them.
TEST(Output, JsonHoldsTheSameFindingsAsGcc) {
  StoryWorkspace w;
  for (const char* fixture : {"no-title.krn", "picture-with-backslash.krn", "page-count-word.krn",
                              "comment-without-blank-line.krn", "good-story.krn"})
    w.AddFixture(fixture, std::string("sub/") + fixture);
  // A name with spaces and characters outside ASCII, an upper-case extension and quotes in the
  // title: text that the two formats must carry alike.
  w.Write("sub/« guillemets ».KRN", "[TITLE]\r\nUn \"titre\"\r\n[PICTURE]\r\n\r\n");
  // -q is needed here because the summary has no counterpart among the JSON findings, and the
  // rebuilt text would lack it. The JSON run goes without -q: a summary printed after the array
  // would make the parse below fail.
  const VerifierRun gcc = RunVerifier(w.Path(), "-q sub");
  const VerifierRun json = RunVerifier(w.Path(), "--format=json sub");
  EXPECT_EQ(json.exitCode, gcc.exitCode);
  EXPECT_EQ(json.errors, "");
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromStdString(json.output), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.output;
  ASSERT_TRUE(document.isArray()) << json.output;
  std::string rebuilt;
  for (const QJsonValue& finding : document.array()) {
    ASSERT_TRUE(finding.isObject());
    const QJsonObject object = finding.toObject();
    // keys() returns the names sorted, so the expected list is alphabetical whatever order the
    // program writes them in. An additional key fails as well as a missing one.
    EXPECT_EQ(object.keys(), (QStringList{"code", "file", "level", "line", "message"}));
    EXPECT_TRUE(object["code"].toString().contains(QRegularExpression("^K[0-9]{3}$")));
    rebuilt += GccLine(object);
  }
  // Without a lower bound, two empty outputs would compare equal and the test would prove nothing.
  EXPECT_GE(document.array().size(), 6) << json.output;
  EXPECT_EQ(rebuilt, gcc.output);
}

TEST(Output, JsonWithoutFindingsIsAnEmptyArray) {
  StoryWorkspace w;
  w.AddFixture("good-story.krn");
  // A reader of the JSON gets a valid document even when there is nothing to report.
  EXPECT_EQ(RunVerifier(w.Path(), "--format=json good-story.krn").output, "[]\n");
}

// With no argument the checker reads what the player beside it would list: its own folder,
// the user's "Documents/Histoires Korinda" and the folders of KORINDA_HISTOIRES.
TEST(NoArgument, ChecksWhatThePlayerWouldList) {
  StoryWorkspace w;
  // A story without a [TITLE] section, so that each folder read leaves an error that can be
  // searched for.
  const std::string untitled = "[COMMENT]\r\nSans titre\r\n\r\n[PAGECOUNT]\r\n1\r\n";
  w.Write("Documents/Histoires Korinda/maison/sans-titre.KRN", untitled);
  w.Write("classe/autre.KRN", untitled);
  // Path() ends in '/'; HOME is given without it.
  const std::string home = w.Path().substr(0, w.Path().size() - 1);
  // The child inherits these; the workspace plays the user's home folder.
  setenv("HOME", home.c_str(), 1);
  // The configuration folder is moved into the workspace too, so that the XDG user folder settings
  // of the account running the tests cannot place Documents elsewhere.
  setenv("XDG_CONFIG_HOME", (w.Path() + "config").c_str(), 1);
  setenv("KORINDA_HISTOIRES", (w.Path() + "classe").c_str(), 1);
  const VerifierRun run = RunVerifier(w.Path(), "--quiet");
  // Taken back before the expectations, so that later runs of the verifier do not inherit this
  // folder.
  unsetenv("KORINDA_HISTOIRES");
  const std::string problem = ": erreur: aucune section [TITLE]";
  const size_t user =
      run.output.find(w.Path() + "Documents/Histoires Korinda/maison/sans-titre.KRN" + problem);
  const size_t named = run.output.find(w.Path() + "classe/autre.KRN" + problem);
  EXPECT_NE(user, std::string::npos) << run.output;
  EXPECT_NE(named, std::string::npos) << run.output;
  // npos is the largest size_t, so this comparison alone would pass if the named folder's finding
  // were absent; the checks above rule that out.
  EXPECT_LT(user, named) << "the user's folder comes before the named ones";
  // Errors found in the stories give 1, apart from the 2 of a bad command line.
  EXPECT_EQ(run.exitCode, 1);
}

// A user who never made the story folder has nothing there to check, and no problem either.
TEST(NoArgument, UserFolderNotMadeIsNoProblem) {
  StoryWorkspace w;
  w.AddFixture("good-story.krn");
  // Writing this file makes the home folder exist, with no Documents folder in it.
  w.Write("maison/.profile", "");
  const std::string home = w.Path() + "maison";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (w.Path() + "config").c_str(), 1);
  setenv("KORINDA_HISTOIRES", w.Path().c_str(), 1);
  const VerifierRun run = RunVerifier(w.Path(), "--quiet");
  unsetenv("KORINDA_HISTOIRES");
  // The folder that is not there must not even be mentioned.
  EXPECT_EQ(run.output.find("Histoires Korinda"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
