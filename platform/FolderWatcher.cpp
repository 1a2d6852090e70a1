// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderWatcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <utility>

namespace {

// What is worth a look: entries created, written, given other permissions, renamed in or out,
// deleted, and the folder itself deleted or moved. Reading (ours included) is none of these.
constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                             IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// FAT stamps its files to the even second.
constexpr int64_t kCoarsestStampSeconds = 2;

bool ChangedSince(const struct stat& status, const FolderWatcher::Moment& since) {
  // The change time: every change to an entry moves it, and nobody can set it back.
  return FolderWatcher::Moment{status.st_ctim.tv_sec, status.st_ctim.tv_nsec} >= since;
}

// Whether the folder, or an entry in it (links followed), changed at `since` or later. A
// folder that cannot be looked at may have: it is said to.
bool FolderChangedSince(const std::string& folder, const FolderWatcher::Moment& since) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return true;
  }
  struct stat status;
  bool changed = fstat(fd, &status) != 0 || ChangedSince(status, since);
  while (!changed) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // An entry gone meanwhile changed its folder, which says so.
    if (fstatat(fd, entry->d_name, &status, 0) == 0) changed = ChangedSince(status, since);
  }
  closedir(dir);
  return changed;
}

bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The way to a folder that is not there: its nearest existing ancestor, and the name of the
// next folder from there. Empty when no ancestor exists within the bound.
struct Way {
  std::string ancestor;  // ending in '/'
  std::string next;
};

// `folder` and `within` end in '/'; the ancestor is `within` or a folder below it.
Way NearestAncestor(const std::string& folder, const std::string& within) {
  if (within.empty() || folder.size() <= within.size() ||
      folder.compare(0, within.size(), within) != 0)
    return {};
  std::string path = folder;
  while (path.size() > within.size()) {
    path.pop_back();  // its final '/'
    const size_t slash = path.rfind('/');
    std::string parent = path.substr(0, slash + 1);
    if (parent.size() < within.size()) return {};
    if (IsFolder(parent)) return {parent, path.substr(slash + 1)};
    path = std::move(parent);
  }
  return {};
}

}  // namespace

FolderWatcher::Moment FolderWatcher::ListingStart() {
  // The coarse clock is the one the kernel stamps changes with: a change made after this
  // call is never stamped before what it gives.
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return {now.tv_sec - kCoarsestStampSeconds, now.tv_nsec};
}

FolderWatcher::FolderWatcher(size_t maxFolders, RemoteTest isRemote, QObject* parent)
    : QObject(parent), maxFolders_(maxFolders), isRemote_(std::move(isRemote)) {}

FolderWatcher::FolderWatcher(QObject* parent)
    : FolderWatcher(DefaultWatchBound(), OnNetworkFileSystem, parent) {}

FolderWatcher::~FolderWatcher() {
  delete notifier_;
  // Closing the descriptor drops every watch at once.
  if (fd_ >= 0) close(fd_);
}

bool FolderWatcher::Open() {
  if (fd_ >= 0) return true;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::ReadEvents);
  return true;
}

void FolderWatcher::Watch(const std::vector<std::string>& folders, Moment listed,
                          const Awaited& awaited) {
  seesEverything_ = false;
  watchCount_ = 0;
  // Watched whole: the folders given, and those awaited that are there now.
  std::vector<std::string> whole = folders;
  std::vector<Way> ways;
  for (const std::string& folder : awaited.folders) {
    if (IsFolder(folder))
      whole.push_back(folder);
    else
      ways.push_back(NearestAncestor(folder, awaited.within));
  }
  std::set<int> held;                             // every watch held from now on
  std::map<int, std::set<std::string>> wayNames;  // those held for the way to awaited folders only
  std::vector<std::string> fresh;                 // watched whole only from now on
  std::vector<std::string> onTheWay;              // the next folders on those ways
  bool everything = whole.size() + ways.size() <= maxFolders_ && Open();
  bool full = false;  // the user's allowance is used up: further watches would fail alike
  const auto add = [&](const std::string& folder) {
    // A watch there would report this machine's changes only: the folder is looked at again
    // instead.
    if (full || (isRemote_ && isRemote_(folder))) return -1;
    // A folder watched already keeps its watch (the same descriptor comes back).
    const int watch = inotify_add_watch(fd_, folder.c_str(), kEvents);
    if (watch >= 0)
      ++watchCount_;
    else
      full = errno == ENOSPC;
    return watch;
  };
  if (everything) {
    for (const std::string& folder : whole) {
      const int watch = add(folder);
      if (watch < 0) {
        everything = false;
        continue;
      }
      if (held.insert(watch).second && !watches_.count(watch)) fresh.push_back(folder);
    }
    for (const Way& way : ways) {
      const int watch = way.ancestor.empty() ? -1 : add(way.ancestor);
      if (watch < 0) {
        everything = false;
        continue;
      }
      onTheWay.push_back(way.ancestor + way.next);
      // A folder watched whole reports everything already.
      if (held.insert(watch).second || wayNames.count(watch)) wayNames[watch].insert(way.next);
    }
  }
  // The watches given up; what they reported already stays to be read, and is told apart as
  // before until the kernel says it has dropped them.
  for (const int watch : watches_)
    if (!held.count(watch)) inotify_rm_watch(fd_, watch);
  for (const int watch : held) {
    const auto names = wayNames.find(watch);
    if (names == wayNames.end())
      ways_.erase(watch);
    else
      ways_[watch] = names->second;
  }
  watches_ = std::move(held);
  seesEverything_ = everything;
  // Watched from now on: what changed between the listing and now was reported to nobody.
  const bool missed =
      std::any_of(fresh.begin(), fresh.end(),
                  [&](const std::string& folder) { return FolderChangedSince(folder, listed); }) ||
      std::any_of(onTheWay.begin(), onTheWay.end(), IsFolder);
  if (missed) emit Changed();
}

bool FolderWatcher::Reported(int watch, uint32_t mask, const char* name) const {
  const auto way = ways_.find(watch);
  // A folder watched whole (or the kernel's queue overflowed: anything may have changed).
  if (way == ways_.end()) return true;
  if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) return true;
  return name && way->second.count(name);
}

void FolderWatcher::ReadEvents() {
  alignas(inotify_event) char buffer[16 * 1024];
  bool changed = false;
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // A watch dropped because its folder went (or given up) says nothing more than the
      // deletion did; its descriptor is free again.
      if (event->mask & IN_IGNORED) {
        watches_.erase(event->wd);
        ways_.erase(event->wd);
      } else if (Reported(event->wd, event->mask, event->len > 0 ? event->name : nullptr)) {
        changed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (changed) emit Changed();
}

size_t DefaultWatchBound() {
  size_t allowance = 8192;  // the kernel's long-standing default
  std::ifstream limit("/proc/sys/fs/inotify/max_user_watches");
  long long value = 0;
  if (limit >> value && value > 0) allowance = static_cast<size_t>(value);
  return std::min<size_t>(allowance / 4, 8192);
}
