// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Page pictures decoded ahead of their use on a worker thread of this object's own, so that
// a page turn finds the coming page's picture ready instead of reading and decoding it while
// the reader waits. The worker only resolves, reads and decodes (LoadPictureFile); it touches
// no widget. What it holds stays within a bound on memory, and a picture whose file has
// changed on disk since it was read is never handed out: it is read again, as without this.
// Paths are story paths as written (folder and record value put together); the resolution of
// each is done once, by whoever reads the picture.
class PicturesAhead {
 public:
  // A picture ready for use: the path it was read from (resolved) and the picture.
  struct Ready {
    std::string resolved;
    QImage picture;
  };

  // `maxBytes` bounds the pixels held, the pictures of the wanted pages together.
  explicit PicturesAhead(int64_t maxBytes);
  // Waits for the decode under way, if any; those still asked for are dropped.
  ~PicturesAhead();
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  // The pictures wanted now, most needed first: those held for other paths are dropped, and
  // those neither held nor under way are decoded in this order, each kept only while what is
  // held stays within the bound.
  void Want(const std::vector<std::string>& paths);
  // The picture of `path` when one is held (a decode of it still asked for or under way is
  // waited for) and its file is the same on disk as when it was read; nothing otherwise (never
  // asked for, missing, unreadable or changed since): the caller then reads it itself.
  std::optional<Ready> Take(const std::string& path);
  // What a file was on disk when it was read: enough to tell that it changed since.
  struct Stamp {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const Stamp&) const = default;
  };

  // Holds a picture that the caller has read itself from `resolved` (named `path` as written),
  // `stamp` being its file's stamp taken just before the read; others are dropped as needed to
  // stay within the bound. Nothing is held without a stamp or beyond the bound.
  void Keep(const std::string& path, const std::string& resolved, const QImage& picture,
            const std::optional<Stamp>& stamp);
  // The stamp of the regular file at a resolved path, or of the one it lies in (a story pack
  // holding it); nothing when no regular file is there.
  static std::optional<Stamp> StampOf(const std::string& resolved);

  // Bytes of the pictures held.
  int64_t HeldBytes() const;
  // The paths whose pictures are held.
  std::vector<std::string> HeldPaths() const;
  // Returns once nothing is asked for or under way.
  void WaitIdle();

 private:
  struct Entry {
    std::string resolved;
    Stamp stamp;
    QImage picture;
  };

  void Run();
  // Decodes one picture; holds it when it is still wanted and fits.
  void Decode(const std::string& path);
  bool Wanted(const std::string& path) const;
  bool Fits(int64_t bytes) const;
  // Whether `entry` is still what reading `path` would give.
  static bool StillValid(const std::string& path, const Entry& entry);

  const int64_t maxBytes_;
  mutable std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<std::string> queue_;
  std::optional<std::string> underWay_;
  std::vector<std::string> wanted_;
  std::map<std::string, Entry> held_;
  bool stopping_ = false;
  std::thread worker_;
};
