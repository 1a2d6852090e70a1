// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

// What a Mac writes beside each file it copies to a stick or a shared folder: binary
// metadata named "._" followed by the file's name, the story file's included.
const std::string kAppleDouble =
    std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8) + "Mac OS X        " +
    std::string("\x00\x02\x00\x00\x00\x09\x00\x00\x00\x32\x00\x00\x0e\xb0\x00\x00\x00\x02", 18) +
    std::string(3760, '\0');

TEST(AppleDouble, CompanionsAreNoStoriesAndAreNotReported) {
  StoryWorkspace w;
  w.AddFixture("good-story.krn", "histoire.KRN");
  w.Write("._histoire.KRN", kAppleDouble);
  w.Write("sous-dossier/._Autre.krn", kAppleDouble);
  const VerifierRun run = RunVerifier(w.Path(), "-q .");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.exitCode, 0);
}

// A "._" name is a companion only by its content: a story so named is checked.
TEST(AppleDouble, AStoryNamedLikeACompanionIsStillChecked) {
  StoryWorkspace w;
  w.AddFixture("no-title.krn", "._histoire.KRN");
  const VerifierRun run = RunVerifier(w.Path(), "-q .");
  EXPECT_NE(run.output.find("./._histoire.KRN: erreur: aucune section [TITLE]"), std::string::npos)
      << run.output;
}

}  // namespace
