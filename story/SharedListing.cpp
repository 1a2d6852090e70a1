// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/SharedListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/files/StorySource.h"

namespace {

// Below this many entries to look at, the caller looks at them alone: a thread costs more
// than it saves on a local disk, and a story's own folder holds a few files at most.
constexpr size_t kEntriesForThreads = 16;

// One entry met by the listing, with what looking at it gave.
struct Met {
  std::string name;
  unsigned char type = DT_UNKNOWN;
  bool present = true;  // false: vanished between the listing and its look
  TSearchRec rec;
};

// Names in the order of a Windows directory: compared by their upper-case form, so '_' comes
// after letters; names equal but for case in byte order.
unsigned char FoldCase(unsigned char c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool NameBefore(const TSearchRec& a, const TSearchRec& b) {
  const size_t n = std::min(a.Name.size(), b.Name.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldCase(a.Name[i]), y = FoldCase(b.Name[i]);
    if (x != y) return x < y;
  }
  if (a.Name.size() != b.Name.size()) return a.Name.size() < b.Name.size();
  return a.Name < b.Name;
}

bool NeedsLook(const Met& met, EntryDetail detail) {
  return !(detail == EntryDetail::Kind && met.type == DT_REG);
}

// Describes the entry as ListFolder does; a plain file of a `Kind` listing is not looked at.
void Describe(int folderFd, EntryDetail detail, Met& met) {
  TSearchRec& rec = met.rec;
  rec = TSearchRec{};
  rec.Name = met.name;
  if (!NeedsLook(met, detail)) {
    if (met.name[0] == '.') rec.Attr |= faHidden;
    return;
  }
  struct stat st;
  // stat follows links, so a link to a folder is a folder; a dangling link is a file.
  if (fstatat(folderFd, met.name.c_str(), &st, 0) != 0 &&
      fstatat(folderFd, met.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    met.present = false;
    return;
  }
  if (met.name[0] == '.') rec.Attr |= faHidden;
  if (S_ISDIR(st.st_mode)) rec.Attr |= faDirectory;
  if (detail == EntryDetail::Full && faccessat(folderFd, met.name.c_str(), W_OK, 0) != 0)
    rec.Attr |= faReadOnly;
  rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  rec.Time = static_cast<int64_t>(st.st_mtime);
  rec.Device = static_cast<uint64_t>(st.st_dev);
  rec.Inode = static_cast<uint64_t>(st.st_ino);
}

// Whether the entry is an AppleDouble companion; only "._" names are opened, without blocking.
bool IsAppleDoubleEntry(int folderFd, const std::string& name) {
  if (name.compare(0, 2, "._") != 0) return false;
  const int fd = openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[4];
  struct stat st;
  const ssize_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read(fd, head, sizeof head) : 0;
  close(fd);
  return n > 0 && IsAppleDouble(name, head, size_t(n));
}

}  // namespace

std::vector<TSearchRec> ListFolderShared(const std::string& folder, const std::string& mask,
                                         EntryDetail detail, size_t threads) {
  std::vector<TSearchRec> entries;
  if (folder.size() >= PATH_MAX) return entries;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return entries;
  // The names first, as ListFolder keeps them: a plain file whose name cannot match is never
  // looked at.
  std::vector<Met> met;
  while (const dirent* entry = readdir(dir.get())) {
    if (entry->d_type == DT_REG) {
      if (!MatchesMask(entry->d_name, mask) && !IsSourceFileName(entry->d_name)) continue;
    } else if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    met.push_back({entry->d_name, entry->d_type, true, {}});
  }
  const int fd = dirfd(dir.get());
  // Then the looks, each entry taken by the next free thread.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < met.size();) {
      Describe(fd, detail, met[i]);
      Met& one = met[i];
      if (one.present && !(one.rec.Attr & faDirectory) &&
          (MatchesMask(one.name, mask) || IsSourceFileName(one.name)) &&
          IsAppleDoubleEntry(fd, one.name))
        one.present = false;
    }
  };
  const size_t looks = static_cast<size_t>(std::count_if(
      met.begin(), met.end(), [detail](const Met& m) { return NeedsLook(m, detail); }));
  std::vector<std::thread> helpers;
  if (looks >= kEntriesForThreads) {
    try {
      for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
    } catch (...) {
      // Refused: the threads started and the caller do it all.
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  for (Met& one : met) {
    if (!one.present) continue;
    if (!(one.rec.Attr & faDirectory) && !MatchesMask(one.name, mask) &&
        !IsSourceFileName(one.name))
      continue;
    entries.push_back(std::move(one.rec));
  }
  std::sort(entries.begin(), entries.end(), NameBefore);
  return entries;
}
