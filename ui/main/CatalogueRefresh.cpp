// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CatalogueRefresh.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/Application.h"

namespace {

// Each call enters through Application::Guarded, as the window's handlers do.
class QtRefreshTimer : public RefreshTimer {
 public:
  QtRefreshTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // A copy: the call may start the wait again, with another `due`.
      const std::function<void()> due = due_;
      if (due) Application::Guarded(due);
    });
  }
  void Start(int ms, std::function<void()> due) override {
    due_ = std::move(due);
    timer_.start(ms);
  }
  void Soon(std::function<void()> work) override {
    QTimer::singleShot(0, &timer_, [work = std::move(work)] { Application::Guarded(work); });
  }

 private:
  QTimer timer_;
  std::function<void()> due_;
};

}  // namespace

CatalogueRefresh::CatalogueRefresh(Window window, FolderWatcher::RemoteTest isRemote)
    : window_(std::move(window)),
      isRemote_(std::move(isRemote)),
      timer_(std::make_unique<QtRefreshTimer>()) {}

CatalogueRefresh::~CatalogueRefresh() = default;

void CatalogueRefresh::UseTimer(std::unique_ptr<RefreshTimer> timer) {
  timer_ = std::move(timer);
}

void CatalogueRefresh::Start() {
  watcher_ = std::make_unique<FolderWatcher>(DefaultWatchBound(), isRemote_);
  QObject::connect(watcher_.get(), &FolderWatcher::Changed, watcher_.get(),
                   [this] { FoldersChanged(); });
  // A folder that changed between its listing and its watch is reported at once.
  WatchFolders(firstListing_);
  listFresh_ = true;
}

// The roots are awaited rather than watched as found: one that is not there now (a search
// meets nothing there) is watched for its coming.
void CatalogueRefresh::WatchFolders(FolderWatcher::Moment listed) {
  FolderWatcher::Awaited awaited;
  awaited.within = window_.home;
  if (window_.roots) awaited.folders = window_.roots();
  const std::vector<std::string>& awaitedFolders = awaited.folders;
  std::vector<std::string> folders;
  for (const std::string& folder : learned_.Folders())
    if (std::find(awaitedFolders.begin(), awaitedFolders.end(), folder) == awaitedFolders.end())
      folders.push_back(folder);
  watcher_->Watch(folders, listed, awaited);
}

void CatalogueRefresh::FoldersChanged() {
  // From now on a title change walks the folders, until the list has been built again.
  learned_.Forget();
  timer_->Start(kSettleMilliseconds, [this] { Run(); });
}

void CatalogueRefresh::Run() {
  if (!watcher_) return;  // the window was never filled (display refused)
  switch (state_) {
    case State::Running:
    case State::RunAgain:
      // The pass under way starts over when it ends (after the viewer has closed, when the
      // viewer was opened from within it).
      state_ = State::RunAgain;
      return;
    case State::Idle:
    case State::WaitingForViewer:
      if (window_.viewerShown()) {
        state_ = State::WaitingForViewer;
        return;
      }
      break;
  }
  StoryIndex fresh;
  std::vector<std::string> titles;
  FolderWatcher::Moment listed;
  // The folders watched stay watched while they are listed again: what changes in them
  // meanwhile is reported, and the pass starts over.
  do {
    state_ = State::Running;
    listed = FolderWatcher::ListingStart();
    titles = window_.collect(fresh);
  } while (state_ == State::RunAgain);
  state_ = State::Idle;
  learned_ = std::move(fresh);
  window_.show(titles);
  // A folder met for the first time is watched only now: what changed in it since it was
  // listed is reported at once.
  WatchFolders(listed);
  listFresh_ = true;
}

void CatalogueRefresh::ViewerClosed() {
  if (state_ != State::WaitingForViewer) return;
  state_ = State::Idle;
  timer_->Soon([this] { Run(); });
}

// Where the folders cannot be watched, they are looked at again whenever the user comes back
// to the window after leaving it.
void CatalogueRefresh::WindowActivation(bool active) {
  if (!watcher_) return;
  if (!active) {
    listFresh_ = false;
  } else if (!listFresh_ && !watcher_->SeesEverything()) {
    listFresh_ = true;
    timer_->Soon([this] { Run(); });
  }
}
