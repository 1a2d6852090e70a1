// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "story/Dirscan.h"

// What the first catalogue pass learned of the story folders: every story file it read whole,
// in search order, with the last of its titles (the one the second pass compares), and the
// folders it entered. A title change asks it which files the second pass would load and reads
// those alone. It holds only while the folders stay as they were: whoever sees them change
// makes it forget, and the second pass then walks the folders again.
class StoryIndex {
 public:
  struct StoryFileEntry {
    std::string path;    // the story file's full path
    std::string folder;  // its folder, ending in '/'
  };
  static constexpr size_t npos = static_cast<size_t>(-1);

  // A first pass begins: everything learned before is dropped.
  void Start();
  // The pass read the whole of the story file `folder` + `name`; `lastTitle` is empty when the
  // file has no title.
  void Add(const std::string& folder, const std::string& name, const std::string& lastTitle);
  // The pass ended, at the end of the search or at the first file it could not read: what it
  // learned can be used.
  void Finish() { known_ = true; }
  // The folders changed (or may have): nothing learned is used any more.
  void Forget();

  // Whether what was learned can be used.
  bool Known() const { return known_; }
  // Changes with every Start and Forget, and differs from every other index's, so that a user
  // of the entries can tell when they went.
  uint64_t Generation() const { return generation_; }
  // The position, at `from` or after it, of the next story file whose last title is `title`;
  // npos when there is none.
  size_t Next(const std::string& title, size_t from) const;
  const StoryFileEntry& At(size_t position) const { return files_[position]; }
  // The story file the second pass would select for `title`: the last whose last title it
  // is; empty when none.
  std::string SelectedFor(const std::string& title) const;
  size_t Size() const { return files_.size(); }

  // The folders the pass searched, shared by its runs over the roots.
  SearchedFolders& Searched() { return searched_; }
  const std::vector<std::string>& Folders() const { return searched_.paths; }

 private:
  std::vector<StoryFileEntry> files_;
  std::unordered_map<std::string, std::vector<size_t>> byTitle_;  // positions, ascending
  SearchedFolders searched_;
  bool known_ = false;
  uint64_t generation_ = 0;
};
