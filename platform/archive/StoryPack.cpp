// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/archive/StoryPack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/archive/EntryNames.h"

struct StoryPack::Archive {
  zip_t* zip = nullptr;
  // The archive's one file, owned by libzip's source, and what it was when it was read.
  int fd = -1;
  int64_t size = 0;
  int64_t timeNs = 0;
  // libzip reads every entry through the archive's one file: one reader at a time.
  std::mutex lock;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

namespace {

constexpr size_t kChunk = 64 * 1024;

// What is wrong with an archive or an entry, in French, for libzip's error code.
std::string ArchiveReason(int code, int systemError) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "ce n'est pas une archive zip";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return "archive abîmée";
    case ZIP_ER_MULTIDISK:
      return "archive en plusieurs morceaux";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "fichier chiffré";
    case ZIP_ER_COMPNOTSUPP:
      return "méthode de compression inconnue";
    case ZIP_ER_MEMORY:
      return "mémoire insuffisante";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
      return systemError ? FileErrorReason(systemError) : "erreur de lecture";
    default: {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      std::string text = std::string("archive illisible (") + zip_error_strerror(&error) + ")";
      zip_error_fini(&error);
      return text;
    }
  }
}

// An entry that cannot be read, for libzip's error.
FileError ArchiveError(zip_error_t* error) {
  return UnreadableFile(ArchiveReason(zip_error_code_zip(error), zip_error_code_system(error)));
}

}  // namespace

// One entry being read; keeps the archive open while it lives. Never gives more than the
// archive declares for the entry: an entry that unpacks to more is corrupt, and is found so
// as soon as it passes what it declares, not after all of it has been unpacked.
class PackEntryStream : public PackEntryReader {
 public:
  PackEntryStream(std::shared_ptr<StoryPack::Archive> archive, zip_file_t* file, uint64_t bound,
                  uint64_t declared)
      : archive_(std::move(archive)), file_(file), left_(bound), declaredLeft_(declared) {}
  ~PackEntryStream() override {
    std::lock_guard<std::mutex> hold(archive_->lock);
    zip_fclose(file_);
  }

  long Read(char* buffer, size_t size, FileError& error) override {
    if (size == 0) return 0;
    std::lock_guard<std::mutex> hold(archive_->lock);
    // One byte more than the bound is asked for, so that an entry longer than its bound is
    // seen as such, whatever its header says.
    const uint64_t wanted = left_ < size ? left_ + 1 : size;
    // libzip may give less than asked for before the end: the reader above takes a short
    // read as the end of the entry.
    uint64_t n = 0;
    while (n < wanted) {
      const zip_int64_t got = zip_fread(file_, buffer + n, wanted - n);
      if (got < 0) {
        error = ArchiveError(zip_file_get_error(file_));
        return -1;
      }
      if (got == 0) break;
      n += uint64_t(got);
    }
    if (uint64_t(n) > left_) {
      error = FileTooBig();
      return -1;
    }
    if (uint64_t(n) > declaredLeft_) {
      error = UnreadableFile(ArchiveReason(ZIP_ER_INCONS, 0));
      return -1;
    }
    left_ -= n;
    declaredLeft_ -= n;
    return long(n);
  }

 private:
  std::shared_ptr<StoryPack::Archive> archive_;
  zip_file_t* file_;
  uint64_t left_;
  uint64_t declaredLeft_;
};

StoryPack::~StoryPack() = default;

