#pragma once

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
  Selection Select(const std::vector<FoundStory>& stories, const std::string& title);
  void CheckReachable(const std::vector<FoundStory>& stories, size_t listed);

  Report& report_;
};
