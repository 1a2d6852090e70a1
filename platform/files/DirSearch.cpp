// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/DirSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/StorySource.h"

namespace {

// Windows file systems order names by their upper-case form, so '_' comes after letters.
unsigned char FoldCase(unsigned char c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

}  // namespace

bool NameBefore(const TSearchRec& a, const TSearchRec& b) {
  const size_t n = std::min(a.Name.size(), b.Name.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldCase(a.Name[i]), y = FoldCase(b.Name[i]);
    if (x != y) return x < y;
  }
  if (a.Name.size() != b.Name.size()) return a.Name.size() < b.Name.size();
  return a.Name < b.Name;  // names equal but for case: any stable order will do
}

// The entry's record as a Windows directory search would give it, with what `detail` asks;
// false when the entry vanished between the listing and its stat. `type` is the one the
// listing gives: with `EntryDetail::Kind`, a plain file (DT_REG) needs no stat, while a link
// (DT_LNK) or an entry of unknown type (DT_UNKNOWN) is looked at, so that a link to a folder
// is a folder.
bool DescribeEntry(int folderFd, const char* name, unsigned char type, EntryDetail detail,
                   TSearchRec& rec) {
  if (detail == EntryDetail::Kind && type == DT_REG) {
    rec = TSearchRec{};
    rec.Name = name;
    if (name[0] == '.') rec.Attr |= faHidden;
    return true;
  }
  struct stat st;
  // stat follows links, so a link to a folder is a folder; a dangling link is a file.
  if (fstatat(folderFd, name, &st, 0) != 0 &&
      fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  rec.Name = name;
  rec.Attr = 0;
  const bool dotEntry = rec.Name == "." || rec.Name == "..";
  if (name[0] == '.' && !dotEntry) rec.Attr |= faHidden;
  if (S_ISDIR(st.st_mode)) rec.Attr |= faDirectory;
  if (detail == EntryDetail::Full && faccessat(folderFd, name, W_OK, 0) != 0)
    rec.Attr |= faReadOnly;
  rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  rec.Time = static_cast<int64_t>(st.st_mtime);
  rec.Device = static_cast<uint64_t>(st.st_dev);
  rec.Inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

// Whether the entry `name` of the open folder is an AppleDouble companion. Only "._" names
// are opened, without blocking, so a pipe under such a name is never waited on.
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

namespace {

// Reads `folder` once and describes the entries that `wanted` asks for, in name order.
// `wanted` is asked first with the name and the type the listing gives (DT_UNKNOWN when the
// file system does not say), so that entries of no interest are never looked at; then again
// with the described entry.
template <typename WantedName, typename WantedEntry>
std::vector<TSearchRec> ReadFolder(const std::string& folder, EntryDetail detail,
                                   WantedName wantedName, WantedEntry wantedEntry) {
  std::vector<TSearchRec> entries;
  if (folder.size() >= PATH_MAX) return entries;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return entries;
  TSearchRec rec;
  while (const dirent* entry = readdir(dir.get())) {
    if (!wantedName(entry->d_name, entry->d_type)) continue;
    if (!DescribeEntry(dirfd(dir.get()), entry->d_name, entry->d_type, detail, rec)) continue;
    if (!wantedEntry(rec)) continue;
    if (!(rec.Attr & faDirectory) && IsAppleDoubleEntry(dirfd(dir.get()), rec.Name)) continue;
    entries.push_back(std::move(rec));
  }
  std::sort(entries.begin(), entries.end(), NameBefore);
  return entries;
}

}  // namespace

std::vector<TSearchRec> ListFolder(const std::string& folder, const std::string& mask,
                                   EntryDetail detail) {
  return ReadFolder(
      folder, detail,
      [&mask](const char* name, unsigned char type) {
        // A plain file is wanted only when its name matches or it is a pack; a folder, a
        // link or an entry of unknown type must be looked at to know what it is.
        if (type == DT_REG) return MatchesMask(name, mask) || IsSourceFileName(name);
        return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
      },
      [&mask](const TSearchRec& rec) {
        return (rec.Attr & faDirectory) || MatchesMask(rec.Name, mask) ||
               IsSourceFileName(rec.Name);
      });
}

bool IsAppleDouble(const std::string& name, const char* head, size_t length) {
  static const unsigned char kMagic[4] = {0x00, 0x05, 0x16, 0x07};
  return name.compare(0, 2, "._") == 0 && length >= sizeof kMagic &&
         std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  // Windows lets "*.*" stand for every name, with or without a dot.
  if (mask == "*.*") return true;
  // Greedy match with one backtrack point: the last '*' seen.
  size_t n = 0, m = 0, starMask = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++m;
      ++n;
    } else if (starMask != std::string::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::string CurrentDirectory() {
  std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), free);
  if (!cwd) return {};
  std::string folder = cwd.get();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool FolderIdentity(const std::string& folder, uint64_t& device, uint64_t& inode) {
  struct stat st;
  if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}
