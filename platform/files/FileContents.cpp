// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FileContents.h"

#include <algorithm>
#include <memory>

#include "platform/files/StorySource.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

}  // namespace

FileRead ReadWholeFile(const std::string& path, uint64_t bound, std::string& data,
                       std::string& error) {
  data.clear();
  FileError failure;
  std::unique_ptr<SourceReader> reader = OpenStoryFile(path, bound, bound, failure);
  if (!reader) {
    error = failure.reason;
    return failure.kind;
  }
  // One byte more than the file's size is asked for: a file that grew meanwhile is read only
  // up to its bound. Where the size is not known, the buffer grows with what is read.
  const uint64_t most = bound == UINT64_MAX ? bound : bound + 1;
  const uint64_t hint = reader->SizeHint();
  data.resize(size_t(hint > 0 ? hint + 1 : std::min<uint64_t>(kChunk, most)));
  size_t filled = 0;
  for (;;) {
    const long n = reader->Read(data.data() + filled, data.size() - filled, failure);
    if (n < 0) {
      error = failure.reason;
      data.clear();
      return failure.kind;
    }
    if (n == 0) break;
    filled += size_t(n);
    if (filled == data.size()) data.resize(size_t(std::min<uint64_t>(data.size() * 2, most)));
  }
  data.resize(filled);
  return FileRead::Done;
}
