// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/StoryReadAhead.h"

#include <utility>

#include "platform/files/ReadOnlyFile.h"
#include "platform/files/StorySource.h"
#include "story/LineReader.h"
#include "story/SharedListing.h"

namespace {

// The threads that look at the entries of one folder, the lister's own included.
constexpr size_t kListingThreads = 8;

}  // namespace

StoryReadAhead::StoryReadAhead(const std::vector<std::string>& roots, const std::string& mask,
                               SearchedFolders& searched, size_t readers, size_t window,
                               Means means)
    : window_(window == 0 ? 1 : window),
      means_(std::move(means)),
      roots_(roots),
      searched_(searched),
      mask_(mask) {
  // The folders are listed with their entries looked at on several threads: a folder of many
  // story folders (a class's share) is otherwise looked at one round trip after another.
  if (!means_.list)
    means_.list = [](const std::string& folder, const std::string& listMask, EntryDetail detail) {
      return ListFolderShared(folder, listMask, detail, kListingThreads);
    };
  if (!means_.startThread)
    means_.startThread = [](std::function<void()> work) { return std::thread(std::move(work)); };
  // A thread that the system refuses (its limit reached) means fewer readers, or none, and the
  // walk made by the caller when no thread is left for it: the pass goes on, slower. The
  // readers come first, so that the walk knows how many there are from its start.
  try {
    workers_.reserve(readers + 1);
    for (; readers_ < readers; ++readers_)
      workers_.push_back(means_.startThread([this] { ReadFiles(); }));
  } catch (...) {
  }
  try {
    workers_.reserve(workers_.size() + 1);
    workers_.push_back(means_.startThread([this] { Walk(); }));
  } catch (...) {
    walkByCaller_ = true;
  }
}

StoryReadAhead::~StoryReadAhead() {
  Stop();
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
}

void StoryReadAhead::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

void StoryReadAhead::Walk() {
  const std::vector<std::string>& roots = roots_;
  const std::string& mask = mask_;
  SearchedFolders& searched = searched_;
  searched.list = [this, &searched](const std::string& folder, const std::string& listMask,
                                    EntryDetail detail) {
    return ListForWalk(folder, listMask, detail, searched);
  };
  const FoundFileCallback found = [this](const std::string& folder, const TSearchRec& rec) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    items_.push_back({{folder, rec.Name, false, nullptr, 0}, State::Listed});
    changed_.notify_all();
    return true;
  };
  try {
    for (const std::string& root : roots) {
      FindFiles(root, mask, found, EntryDetail::Kind, searched);
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
    }
  } catch (const Stopped&) {
    // Asked to stop: no folder is listed after the one listed then.
  } catch (...) {
    // Out of memory while listing: the pass ends with the files met so far.
  }
  searched.list = nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  walked_ = true;
  changed_.notify_all();
}

std::vector<TSearchRec> StoryReadAhead::ListForWalk(const std::string& folder,
                                                    const std::string& mask, EntryDetail detail,
                                                    const SearchedFolders& searched) {
  std::vector<TSearchRec> entries;
  std::unique_lock<std::mutex> lock(mutex_);
  // The walk stops before its next folder, however many are left to list.
  if (stopping_) throw Stopped{};
  const auto ahead = listings_.find(folder);
  if (ahead == listings_.end() || ahead->second.state == State::Listed) {
    // Not asked for, or no worker has taken it yet: the walk lists it itself.
    if (ahead != listings_.end()) listings_.erase(ahead);
    lock.unlock();
    entries = means_.list(folder, mask, detail);
    lock.lock();
  } else {
    changed_.wait(lock, [&] { return ahead->second.state == State::Read; });
    entries = std::move(ahead->second.entries);
    listings_.erase(ahead);
  }
  // The sub-folders the walk will enter, as it decides (Dirscan): folders, neither hidden nor
  // system, not entered yet. Each is listed ahead once, when there are readers to do it.
  for (const TSearchRec& rec : entries) {
    if (readers_ == 0) break;
    if (!(rec.Attr & faDirectory) || (rec.Attr & (faSysFile | faVolumeID))) continue;
    if (!WalkEntersFolder(rec.Name) || searched.identities.count({rec.Device, rec.Inode})) continue;
    const std::string sub = folder + rec.Name + "/";
    if (listings_.emplace(sub, Listing{}).second) toList_.push_back(sub);
  }
  detail_ = detail;
  changed_.notify_all();
  return entries;
}

// Lists the first folder waiting, if any; false when none waits. Called with the lock held.
bool StoryReadAhead::ListOneAhead(std::unique_lock<std::mutex>& lock) {
  while (!toList_.empty()) {
    const std::string folder = std::move(toList_.front());
    toList_.pop_front();
    const auto listing = listings_.find(folder);
    if (listing == listings_.end() || listing->second.state != State::Listed) continue;
    listing->second.state = State::Reading;
    const EntryDetail detail = detail_;
    lock.unlock();
    std::vector<TSearchRec> entries = means_.list(folder, mask_, detail);
    lock.lock();
    // The map keeps its elements where they are while others come and go.
    listing->second.entries = std::move(entries);
    listing->second.state = State::Read;
    changed_.notify_all();
    return true;
  }
  return false;
}

void StoryReadAhead::ReadFiles() {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto canRead = [this] {
    return nextToRead_ < given_ + items_.size() && nextToRead_ < given_ + window_;
  };
  for (;;) {
    // Waits for a file to read within the window, or for the end of the search with every
    // file taken.
    changed_.wait(lock, [&] {
      return stopping_ || !toList_.empty() || canRead() ||
             (walked_ && nextToRead_ >= given_ + items_.size());
    });
    if (stopping_) return;
    // Listings first: the walk waits for them before it meets more files.
    if (ListOneAhead(lock)) continue;
    if (!canRead()) {
      if (walked_ && nextToRead_ >= given_ + items_.size()) return;
      continue;
    }
    // The item stays where it is until it has been read: Next waits for it, and the deque
    // keeps references to its elements as others are added at its end.
    Item& item = items_[nextToRead_++ - given_];
    item.state = State::Reading;
    StoryFile file{item.file.folder, item.file.name, false, nullptr, 0};
    lock.unlock();
    ReadAhead(file);
    lock.lock();
    item.file = std::move(file);
    item.state = State::Read;
    changed_.notify_all();
  }
}

// The first chunk of the file, as the line reader would read it; a file that fills the chunk is
// left to the caller, so that memory stays bounded whatever the files' sizes.
void StoryReadAhead::ReadAhead(StoryFile& file) {
  ReadOnlyFile reader;
  std::string error;
  if (!reader.Open(file.folder + file.name, error)) return;
  std::unique_ptr<char[]> bytes(new char[LineReader::kChunk]);
  const long n = reader.Read(bytes.get(), LineReader::kChunk, error);
  if (n < 0 || static_cast<size_t>(n) >= LineReader::kChunk) return;
  file.bytes = std::move(bytes);
  file.size = static_cast<size_t>(n);
  file.whole = true;
}

bool StoryReadAhead::Next(StoryFile& file) {
  // No thread to walk: the whole walk is made here, and its files are given unread.
  if (walkByCaller_) {
    walkByCaller_ = false;
    Walk();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Without readers, the files are given as the walk meets them, unread.
  changed_.wait(lock, [this] {
    return stopping_ ||
           (!items_.empty() && (items_.front().state == State::Read || readers_ == 0)) ||
           (walked_ && items_.empty());
  });
  if (stopping_ || items_.empty()) return false;
  file = std::move(items_.front().file);
  items_.pop_front();
  ++given_;
  changed_.notify_all();
  return true;
}