std::shared_ptr<StoryPack> StoryPack::Open(const std::string& path, std::string& error) {
  // Opened without blocking: a FIFO or a device under a pack's name is refused, not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = FileErrorReason(errno);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int why = errno;
    const bool statFailed = fstat(fd, &st) != 0;
    close(fd);
    error = statFailed            ? FileErrorReason(why)
            : S_ISDIR(st.st_mode) ? FileErrorReason(EISDIR)
                                  : kNotARegularFile;
    return nullptr;
  }
  // The archive is read through this descriptor itself, which is closed on exec: libzip's
  // own opening from a descriptor would read through a duplicate that is not.
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    const int why = errno;
    close(fd);
    error = FileErrorReason(why);
    return nullptr;
  }
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source = zip_source_filep_create(file, 0, -1, &zipError);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
  if (!zip) {
    // The source owns the file once made.
    if (source)
      zip_source_free(source);
    else
      fclose(file);
    error = ArchiveReason(zip_error_code_zip(&zipError), 0);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  std::shared_ptr<StoryPack> pack(new StoryPack);
  pack->path_ = path;
  pack->archive_ = std::make_shared<Archive>();
  pack->archive_->zip = zip;
  pack->archive_->fd = fd;
  pack->archive_->size = st.st_size;
  pack->archive_->timeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  pack->entries_.reserve(size_t(std::max<zip_int64_t>(count, 0)));
  // One entry for each of the archive's, so that an entry's index is libzip's: one whose
  // name or header cannot be read keeps an empty name, which nothing finds or lists.
  for (zip_int64_t i = 0; i < count; ++i) {
    PackEntry entry;
    zip_stat_t st;
    const char* raw = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    const char* guessed = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (raw && guessed && zip_stat_index(zip, zip_uint64_t(i), 0, &st) == 0) {
      const std::string stored = raw;
      // libzip gives the stored bytes back as they are when the name is marked as UTF-8, has
      // a Unicode Path field or is valid UTF-8; otherwise it reads them as code page 437.
      entry.name = DecodedEntryName(stored, std::strcmp(raw, guessed) == 0, entry.guessedCodePage);
      entry.directory = !stored.empty() && (stored.back() == '/' || stored.back() == '\\');
      entry.encrypted =
          (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
      entry.declaredSize = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
      entry.time = (st.valid & ZIP_STAT_MTIME) ? int64_t(st.mtime) : 0;
      if (!entry.directory && !entry.name.empty())
        pack->byName_.emplace(entry.name, pack->entries_.size());
    }
    pack->entries_.push_back(std::move(entry));
  }
  return pack;
}

bool StoryPack::FileChanged() const {
  struct stat st;
  if (fstat(archive_->fd, &st) != 0 || st.st_nlink == 0) return true;
  return st.st_size != archive_->size ||
         int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec != archive_->timeNs;
}

long StoryPack::Find(const std::string& name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? -1 : long(found->second);
}

std::unique_ptr<PackEntryReader> StoryPack::OpenEntry(size_t index, uint64_t bound,
                                                      FileError& error) const {
  if (index >= entries_.size()) {
    error = MissingFile();
    return nullptr;
  }
  const PackEntry& entry = entries_[index];
  if (entry.directory) {
    error = UnreadableFile(EISDIR);
    return nullptr;
  }
  if (entry.encrypted) {
    error = UnreadableFile(ArchiveReason(ZIP_ER_NOPASSWD, 0));
    return nullptr;
  }
  if (entry.declaredSize > bound) {
    error = FileTooBig();
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(archive_->lock);
  zip_file_t* file = zip_fopen_index(archive_->zip, index, 0);
  if (!file) {
    error = ArchiveError(zip_get_error(archive_->zip));
    return nullptr;
  }
  return std::make_unique<PackEntryStream>(archive_, file, bound, entry.declaredSize);
}

bool StoryPack::ReadEntry(size_t index, uint64_t bound, std::string& data, FileError& error) const {
  data.clear();
  std::unique_ptr<PackEntryReader> reader = OpenEntry(index, bound, error);
  if (!reader) return false;
  // The declared size is a hint only: the buffer grows with what is really read.
  data.reserve(size_t(
      std::min<uint64_t>(entries_[index].declaredSize, std::min<uint64_t>(bound, 64 << 20))));
  std::vector<char> chunk(kChunk);
  for (;;) {
    const long n = reader->Read(chunk.data(), chunk.size(), error);
    if (n < 0) {
      data.clear();
      return false;
    }
    if (n == 0) return true;
    data.append(chunk.data(), size_t(n));
  }
}

bool IsPackName(std::string_view name) {
  if (name.size() < 4) return false;
  static const char kExtension[] = ".zip";
  for (size_t i = 0; i < 4; ++i) {
    char c = name[name.size() - 4 + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}
