// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/FileSystems.h"

class QSocketNotifier;

// Says when something changes inside a set of folders: an entry that appears, is written,
// changes its permissions, is renamed or disappears directly inside one of them, or one of the
// folders itself goes. It says "changed" and nothing more; what to do about it is its user's.
// Watching is bounded: more folders than the bound are not watched at all, so a large library
// never takes the user's whole allowance of watches. Folders on a network file system are not
// watched either: a watch there reports only what this machine changes.
class FolderWatcher : public QObject {
  Q_OBJECT

 public:
  // Whether a folder lies where changes made by other machines are not reported (a network
  // file system).
  using RemoteTest = std::function<bool(const std::string& folder)>;

  explicit FolderWatcher(size_t maxFolders, RemoteTest isRemote, QObject* parent = nullptr);
  // The bound and the test that this system calls for (DefaultWatchBound,
  // OnNetworkFileSystem).
  explicit FolderWatcher(QObject* parent = nullptr);
  ~FolderWatcher() override;

  // Watches `folders` (each a path ending in '/') from now on, instead of those before.
  void Watch(const std::vector<std::string>& folders);
  // True when every change to the folders last given is reported: each is watched and none
  // lies on a network file system. When false, whoever uses the folders must look again from
  // time to time (when the user comes back to the window).
  bool SeesEverything() const { return seesEverything_; }
  // The number of folders watched now.
  size_t WatchCount() const { return watchCount_; }

 signals:
  void Changed();

 private:
  void Stop();
  void ReadEvents();

  size_t maxFolders_;
  RemoteTest isRemote_;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  size_t watchCount_ = 0;
  bool seesEverything_ = false;
};

// The most folders watched at once: a quarter of the user's allowance of inotify watches
// (other programs need theirs), and never more than 8,192.
size_t DefaultWatchBound();
