// SPDX-License-Identifier: GPL-3.0-or-later
// The checker walks a story pack by the player's rule: what the player never lists is never
// reported, and stories that the player leaves out of a pack too big as a whole are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoryWorkspace.h"
#include "VerifierRun.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

const std::string kStory = "[TITLE]\r\n\r\n[COMMENT]\r\nUne histoire.\r\n\r\n[PAGECOUNT]\r\n1\r\n";
const std::string kAppleDouble("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ", 24);

// Story files that the checker would find broken, where the player never looks.
std::vector<ZipEntry> Hidden() {
  const ZipEntry encrypted{"", "garbage", 0, false, kEncryptedFlag};
  std::vector<ZipEntry> entries;
  for (const char* name : {".cache/secret.KRN", "sub/.cache/secret.KRN", "__MACOSX/secret.KRN",
                           "sub/__MACOSX/secret.KRN", "conte.KRN"}) {
    entries.push_back(encrypted);
    entries.back().name = name;
  }
  entries.push_back({"sub/.gros/gros.KRN", "", uint64_t(65) << 20, true});
  entries.push_back({"._conte.KRN", kAppleDouble});
  entries.push_back({"inner.zip", ZipArchive({{"cache.KRN", "x", 0, false, kEncryptedFlag}})});
  return entries;
}

VerifierRun CheckPack(const std::vector<ZipEntry>& entries, const char* format) {
  StoryWorkspace w;
  w.Write("p.zip", ZipArchive(entries));
  return RunVerifier(w.Path(), std::string(format) + "p.zip");
}

TEST(PackWalk, WhatThePlayerNeverListsIsNeverReported) {
  std::vector<ZipEntry> plain = {{"conte.KRN", kStory}, {"sub/autre.KRN", kStory}};
  std::vector<ZipEntry> withHidden = plain;
  for (ZipEntry& entry : Hidden()) withHidden.push_back(entry);
  for (const char* format : {"", "--format=json "}) {
    const VerifierRun expected = CheckPack(plain, format);
    const VerifierRun run = CheckPack(withHidden, format);
    EXPECT_EQ(run.output, expected.output);
    EXPECT_EQ(run.exitCode, expected.exitCode);
    EXPECT_EQ(run.output.find("secret"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("gros"), std::string::npos) << run.output;
  }
}

// The line of `output` that starts with `start`; empty when none does.
std::string LineStarting(const std::string& output, const std::string& start) {
  for (size_t at = 0; at < output.size();) {
    const size_t end = std::min(output.find('\n', at), output.size());
    if (output.compare(at, start.size(), start) == 0) return output.substr(at, end - at);
    at = end + 1;
  }
  return {};
}

TEST(PackWalk, StoriesPastThePacksBoundAreReported) {
  const std::vector<ZipEntry> entries = {
      {"a.KRN", kStory}, {"sub/b.KRN", "", uint64_t(64) << 20, true}, {"c.KRN", kStory}};
  const VerifierRun run = CheckPack(entries, "");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::string line = LineStarting(run.output, "p.zip: erreur: ");
  EXPECT_NE(line.find("[K104]"), std::string::npos) << run.output;
  EXPECT_NE(line.find("64 Mo"), std::string::npos) << line;
  EXPECT_NE(line.find("2 histoires"), std::string::npos) << line;
  EXPECT_NE(line.find("« sub/b.KRN »"), std::string::npos) << line;
  // The stories left out are not read, and so not checked.
  EXPECT_EQ(LineStarting(run.output, "p.zip/sub/b.KRN"), "") << run.output;
  EXPECT_EQ(LineStarting(run.output, "p.zip/c.KRN"), "") << run.output;
  EXPECT_NE(LineStarting(run.output, "p.zip/a.KRN"), "") << run.output;

  const VerifierRun json = CheckPack(entries, "--format=json ");
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_NE(json.output.find("\"file\": \"p.zip\""), std::string::npos) << json.output;
  EXPECT_NE(json.output.find("\"code\": \"K104\""), std::string::npos) << json.output;
}

}  // namespace
