// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/StoryReadAhead.h"

#include <utility>

#include "platform/files/ReadOnlyFile.h"
#include "story/LineReader.h"

StoryReadAhead::StoryReadAhead(const std::vector<std::string>& roots, const std::string& mask,
                               SearchedFolders& searched, size_t readers, size_t window)
    : window_(window == 0 ? 1 : window) {
  workers_.emplace_back(&StoryReadAhead::Walk, this, roots, mask, std::ref(searched));
  for (size_t i = 0; i < readers; ++i) workers_.emplace_back(&StoryReadAhead::ReadFiles, this);
}

StoryReadAhead::~StoryReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void StoryReadAhead::Walk(std::vector<std::string> roots, std::string mask,
                          SearchedFolders& searched) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mask_ = mask;
  }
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
  const auto ahead = listings_.find(folder);
  if (ahead == listings_.end() || ahead->second.state == State::Listed) {
    // Not asked for, or no worker has taken it yet: the walk lists it itself.
    if (ahead != listings_.end()) listings_.erase(ahead);
    lock.unlock();
    entries = ListFolder(folder, mask, detail);
    lock.lock();
  } else {
    changed_.wait(lock, [&] { return ahead->second.state == State::Read; });
    entries = std::move(ahead->second.entries);
    listings_.erase(ahead);
  }
  // The sub-folders the walk will enter, as it decides (Dirscan): folders, neither hidden nor
  // system, not entered yet. Each is listed ahead once.
  for (const TSearchRec& rec : entries) {
    if (!(rec.Attr & faDirectory) || (rec.Attr & (faHidden | faSysFile | faVolumeID))) continue;
    if (rec.Name == "." || rec.Name == ".." || searched.identities.count({rec.Device, rec.Inode}))
      continue;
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
    const std::string mask = mask_;
    const EntryDetail detail = detail_;
    lock.unlock();
    std::vector<TSearchRec> entries = ListFolder(folder, mask, detail);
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
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] {
    return (!items_.empty() && items_.front().state == State::Read) || (walked_ && items_.empty());
  });
  if (items_.empty()) return false;
  file = std::move(items_.front().file);
  items_.pop_front();
  ++given_;
  changed_.notify_all();
  return true;
}
