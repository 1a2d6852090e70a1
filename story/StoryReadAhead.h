// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "story/Dirscan.h"

// The story files of a search, in search order, each with its bytes read ahead. On a network
// share every file-system call is a round trip: a worker thread walks the folders ahead of the
// pass, and a few others list the sub-folders of each folder it enters before it gets there and
// read the next story files while the pass works on the current one. The workers only list
// folders and read bytes; everything else stays with the caller, in the order the walk meets
// the files. The bytes of at most `window` files wait at any time. Asked to stop, the walk
// lists no folder after the one it is listing. When the system refuses threads, the pass makes
// do with those it has: without readers the files are given unread, and without a walk thread
// the walk is made by the first Next.
class StoryReadAhead {
 public:
  // A story file met by the search. `whole` when `bytes` hold the whole file (`size` bytes);
  // otherwise (a file larger than one chunk of the line reader, or one that could not be read
  // ahead) the caller reads it itself, as if nothing had been read.
  struct StoryFile {
    std::string folder, name;
    bool whole = false;
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };

  // How a folder is listed and how a worker thread is started: ListFolderShared (ListFolder's
  // listing, a large folder's entries looked at on several threads) and std::thread when left
  // empty.
  struct Means {
    std::function<std::vector<TSearchRec>(const std::string& folder, const std::string& mask,
                                          EntryDetail detail)>
        list;
    std::function<std::thread(std::function<void()> work)> startThread;
  };

  // Starts walking `roots` (one search, each folder once, recorded in `searched`) for `mask`.
  // `searched` must outlive this object and is complete once Next has answered false.
  StoryReadAhead(const std::vector<std::string>& roots, const std::string& mask,
                 SearchedFolders& searched, size_t readers = 4, size_t window = 32,
                 Means means = {});
  // Stops the workers (a file being read or a folder being listed is finished first).
  ~StoryReadAhead();
  StoryReadAhead(const StoryReadAhead&) = delete;
  StoryReadAhead& operator=(const StoryReadAhead&) = delete;

  // Waits for the next story file in search order; false once the search has ended.
  bool Next(StoryFile& file);
  // The pass needs no more files: the workers stop once the file being read or the folder
  // being listed is done, without waiting for the destructor.
  void Stop();

 private:
  enum class State { Listed, Reading, Read };
  struct Item {
    StoryFile file;
    State state = State::Listed;
  };

  // A folder's listing, asked for ahead of the walk.
  struct Listing {
    State state = State::Listed;  // Listed: waiting for a worker
    std::vector<TSearchRec> entries;
  };

  // Thrown through the search when the workers are asked to stop.
  struct Stopped {};

  void Walk();
  void ReadFiles();
  static void ReadAhead(StoryFile& file);
  // The walk's way of listing a folder: the listing made ahead, or its own; then the folder's
  // sub-folders that the walk may enter are listed ahead.
  std::vector<TSearchRec> ListForWalk(const std::string& folder, const std::string& mask,
                                      EntryDetail detail, const SearchedFolders& searched);
  bool ListOneAhead(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> items_;  // items_[0] is the next one Next gives
  size_t given_ = 0;        // how many Next has given
  size_t nextToRead_ = 0;   // the search position of the next item to read
  size_t window_;
  std::map<std::string, Listing> listings_;  // by folder path
  std::deque<std::string> toList_;           // folders waiting for a worker, in walk order
  Means means_;
  // What the walk searches; `searched_` is the caller's.
  const std::vector<std::string> roots_;
  SearchedFolders& searched_;
  const std::string mask_;
  // No walk thread could be started: Next makes the walk.
  bool walkByCaller_ = false;
  size_t readers_ = 0;  // the reader threads started
  EntryDetail detail_ = EntryDetail::Kind;
  bool walked_ = false;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
