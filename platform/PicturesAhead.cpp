// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PicturesAhead.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/Picture.h"
#include "platform/files/FilePaths.h"

PicturesAhead::PicturesAhead(int64_t maxBytes) : maxBytes_(maxBytes) {}

PicturesAhead::~PicturesAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PicturesAhead::Want(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  wanted_ = paths;
  for (auto it = held_.begin(); it != held_.end();)
    it = Wanted(it->first) ? std::next(it) : held_.erase(it);
  queue_.clear();
  for (const std::string& path : paths) {
    if (held_.count(path) || underWay_ == path ||
        std::find(queue_.begin(), queue_.end(), path) != queue_.end())
      continue;
    queue_.push_back(path);
  }
  if (queue_.empty()) return;
  // Started with the first picture asked for: a program that never shows a story runs none.
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  work_.notify_one();
}

std::optional<PicturesAhead::Ready> PicturesAhead::Take(const std::string& path) {
  std::unique_lock lock(mutex_);
  // Still waiting its turn: it goes first, and is waited for like one under way.
  const auto queued = std::find(queue_.begin(), queue_.end(), path);
  if (queued != queue_.end()) {
    queue_.erase(queued);
    queue_.push_front(path);
    work_.notify_one();
  }
  done_.wait(lock, [&] {
    return underWay_ != path && std::find(queue_.begin(), queue_.end(), path) == queue_.end();
  });
  const auto held = held_.find(path);
  if (held == held_.end()) return std::nullopt;
  const Entry entry = held->second;
  lock.unlock();
  if (StillValid(path, entry)) return Ready{entry.resolved, entry.picture};
  // Changed on disk since it was read: the caller reads it again.
  lock.lock();
  const auto again = held_.find(path);
  if (again != held_.end() && again->second.stamp == entry.stamp) held_.erase(again);
  return std::nullopt;
}

void PicturesAhead::Keep(const std::string& path, const std::string& resolved,
                         const QImage& picture, const std::optional<Stamp>& stamp) {
  const int64_t bytes = picture.sizeInBytes();
  if (!stamp || picture.isNull() || bytes > maxBytes_) return;
  std::lock_guard lock(mutex_);
  held_.erase(path);
  // The picture just read is the one in use: the others make room for it, those no longer
  // wanted first, then the least wanted.
  for (auto it = held_.begin(); it != held_.end() && !Fits(bytes);)
    it = Wanted(it->first) ? std::next(it) : held_.erase(it);
  for (auto want = wanted_.rbegin(); want != wanted_.rend() && !Fits(bytes); ++want)
    if (*want != path) held_.erase(*want);
  held_[path] = Entry{resolved, *stamp, picture};
}

std::optional<PicturesAhead::Stamp> PicturesAhead::StampOf(const std::string& resolved) {
  std::string at = resolved;
  struct stat st;
  // A picture inside a story pack has no entry of its own on disk: the pack's stamp is its.
  while (stat(at.c_str(), &st) != 0) {
    const size_t slash = at.rfind('/');
    if ((errno != ENOENT && errno != ENOTDIR) || slash == std::string::npos || slash == 0)
      return std::nullopt;
    at.resize(slash);
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return Stamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
               static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
               static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

int64_t PicturesAhead::HeldBytes() const {
  std::lock_guard lock(mutex_);
  int64_t bytes = 0;
  for (const auto& [path, entry] : held_) bytes += entry.picture.sizeInBytes();
  return bytes;
}

std::vector<std::string> PicturesAhead::HeldPaths() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> paths;
  for (const auto& [path, entry] : held_) paths.push_back(path);
  return paths;
}

void PicturesAhead::WaitIdle() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return queue_.empty() && !underWay_; });
}

void PicturesAhead::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    const std::string path = queue_.front();
    queue_.pop_front();
    underWay_ = path;
    lock.unlock();
    Decode(path);
    lock.lock();
    underWay_.reset();
    done_.notify_all();
  }
  underWay_.reset();
  done_.notify_all();
}

void PicturesAhead::Decode(const std::string& path) {
  Entry entry;
  try {
    entry.resolved = ResolveStoryPath(path);
    const std::optional<Stamp> stamp = StampOf(entry.resolved);
    // Missing: the page keeps the picture it has, and the turn finds that out itself.
    if (!stamp) return;
    entry.stamp = *stamp;
    entry.picture = LoadPictureFile(entry.resolved);
  } catch (...) {
    // Unreadable or not a picture: the turn reads it itself and reports what is wrong.
    return;
  }
  std::lock_guard lock(mutex_);
  if (Wanted(path) && Fits(entry.picture.sizeInBytes())) held_[path] = std::move(entry);
}

bool PicturesAhead::Wanted(const std::string& path) const {
  return std::find(wanted_.begin(), wanted_.end(), path) != wanted_.end();
}

bool PicturesAhead::Fits(int64_t bytes) const {
  int64_t held = 0;
  for (const auto& [path, entry] : held_) held += entry.picture.sizeInBytes();
  return held + bytes <= maxBytes_;
}

bool PicturesAhead::StillValid(const std::string& path, const Entry& entry) {
  if (StampOf(entry.resolved) != entry.stamp) return false;
  // A name found the Windows way is taken only while no file bears the name as written.
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  struct stat st;
  return native == entry.resolved || lstat(native.c_str(), &st) != 0;
}
