// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

#include "verifier/Report.h"

// A story file as the search finds it: its folder (ending in '/') and its name.
struct FoundStory {
  std::string folder;
  std::string name;
  std::string Path() const { return folder + name; }
};

// What the two catalogue passes make of a library, run with the player's own callbacks over
// the story files in search order: stories missing from the list because an earlier file
// stopped the title pass, and stories that choosing their title never opens.
class LibraryChecker {
 public:
  explicit LibraryChecker(Report& report) : report_(report) {}

  void Check(const std::vector<FoundStory>& stories);

 private:
  struct Selection {
    std::string selected;  // the story file the selection pass ends on; empty: none
    int stoppedAt = -1;    // the file that stopped the pass
  };

  // The number of files the title pass gets through before one stops it.
  size_t ListTitles(const std::vector<FoundStory>& stories, std::vector<std::string>& titles);
  // Where the selection pass ends for every title at once, in one walk over the files: the
  // pass for a title stops at the first file whose last title cannot be read, or at the first
  // file of that title whose summary fails; the last file of that title loaded before wins.
  class Selections {
   public:
    // Where the pass looking for `title` ends.
    Selection Of(const std::string& title) const;

    std::map<std::string, Selection> byTitle;  // the passes stopped or ended on a file
    int unreadable = -1;                       // the first file whose title cannot be read
  };
  Selections SelectAll(const std::vector<FoundStory>& stories);
  void CheckReachable(const std::vector<FoundStory>& stories, size_t listed);

  Report& report_;
};
