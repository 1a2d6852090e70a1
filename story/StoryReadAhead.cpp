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
  std::lock_guard<std::mutex> lock(mutex_);
  walked_ = true;
  changed_.notify_all();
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
      return stopping_ || canRead() || (walked_ && nextToRead_ >= given_ + items_.size());
    });
    if (stopping_ || !canRead()) return;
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
