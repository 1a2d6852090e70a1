// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/files/StorySource.h"

// The story files in a folder of the disk and below it. Inner paths follow the folder's
// path: the source of "" reads paths as they are.
class FolderSource : public StorySource {
 public:
  // `root`: "" or a folder's path ending in '/'.
  explicit FolderSource(std::string root) : root_(std::move(root)) {}

  // ListFolder of the folder below the root.
  std::vector<TSearchRec> List(const std::string& folder, const std::string& mask,
                               EntryDetail detail) const override;
  // Only a regular file (or a link to one) opens, without blocking: a pipe, device, socket or
  // folder is refused at once, not waited on. TooBig when the file's size is past `bound`,
  // and when it grows past it while it is read.
  std::unique_ptr<SourceReader> Open(const std::string& inner, uint64_t bound,
                                     FileError& error) const override;
  // See ResolveStoryPath: a story pack met on the way is looked into.
  std::string Resolve(const std::string& inner) const override;
  EntryKind Kind(const std::string& inner) const override;
  // Depth first, files before sub-folders, as ListFolder orders them; each folder entered
  // once, however it is reached; the story packs met are walked at their place.
  bool ForEachFile(const std::string& mask, const SourceFileCallback& found) const override;

 private:
  std::string root_;
};

// What is at `path` on disk (links followed); None with the system's error number in `errnum`
// when nothing is.
EntryKind KindOnDisk(const std::string& path, int& errnum);
