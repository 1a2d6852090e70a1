// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/archive/StoryPack.h"
#include "platform/files/PackedFiles.h"

ReadOnlyFile::ReadOnlyFile() = default;

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) close(fd_);
}

bool ReadOnlyFile::Open(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = FileErrorReason(ENOENT);
    return false;
  }
  // O_NONBLOCK keeps the open of a pipe without writer (or of a device) from waiting.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOTDIR) return OpenPacked(path, error);
  if (fd < 0) {
    error = FileErrorReason(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = FileErrorReason(errno);
    close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? FileErrorReason(EISDIR) : kNotARegularFile;
    close(fd);
    return false;
  }
  if (fd_ >= 0) close(fd_);
  packed_.reset();
  fd_ = fd;
  return true;
}

// A component of the path is a regular file: it may be a story pack.
bool ReadOnlyFile::OpenPacked(const std::string& path, std::string& error) {
  FileError failure;
  std::unique_ptr<PackEntryReader> reader = OpenPackedFile(path, kMaxPackedStoryBytes, failure);
  if (!reader) {
    error = failure.reason;
    return false;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  packed_ = std::move(reader);
  return true;
}

long ReadOnlyFile::Read(char* buffer, size_t size, std::string& error) {
  if (packed_) {
    FileError failure;
    const long n = packed_->Read(buffer, size, failure);
    if (n < 0) error = failure.reason;
    return n;
  }
  for (;;) {
    const ssize_t n = read(fd_, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    error = FileErrorReason(errno);
    return -1;
  }
}
