// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ReadOnlyFile.h"

#include "platform/files/StorySource.h"

// Adapts a SourceReader to callers that want a plain reason string instead of a FileError; Open
// must succeed before Read, which uses the reader it sets.
ReadOnlyFile::ReadOnlyFile() = default;

// Defined here because deleting the reader needs SourceReader's full type.
ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string& path, std::string& error) {
  FileError failure;
  std::unique_ptr<SourceReader> reader =
      OpenStoryFile(path, UINT64_MAX, kMaxPackedStoryBytes, failure);
  if (!reader) {
    error = failure.reason;
    return false;
  }
  reader_ = std::move(reader);
  return true;
}

long ReadOnlyFile::Read(char* buffer, size_t size, std::string& error) {
  FileError failure;
  const long n = reader_->Read(buffer, size, failure);
  if (n < 0) error = failure.reason;
  return n;
}
