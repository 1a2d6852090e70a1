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

bool NeedsLook(const Met& met, EntryDetail detail) {
  return !(detail == EntryDetail::Kind && met.type == DT_REG);
}

// Describes the entry as ListFolder does; a plain file of a `Kind` listing is not looked at.
void Describe(int folderFd, EntryDetail detail, Met& met) {
  met.present = DescribeEntry(folderFd, met.name.c_str(), met.type, detail, met.rec);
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
