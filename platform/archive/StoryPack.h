// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/FileError.h"

// A story pack: a .zip archive read in place. Nothing is unpacked to disk; entries are read
// into memory, each up to a bound given by the caller. This is the only part of the program
// that knows the archive library.

// One entry of a pack, as the pack lists it.
struct PackEntry {
  // The entry's path inside the pack, in UTF-8 with '/' between folders: '\' is read as '/',
  // and empty, "." and ".." components are left out, so that no name climbs out of the pack.
  std::string name;
  // The name was neither marked as UTF-8 nor valid UTF-8: it was read as code page 850, the
  // one French Windows writes.
  bool guessedCodePage = false;
  bool encrypted = false;
  bool directory = false;
  // The size the archive declares for the entry once unpacked (not to be trusted).
  uint64_t declaredSize = 0;
  // Last-write time, seconds since 1970 (0 when the archive does not say).
  int64_t time = 0;
};

// Reads one entry in chunks, never more than its bound in all. Holds its pack open.
class PackEntryReader {
 public:
  virtual ~PackEntryReader() = default;
  // Reads up to `size` bytes: the count read, 0 at the end of the entry, or -1 with what
  // went wrong in `error`: TooBig past the bound, Unreadable when the data is corrupt. Data
  // past the size the archive declares for the entry is corrupt, found so by the read that
  // meets it: no entry gives more than it declares.
  virtual long Read(char* buffer, size_t size, FileError& error) = 0;
};

class StoryPack {
 public:
  // Opens the pack at `path`; null with the reason in `error` (in French) when it is not a
  // regular file, cannot be read or is not a readable zip archive.
  static std::shared_ptr<StoryPack> Open(const std::string& path, std::string& error);

  ~StoryPack();
  StoryPack(const StoryPack&) = delete;
  StoryPack& operator=(const StoryPack&) = delete;

  const std::string& Path() const { return path_; }

  // Every entry, in the archive's own order.
  const std::vector<PackEntry>& Entries() const { return entries_; }

  // The index of the first entry named exactly `name` (see PackEntry::name); -1 when none is.
  long Find(const std::string& name) const;

  // Reads entry `index` whole into `data`; false with what went wrong in `error`: Missing
  // when there is no such entry, TooBig when it is declared or found to hold more than
  // `bound` bytes (reading stops there, whatever the archive says), Unreadable when it is a
  // folder, encrypted or corrupt.
  bool ReadEntry(size_t index, uint64_t bound, std::string& data, FileError& error) const;

  // Opens entry `index` for reading in chunks, up to `bound` bytes; null with what went
  // wrong in `error` as for ReadEntry.
  std::unique_ptr<PackEntryReader> OpenEntry(size_t index, uint64_t bound, FileError& error) const;

  // Whether the file the pack was read from is gone (deleted, or replaced under its name) or
  // was changed in place since: what the pack lists is then no longer what is there.
  bool FileChanged() const;

  // The archive library's handle, and what guards it: one thread at a time reads a pack.
  struct Archive;

 private:
  StoryPack() = default;
  friend class PackEntryStream;

  std::string path_;
  std::vector<PackEntry> entries_;
  std::unordered_map<std::string, size_t> byName_;
  std::shared_ptr<Archive> archive_;
};

// The pack at `path` from a small cache shared by the whole process (thread-safe): opened
// again when the file's size or time changed, the least recently used one dropped beyond a
// few. Null with the reason in `error` (in French) when it cannot be opened. Each call also
// drops the packs whose file is gone or changed (see StoryPack::FileChanged), so that no
// descriptor is held on a deleted pack once its readers are done. Every descriptor a pack
// holds is closed on exec: the programs the player starts do not inherit it.
std::shared_ptr<const StoryPack> CachedPack(const std::string& path, std::string& error);

// Whether `name` ends in ".zip", whatever its letter case.
bool IsPackName(std::string_view name);
