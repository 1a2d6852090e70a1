// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <utility>

namespace {

// What is worth a look: entries created, written, given other permissions, renamed in or out,
// deleted, and the folder itself deleted or moved. Reading (ours included) is none of these.
constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                             IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatcher::FolderWatcher(size_t maxFolders, RemoteTest isRemote, QObject* parent)
    : QObject(parent), maxFolders_(maxFolders), isRemote_(std::move(isRemote)) {}

FolderWatcher::FolderWatcher(QObject* parent)
    : FolderWatcher(DefaultWatchBound(), OnNetworkFileSystem, parent) {}

FolderWatcher::~FolderWatcher() {
  Stop();
}

void FolderWatcher::Stop() {
  delete notifier_;
  notifier_ = nullptr;
  // Closing the descriptor drops every watch at once.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  watchCount_ = 0;
}

void FolderWatcher::Watch(const std::vector<std::string>& folders) {
  Stop();
  seesEverything_ = false;
  if (folders.size() > maxFolders_) return;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  bool everything = true;
  for (const std::string& folder : folders) {
    // A watch there would report this machine's changes only: the folder is looked at again
    // instead.
    if (isRemote_ && isRemote_(folder)) {
      everything = false;
      continue;
    }
    if (inotify_add_watch(fd_, folder.c_str(), kEvents) >= 0) {
      ++watchCount_;
    } else {
      everything = false;
      // The user's allowance is used up: the others would fail alike.
      if (errno == ENOSPC) break;
    }
  }
  seesEverything_ = everything;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::ReadEvents);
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
      // A watch dropped because its folder went says nothing more than the deletion did.
      if (!(event->mask & IN_IGNORED)) changed = true;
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
