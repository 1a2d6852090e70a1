// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files/FileSystems.h"

class QSocketNotifier;

// Says when something changes inside a set of folders: an entry that appears, is written,
// changes its permissions, is renamed or disappears directly inside one of them, or one of the
// folders itself goes. It says "changed" and nothing more; what to do about it is its user's.
// A folder that does not exist yet can be awaited: its nearest existing ancestor is watched for
// the next folder on the way to it, and only for that, so that its coming is said.
// Watching is bounded: more folders than the bound are not watched at all, so a large library
// never takes the user's whole allowance of watches. Folders on a network file system are not
// watched either: a watch there reports only what this machine changes.
class FolderWatcher : public QObject {
  Q_OBJECT

 public:
  // Whether a folder lies where changes made by other machines are not reported (a network
  // file system).
  using RemoteTest = std::function<bool(const std::string& folder)>;

  // A moment on the clock that the file system stamps its changes with.
  struct Moment {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    auto operator<=>(const Moment&) const = default;
  };
  // The moment from which a change may be missed by a listing that begins now: now, less the
  // coarsest stamp a local file system gives (FAT's two seconds), so that a change made from
  // now on is never stamped before it.
  static Moment ListingStart();

  explicit FolderWatcher(size_t maxFolders, RemoteTest isRemote, QObject* parent = nullptr);
  // The bound and the test that this system calls for (DefaultWatchBound,
  // OnNetworkFileSystem).
  explicit FolderWatcher(QObject* parent = nullptr);
  ~FolderWatcher() override;

  // Watches `folders` (each a path ending in '/') from now on, instead of those before; they
  // were listed from `listed` on (ListingStart, taken before the listing). A folder watched
  // before keeps its watch, and changes made before this call are reported even when their
  // folder is no longer watched: nothing is lost while the folders are listed again. A folder
  // watched only from now on may have changed after it was listed: when it, or an entry in it,
  // has changed since `listed`, Changed is emitted before this returns.
  //
  // Each of `awaited` (paths ending in '/') is watched as above when it is a folder now. When it
  // is not, its nearest existing ancestor at or below `within` (ending in '/'; empty: none) is
  // watched for the next folder on the way: its creation, its arrival by a rename, or the
  // ancestor itself going is reported, and nothing else that happens there. When that next
  // folder is there already by the time the ancestor is watched, Changed is emitted before this
  // returns. An awaited folder without such an ancestor is not watched.
  struct Awaited {
    std::vector<std::string> folders;
    std::string within;
  };
  void Watch(const std::vector<std::string>& folders, Moment listed, const Awaited& awaited = {});
  // True when every change to the folders last given is reported: each is watched and none
  // lies on a network file system. When false, whoever uses the folders must look again from
  // time to time (when the user comes back to the window).
  bool SeesEverything() const { return seesEverything_; }
  // The number of folders watched now.
  size_t WatchCount() const { return watchCount_; }

 signals:
  void Changed();

 private:
  bool Open();
  void ReadEvents();
  // Whether the event (with its name, when it has one) says something the watcher reports.
  bool Reported(int watch, uint32_t mask, const char* name) const;

  size_t maxFolders_;
  RemoteTest isRemote_;
  // One descriptor for the watcher's life: the changes it holds outlast every new set of
  // folders.
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  std::set<int> watches_;  // the watch descriptors held now
  // The watches of ancestors of awaited folders, held or given up (until the kernel confirms it
  // has dropped them): the names of the folders on the way, the only entries they report.
  std::map<int, std::set<std::string>> ways_;
  size_t watchCount_ = 0;
  bool seesEverything_ = false;
};

// The most folders watched at once: a quarter of the user's allowance of inotify watches
// (other programs need theirs), and never more than 8,192.
size_t DefaultWatchBound();
