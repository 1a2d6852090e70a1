// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/FileError.h"

class SourceReader;

// A story file opened for reading only, shared with any other reader. Only a regular file
// (or a link to one) opens: a pipe, device, socket or folder is refused at once, without
// waiting for a writer. The file is closed when the object goes. A path through a story pack
// (see StorySource.h) opens the pack's entry, read up to kMaxPackedStoryBytes.
class ReadOnlyFile {
 public:
  ReadOnlyFile();
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens `path`; false with the reason in `error` (in French, see FileErrorReason) when it
  // cannot be opened or is not a regular file.
  bool Open(const std::string& path, std::string& error);

  // Reads up to `size` bytes into `buffer`: the count read, 0 at the end of the file, or -1
  // with the reason in `error` (in French).
  long Read(char* buffer, size_t size, std::string& error);

 private:
  std::unique_ptr<SourceReader> reader_;
};

// No story file needs more: a packed story file past it is refused (it would be a
// compression bomb, read at every walk of the catalogue).
inline constexpr uint64_t kMaxPackedStoryBytes = uint64_t(64) << 20;
