// SPDX-License-Identifier: GPL-3.0-or-later
// The checker's rules run from another program (the story maker) on what it saves: the same
// findings, codes and French texts as korinda-verifier prints for the same path.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "VerifierRun.h"
#include "atelier/PackSave.h"
#include "tests/unit/archive/ZipWriter.h"
#include "tests/unit/atelier/AtelierFixture.h"
#include "verifier/CheckStory.h"

namespace {

using atelier::SaveOptions;
using atelier::SaveResult;
using atelier::SaveStatus;
using atelier::StoryDraft;
using atelier_test::Folder;
using atelier_test::HalfAndHalf;
using atelier_test::Page;

// Each test puts a story in a Folder, gives its path to CheckStoryAt in this process, and compares
// the texts of Finding::Line(), in order, with the lines that a separate run of korinda-verifier
// prints. TwoPages supplies the draft for both the saving test and the BrokenStory fixture, which
// deletes one picture after saving. Paths that lead inside a zip are checked through CheckStoryAt
// but not compared with the command line. The last two tests need no saved story: one asks for an
// absent path, the other gives HasError findings built by hand.
StoryDraft TwoPages() {
  StoryDraft draft;
  // The accent is the single byte E9, as in Latin-1, not UTF-8. The paths given to BrokenStory
  // count on the folder name le-voyage-de-zoe for this title, so the two change together.
  draft.title = "Le voyage de Zo\xE9";
  draft.description = {"Deux pages.", "Pour les petits."};
  draft.pages.push_back(Page(HalfAndHalf(800, 600), "Il \xE9tait une fois", "un bateau."));
  draft.pages.push_back(Page(HalfAndHalf(640, 480), "Fin."));
  draft.pages[0].narration.data = atelier_test::Wav();
  draft.pages[0].narration.extension = "wav";
  // One end time for each of the two text lines, in rising order, since a decreasing time is
  // reported. The second page has neither sound nor times.
  draft.pages[0].lineEnds = {0.02, 0.05};
  return draft;
}

// The lines korinda-verifier -q prints for `path`.
std::vector<std::string> PrintedLines(const std::string& path) {
  // -q drops the closing count of errors and warnings, which has no counterpart among the
  // findings. The single quotes keep a path with spaces as one argument.
  const VerifierRun run = RunVerifier("/", "-q '" + path + "'");
  std::vector<std::string> lines;
  // A final newline adds no empty line: for "a\nb\n" the starts are 0, 2, then 4, which ends the
  // loop. Without a final newline, find gives npos and min cuts it to the size, so the last line
  // is still taken.
  for (size_t at = 0; at < run.output.size();) {
    const size_t end = std::min(run.output.find('\n', at), run.output.size());
    lines.push_back(run.output.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> Lines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) lines.push_back(f.Line());
  return lines;
}

// Used for failure messages, so that warnings, which the test lets through, do not hide the errors
// that broke it.
std::vector<std::string> Errors(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings)
    if (f.severity == Severity::Error) lines.push_back(f.Line());
  return lines;
}

TEST(CheckStoryAt, WhatTheStoryMakerSavesHasNoError) {
  Folder folder;
  SaveOptions options;
  options.folder = folder.Path();
  // The same draft is saved both ways in one folder. The status is asserted before going on
  // because the paths checked below are built from the results.
  const SaveResult pack = atelier::SaveAsPack(TwoPages(), options);
  ASSERT_EQ(pack.status, SaveStatus::Saved) << pack.error;
  const SaveResult tree = atelier::SaveAsFolder(TwoPages(), options);
  ASSERT_EQ(tree.status, SaveStatus::Saved) << tree.error;

  // Each save is checked twice, by its container and by its story file. SaveAsPack puts
  // histoire.KRN at the root of the zip, so no folder name comes between.
  for (const std::string& path :
       {pack.path, pack.path + "/histoire.KRN", tree.path, tree.path + "/histoire.KRN"}) {
    const std::vector<Finding> findings = CheckStoryAt(path);
    EXPECT_FALSE(HasError(findings)) << path << "\n" << testing::PrintToString(Errors(findings));
    // Only the path of the story inside the pack has a slash after .zip. The pack's own path ends
    // there, and is still compared.
    if (path.find(".zip/") == std::string::npos) {
      EXPECT_EQ(Lines(findings), PrintedLines(path)) << path;
    }
  }
}

// A story saved as a folder, then its second page's picture removed: the page names a
// picture that is not there. Also packed as it is, by hand.
class BrokenStory : public testing::TestWithParam<const char*> {
 protected:
  // Runs anew for each path, on a fixture object with its own folder_. The picture is removed
  // before the zip is built, so the folder and the pack lack the same file. A failed assertion
  // here keeps the test body from running.
  void SetUp() override {
    SaveOptions options;
    options.folder = folder_.Path();
    const SaveResult saved = atelier::SaveAsFolder(TwoPages(), options);
    ASSERT_EQ(saved.status, SaveStatus::Saved) << saved.error;
    // remove returns false when there is no such file, so a change in how the saver names pictures
    // shows up here and not as a puzzling result later.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(saved.path + "/page2.bmp")));
    std::vector<ZipEntry> entries;
    const QDir dir(QString::fromStdString(saved.path));
    // Sorting by name gives the zip the same entry order on each run.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
      const QByteArray bytes = atelier_test::FileBytes(saved.path + "/" + name.toStdString());
      // Unlike a pack made by SaveAsPack, the story sits in a sub-folder here, which is why its
      // parameter reads voyage.zip/voyage/histoire.KRN.
      entries.push_back({"voyage/" + name.toStdString(), bytes.toStdString()});
    }
    folder_.Write("voyage.zip", QByteArray::fromStdString(ZipArchive(entries)));
  }

