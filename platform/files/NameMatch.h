// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A name as a story file writes it (Windows-1252 bytes, or UTF-8 from a story saved so),
// ready to be compared with the names a folder or a pack holds.
class StoryNameMatcher {
 public:
  explicit StoryNameMatcher(const std::string& written);

  // Whether `candidate`, a name on disk or in a pack, is the written name: equal to it
  // case-blind byte by byte, or the same text once both are decoded (the candidate from
  // UTF-8 when it is valid UTF-8, from Windows-1252 otherwise; the written name from
  // Windows-1252, or from UTF-8 when it is valid UTF-8) and folded (letter case and accents
  // of Windows-1252, precomposed or not).
  bool Matches(const std::string& candidate) const;

 private:
  std::string written_;
  bool ascii_;
  std::u32string folded_;      // read as Windows-1252
  std::u32string foldedUtf8_;  // read as UTF-8; empty when it is not valid UTF-8
};
