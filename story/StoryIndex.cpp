// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/StoryIndex.h"

#include <algorithm>
#include <atomic>

namespace {

// Generations are unique across indexes, so that one put in place of another is told apart.
std::atomic<uint64_t> lastGeneration{0};

}  // namespace

void StoryIndex::Start() {
  Forget();
  files_.clear();
  byTitle_.clear();
  searched_ = SearchedFolders{};
}

// The position is taken before files_ grows, so it is the index of the entry pushed next. Each
// title's positions therefore ascend, which the binary search in Next relies on.
void StoryIndex::Add(const std::string& folder, const std::string& name,
                     const std::string& lastTitle) {
  byTitle_[lastTitle].push_back(files_.size());
  files_.push_back({folder + name, folder});
}

// The entries stay in place until the next Start, and lookups do not test known_, so callers check
// Known first.
void StoryIndex::Forget() {
  known_ = false;
  generation_ = ++lastGeneration;
}

// `from` itself qualifies: with positions 2, 5 and 9, from 5 gives 5, from 6 gives 9 and from 10
// gives npos.
size_t StoryIndex::Next(const std::string& title, size_t from) const {
  const auto found = byTitle_.find(title);
  if (found == byTitle_.end()) return npos;
  const std::vector<size_t>& positions = found->second;
  const auto next = std::lower_bound(positions.begin(), positions.end(), from);
  return next == positions.end() ? npos : *next;
}

std::string StoryIndex::SelectedFor(const std::string& title) const {
  const auto found = byTitle_.find(title);
  if (found == byTitle_.end() || found->second.empty()) return {};
  return files_[found->second.back()].path;
}
