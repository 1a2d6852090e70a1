// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FolderWatcher.h"
#include "story/StoryIndex.h"

// The timers of the refresh. Tests give one that they fire by hand.
class RefreshTimer {
 public:
  virtual ~RefreshTimer() = default;
  // Calls `due` once, `ms` milliseconds from now, in place of any wait under way.
  virtual void Start(int ms, std::function<void()> due) = 0;
  // Calls `work` once from the event loop, when what runs now is over, whatever the wait.
  virtual void Soon(std::function<void()> work) = 0;
};

// The title list following the story folders while the program runs: a story copied in,
// changed or removed shows without a restart. It keeps what the last pass over the folders
// learned, watches the folders that pass searched, and builds the list again once their changes
// have settled, never while the viewer is shown. Folders that cannot be watched are looked at
// again when the user comes back to the window.
class CatalogueRefresh {
 public:
  // Changes come in bursts (a folder of stories copied in makes dozens): the list is built again
  // once they have settled for this long.
  static constexpr int kSettleMilliseconds = 300;

  // Idle: nothing to do. Running: a pass is under way (it handles messages, so anything may
  // happen meanwhile). RunAgain: the folders changed while it ran; it starts over when it ends.
  // WaitingForViewer: asked for while the viewer was shown; it runs once the viewer has closed.
  enum class State { Idle, Running, RunAgain, WaitingForViewer };

  // What the refresh needs of the main window.
  struct Window {
    // Whether the viewer is shown: the list does not change under it.
    std::function<bool()> viewerShown;
    // One pass over the story folders, as the first: its titles in search order, and what it
    // learned in `learned`.
    std::function<std::vector<std::string>(StoryIndex& learned)> collect;
    // Shows the titles of a pass, once Learned() holds what the pass learned.
    std::function<void(const std::vector<std::string>& titles)> show;
    // The roots of the search (each ending in '/'). One that is not there, such as the user's
    // story folder before it is first made, is watched for: it is searched from the first pass
    // after it comes.
    std::function<std::vector<std::string>()> roots;
    // How far up the watch for an awaited root may go to see it come: the user's home folder,
    // ending in '/'; empty: it is not watched for.
    std::string home;
  };

  // `isRemote` tells the folders whose changes a watch would not report.
  CatalogueRefresh(Window window, FolderWatcher::RemoteTest isRemote);
  ~CatalogueRefresh();
  CatalogueRefresh(const CatalogueRefresh&) = delete;
  CatalogueRefresh& operator=(const CatalogueRefresh&) = delete;

  // What the last pass learned; the first pass, made by the window, fills it before Start.
  StoryIndex& Learned() { return learned_; }
  State Current() const { return state_; }
  void UseTimer(std::unique_ptr<RefreshTimer> timer);

  // The first pass is over: the folders it searched are watched from now on.
  void Start();
  // The folders changed: what was learned no longer holds, and the list is built again once the
  // changes have settled.
  void FoldersChanged();
  // Builds the list again now, keeping the chosen title; later when it cannot now (above).
  void Run();
  // The viewer has closed: a refresh that waited for it runs.
  void ViewerClosed();
  // The window was left (`active` false) or the user came back to it.
  void WindowActivation(bool active);

 private:
  // The folders the last pass searched are watched, and the roots not there watched for.
  void WatchFolders(FolderWatcher::Moment listed);

  Window window_;
  FolderWatcher::RemoteTest isRemote_;
  std::unique_ptr<RefreshTimer> timer_;
  std::unique_ptr<FolderWatcher> watcher_;  // from Start on
  StoryIndex learned_;
  // When the first pass began to list the folders: before the window's creation ended.
  FolderWatcher::Moment firstListing_ = FolderWatcher::ListingStart();
  State state_ = State::Idle;
  bool listFresh_ = false;  // the list was built since the window was last left
};
