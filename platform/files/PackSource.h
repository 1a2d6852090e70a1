// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/files/StorySource.h"

class StoryPack;

// The story files of a story pack, read in place. Inner paths are the paths of its entries
// (see PackEntry::name); "..", "." and empty components are left out of what is asked for, ".."
// never climbing past the pack's root.
class PackSource : public StorySource {
 public:
  explicit PackSource(std::shared_ptr<const StoryPack> pack);
  ~PackSource() override;

  // The folders and files below `folder` as the pack's walk rule keeps them (SearchedEntries).
  std::vector<TSearchRec> List(const std::string& folder, const std::string& mask,
                               EntryDetail detail) const override;
  // TooBig when the entry declares more than `bound`, and when it unpacks past it.
  std::unique_ptr<SourceReader> Open(const std::string& inner, uint64_t bound,
                                     FileError& error) const override;
  // See ResolveInPack.
  std::string Resolve(const std::string& inner) const override;
  EntryKind Kind(const std::string& inner) const override;
  // In the archive's order, within what the stories of one pack may hold together
  // (EntriesWithinBound); a pack whose stories go past it gives one line on standard error
  // naming the first left out and how many are.
  bool ForEachFile(const std::string& mask, const SourceFileCallback& found) const override;

 private:
  std::shared_ptr<const StoryPack> pack_;
};
