#include "platform/files/DirSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

struct DirSearch::State {
  std::vector<TSearchRec> entries;
  size_t next = 0;
};

namespace {

// Windows file systems order names by their upper-case form, so '_' comes after letters.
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
  return a.Name < b.Name;  // names equal but for case: any stable order will do
}

// The entry's record as a Windows directory search would give it; false when the entry
// vanished between the listing and its stat.
bool DescribeEntry(int folderFd, const char* name, TSearchRec& rec) {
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
  if (faccessat(folderFd, name, W_OK, 0) != 0) rec.Attr |= faReadOnly;
  rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  rec.Time = static_cast<int64_t>(st.st_mtime);
  rec.Device = static_cast<uint64_t>(st.st_dev);
  rec.Inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool Allowed(uint32_t attr, uint32_t allowed) {
  const uint32_t restricted = faHidden | faSysFile | faVolumeID | faDirectory;
  return (attr & restricted & ~allowed) == 0;
}

}  // namespace

DirSearch::DirSearch(const std::string& folder, const std::string& mask, uint32_t allowed)
    : state_(std::make_unique<State>()) {
  if (folder.size() >= PATH_MAX) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return;
  TSearchRec rec;
  while (const dirent* entry = readdir(dir.get())) {
    if (!MatchesMask(entry->d_name, mask)) continue;
    if (!DescribeEntry(dirfd(dir.get()), entry->d_name, rec)) continue;
    if (Allowed(rec.Attr, allowed)) state_->entries.push_back(rec);
  }
  std::sort(state_->entries.begin(), state_->entries.end(), NameBefore);
}

DirSearch::~DirSearch() = default;

bool DirSearch::Next(TSearchRec& rec) {
  if (state_->next >= state_->entries.size()) return false;
  rec = std::move(state_->entries[state_->next++]);
  return true;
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
