// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/archive/StoryPack.h"
#include "platform/files/PackedFiles.h"
#include "platform/files/ReadOnlyFile.h"

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

constexpr size_t kChunk = 64 * 1024;

FileRead ReadPacked(const std::string& path, uint64_t bound, std::string& data,
                    std::string& error) {
  FileError failure;
  std::unique_ptr<PackEntryReader> reader = OpenPackedFile(path, bound, failure);
  for (long n = 0; reader;) {
    const size_t filled = data.size();
    data.resize(filled + kChunk);
    n = reader->Read(data.data() + filled, kChunk, failure);
    data.resize(filled + size_t(std::max(n, 0L)));
    if (n == 0) return FileRead::Done;
    if (n < 0) {
      data.clear();
      break;
    }
  }
  error = failure.reason;
  return failure.kind;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, uint64_t bound, std::string& data,
                       std::string& error) {
  data.clear();
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0 && errno == ENOTDIR) return ReadPacked(path, bound, data, error);
  if (file.get() < 0) {
    if (errno == ENOENT || errno == ENAMETOOLONG) return FileRead::Missing;
    error = FileErrorReason(errno);
    return FileRead::Unreadable;
  }
  struct stat st;
  if (fstat(file.get(), &st) != 0) {
    error = FileErrorReason(errno);
    return FileRead::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? FileErrorReason(EISDIR) : kNotARegularFile;
    return FileRead::Unreadable;
  }
  if (uint64_t(st.st_size) > bound) return FileRead::TooBig;
  // One byte more than the file's size is asked for: a file that grew meanwhile is read only
  // up to its bound.
  data.resize(size_t(st.st_size) + 1);
  size_t filled = 0;
  while (filled < data.size()) {
    const ssize_t n = read(file.get(), data.data() + filled, data.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = FileErrorReason(errno);
      data.clear();
      return FileRead::Unreadable;
    }
    if (n == 0) break;
    filled += size_t(n);
    if (filled > bound) {
      data.clear();
      return FileRead::TooBig;
    }
    if (filled == data.size()) data.resize(std::min<uint64_t>(data.size() * 2, bound + 1));
  }
  data.resize(filled);
  return FileRead::Done;
}