  std::string PathOf(const std::string& relative) const { return folder_.Path() + "/" + relative; }

  Folder folder_;
};

TEST_P(BrokenStory, GivesTheMissingPictureAsTheCheckerPrintsIt) {
  const std::string path = PathOf(GetParam());
  const std::vector<Finding> findings = CheckStoryAt(path);
  EXPECT_TRUE(HasError(findings));
  std::vector<Finding> missing;
  for (const Finding& f : findings)
    if (f.code == "K034") missing.push_back(f);
  // Other findings may come along, but exactly one K034 is wanted. It has to be an assertion, as
  // front() below needs a vector that is not empty.
  ASSERT_EQ(missing.size(), 1u) << testing::PrintToString(Lines(findings));
  const Finding& f = missing.front();
  EXPECT_EQ(f.severity, Severity::Error);
  // 12 is the length of "histoire.KRN". Only the end is compared, because what comes before it
  // differs with each parameter.
  EXPECT_EQ(f.file.substr(f.file.size() - 12), "histoire.KRN");
  EXPECT_GT(f.line, 0);
  EXPECT_NE(f.message.find("page2.bmp"), std::string::npos) << f.message;
  EXPECT_NE(f.message.find("introuvable"), std::string::npos) << f.message;
  // Fixes the layout of a finding that has a line number, file:line: erreur: message [code], with
  // a single space before the bracket.
  EXPECT_EQ(f.Line(), f.file + ":" + std::to_string(f.line) + ": erreur: " + f.message + " [K034]");
  // korinda-verifier names no path inside a pack on its command line.
  if (path.find(".zip/") == std::string::npos) {
    EXPECT_EQ(Lines(findings), PrintedLines(path));
  }
}

// Four ways to name the same broken story: its file, its folder, the zip, and the entry in the
// zip.
INSTANTIATE_TEST_SUITE_P(Paths, BrokenStory,
                         testing::Values("le-voyage-de-zoe/histoire.KRN", "le-voyage-de-zoe",
                                         "voyage.zip", "voyage.zip/voyage/histoire.KRN"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Test names may not hold the slashes, dots and hyphens of the paths,
                           // so they are chosen by position. They follow the order of Values
                           // above: a fifth path would also get StoryInPack, and GoogleTest
                           // refuses duplicate names.
                           return std::string(info.index == 0   ? "StoryFile"
                                              : info.index == 1 ? "Folder"
                                              : info.index == 2 ? "Pack"
                                                                : "StoryInPack");
                         });

TEST(CheckStoryAt, APathThatIsNotThereIsAnError) {
  Folder folder;
  const std::vector<Finding> findings = CheckStoryAt(folder.Path() + "/absente/histoire.KRN");
  // Asserted, since front() is read next and a list with an error in it cannot be empty.
  ASSERT_TRUE(HasError(findings));
  EXPECT_EQ(findings.front().code, "K002");
  EXPECT_NE(findings.front().message.find("n'existe pas"), std::string::npos)
      << findings.front().message;
}

TEST(CheckStoryAt, NoFindingIsNoError) {
  EXPECT_FALSE(HasError({}));
  EXPECT_FALSE(HasError({{"a.KRN", 3, Severity::Warning, "K039", "fragile"}}));
  // The error comes after a warning, so an answer based on the first finding alone would fail.
  EXPECT_TRUE(HasError({{"a.KRN", 3, Severity::Warning, "K039", "fragile"},
                        {"a.KRN", 0, Severity::Error, "K002", "absent"}}));
}

}  // namespace
