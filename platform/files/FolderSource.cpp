// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FolderSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>

#include "platform/files/FilePaths.h"

namespace {

// A regular file being read, never past its bound.
class DiskReader : public SourceReader {
 public:
  // The reader owns `fd` from here on and closes it when destroyed; copying is deleted because a
  // second owner would close the same descriptor twice.
  DiskReader(int fd, uint64_t size, uint64_t bound) : fd_(fd), size_(size), left_(bound) {}
  ~DiskReader() override { close(fd_); }
  DiskReader(const DiskReader&) = delete;
  DiskReader& operator=(const DiskReader&) = delete;

  long Read(char* buffer, size_t size, FileError& error) override {
    // One byte more than the bound is asked for, so that a file that grew past it is seen.
    const size_t wanted = left_ < size ? size_t(left_) + 1 : size;
    for (;;) {
      const ssize_t n = read(fd_, buffer, wanted);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = UnreadableFile(errno);
        return -1;
      }
      // With 10 bytes left and a large buffer, 11 are asked for: up to 10 pass, while 11 show that
      // the file goes past its bound. At 0 left one byte is still asked for, so a file of exactly
      // the bound ends with a plain 0.
      if (uint64_t(n) > left_) {
        error = FileTooBig();
        return -1;
      }
      left_ -= uint64_t(n);
      return long(n);
    }
  }

  uint64_t SizeHint() const override { return size_; }

 private:
  int fd_;
  uint64_t size_;
  uint64_t left_;
};

// A search of the folders below a root: each folder entered once, by device and inode.
struct FolderWalk {
  const std::string& mask;
  const SourceFileCallback& found;
  // A folder reached by a second path is already in this set and is skipped, so a loop of folders
  // ends.
  std::set<std::pair<uint64_t, uint64_t>> entered;

  bool Walk(const std::string& folder) {
    const std::vector<TSearchRec> entries = ListFolder(folder, mask);
    for (const TSearchRec& rec : entries) {
      if (rec.Attr & faDirectory) continue;
      // A pack is walked first, then its own name is tested against `mask` like that of any other
      // file.
      if (IsSourceFileName(rec.Name) && !ForEachFileOfSource(folder + rec.Name, mask, found))
        return false;
      if (MatchesMask(rec.Name, mask) && !found(folder, rec)) return false;
    }
    // A second pass over the same list puts this folder's files before those of its sub-folders.
    // The name test comes first, so a hidden folder is never recorded as entered.
    for (const TSearchRec& rec : entries)
      if ((rec.Attr & faDirectory) && WalkEntersFolder(rec.Name) &&
          entered.emplace(rec.Device, rec.Inode).second && !Walk(folder + rec.Name + '/'))
        return false;
    return true;
  }
};

}  // namespace

EntryKind KindOnDisk(const std::string& path, int& errnum) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    errnum = path.empty() ? ENOENT : errno;
    return EntryKind::None;
  }
  return S_ISREG(st.st_mode)   ? EntryKind::File
         : S_ISDIR(st.st_mode) ? EntryKind::Folder
                               : EntryKind::Other;
}

std::vector<TSearchRec> FolderSource::List(const std::string& folder, const std::string& mask,
                                           EntryDetail detail) const {
  return ListFolder(root_ + folder, mask, detail);
}

std::unique_ptr<SourceReader> FolderSource::Open(const std::string& inner, uint64_t bound,
                                                 FileError& error) const {
  const std::string path = root_ + inner;
  if (path.empty()) {
    error = MissingFile();
    return nullptr;
  }
  // O_NONBLOCK keeps the open of a pipe without writer (or of a device) from waiting.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // `errno` is saved before another call can change it. OpenStoryFile relies on ENOTDIR reaching
    // it in the error to know that the path may go on inside a pack.
    const int why = errno;
    error = why == ENOENT || why == ENOTDIR || why == ENAMETOOLONG ? MissingFile(why)
                                                                   : UnreadableFile(why);
    return nullptr;
  }
  struct stat st;
  // Asking the descriptor rather than the path means that the type and size checked are those of
  // the file that will be read, even if the path is replaced meanwhile.
  if (fstat(fd, &st) != 0) {
    error = UnreadableFile(errno);
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? UnreadableFile(EISDIR) : UnreadableFile(kNotARegularFile);
    close(fd);
    return nullptr;
  }
  if (uint64_t(st.st_size) > bound) {
    error = FileTooBig();
    close(fd);
    return nullptr;
  }
  return std::make_unique<DiskReader>(fd, uint64_t(st.st_size), bound);
}

std::string FolderSource::Resolve(const std::string& inner) const {
  // The whole path is resolved, then the root is cut off by its length: with the root "/x/", a
  // result of "/x/a.krn" gives "a.krn".
  return ResolveStoryPath(root_ + inner).substr(root_.size());
}

EntryKind FolderSource::Kind(const std::string& inner) const {
  int errnum = 0;
  return KindOnDisk(root_ + inner, errnum);
}

bool FolderSource::ForEachFile(const std::string& mask, const SourceFileCallback& found) const {
  FolderWalk walk{mask, found, {}};
  uint64_t device = 0, inode = 0;
  // The root is recorded first, so that a folder below leading back to it is not walked again.
  if (FolderIdentity(root_, device, inode)) walk.entered.emplace(device, inode);
  return walk.Walk(root_);
}
