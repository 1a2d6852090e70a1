// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "verifier/FileReport.h"
#include "verifier/Report.h"
#include "verifier/SectionChecker.h"

// Checks one story file on its own: its bytes, its sections, its pages and the files it
// names. What the player does with the file is learnt from the story library's readers.
class StoryChecker {
 public:
  explicit StoryChecker(Report& report) : report_(report) {}

  // `path` is the story file's folder followed by its name, as the search forms it. False
  // when the file holds a line longer than any story can use: its sections are not read, and
  // the library checks leave it out, since reading it as the player does could hold the
  // whole line.
  bool Check(const std::string& path);

 private:
  static void CheckName(FileReport& file, const std::string& path);
  static void CheckBytes(FileReport& file, const RawText& raw);
  static SummaryResult ReadSummary(const std::string& path);

  Report& report_;
};
