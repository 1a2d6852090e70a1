// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/DirSearch.h"
#include "platform/files/FileError.h"

// Where a story's bytes come from. A story is read from the folders of the disk, or from a
// story pack (a .zip read in place) that a path goes through: "/x/contes.zip/sub/a.KRN" is
// the file "sub/a.KRN" of the pack "/x/contes.zip". Each kind of source is one class behind
// StorySource; which one a path goes through is decided by SourceOf alone.

// What an entry of a source is.
enum class EntryKind { None, File, Folder, Other };

// Reads one file of a source in chunks, never more than the bound it was opened with.
class SourceReader {
 public:
  virtual ~SourceReader() = default;
  // Reads up to `size` bytes: the count read, 0 at the end of the file, or -1 with what went
  // wrong in `error` (TooBig once the file goes past its bound, Unreadable otherwise).
  virtual long Read(char* buffer, size_t size, FileError& error) = 0;
  // How many bytes are worth setting aside before reading: the file's size where the source
  // can be trusted to tell it, 0 where it cannot.
  virtual uint64_t SizeHint() const = 0;
};

// Called for each file a walk of a source meets: its folder (ending in '/') and its entry,
// valid only during the call. True to go on, false to stop the walk.
using SourceFileCallback = std::function<bool(const std::string& folder, const TSearchRec& rec)>;

// A place story files are read from. Paths inside a source ("inner" paths) use '/'.
class StorySource {
 public:
  virtual ~StorySource() = default;

  // The entries of the source's folder `folder` ("" for its top, else ending in '/') that a
  // search meets, in name order compared case-blind: every folder (faDirectory), every file
  // whose name matches `mask`, and, on disk, every file that the search opens as a source of
  // its own (see IsSourceFileName; a source inside a pack is never opened). `detail` as for
  // ListFolder.
  virtual std::vector<TSearchRec> List(const std::string& folder, const std::string& mask,
                                       EntryDetail detail) const = 0;

  // Opens the file `inner` for reading up to `bound` bytes; null with what went wrong in
  // `error` (Missing when nothing is there, TooBig when it is known at once to hold more).
  virtual std::unique_ptr<SourceReader> Open(const std::string& inner, uint64_t bound,
                                             FileError& error) const = 0;

  // `inner` as written in a story file ('\', letter case, Windows-1252 or UTF-8 names) made
  // the path of the entry it names (see ResolveStoryPath); components that match nothing are
  // kept as written.
  virtual std::string Resolve(const std::string& inner) const = 0;

  // What the entry `inner` (already resolved) is.
  virtual EntryKind Kind(const std::string& inner) const = 0;

  // Calls `found` for each file a search of the whole source reports for `mask`, in the
  // source's own order, as a file of its folder (the source's path, then the folder inside).
  // The walk rule (see WalkEntersFolder): hidden folders are not entered, AppleDouble
  // companions are passed over; a folder's walk walks the packs it holds at their place, a
  // pack's walk never opens a pack inside it. False when `found` stopped the walk.
  virtual bool ForEachFile(const std::string& mask, const SourceFileCallback& found) const = 0;
};

// The source the bytes at `path` come from, and the path inside it.
struct SourcePath {
  // Null when the path goes through a source that cannot be opened (`failure` says why).
  std::shared_ptr<const StorySource> source;
  std::string inner;
  // The file that holds the source (a pack's path); empty for the folders of the disk.
  std::string container;
  std::string failure;
};

// Chooses the source for `path`: the first of its components that is a source of its own
// (see IsSourceFileName), a regular file and has more after it holds the rest ('\' read as
// '/'); any other path is the disk's, as it is. A path too long to name a file (see
// PathTooLong) is the disk's.
SourcePath SourceOf(const std::string& path);

// The walk rule for sources of every kind: whether a walk enters the folder named `name`. A
// hidden folder (its name starts with '.', as "." and ".." do) is never entered. Besides, a
// walk passes over AppleDouble companions (see IsAppleDouble), a pack over its "__MACOSX"
// folders too (see SearchedEntries), and a source inside a pack is never opened.
bool WalkEntersFolder(std::string_view name);

// Whether a file named `name` (a name or a path) is read as a source of its own: a story pack,
// whose name ends in ".zip" whatever its letter case. The one place that tells by name.
bool IsSourceFileName(std::string_view name);

// The file at `path` read as a source of its own; null when its name says it is none, or
// with the reason in `error` (in French) when it cannot be opened as one.
std::shared_ptr<const StorySource> SourceAt(const std::string& path, std::string& error);

// The folders of the disk: inner paths are paths as they are.
const std::shared_ptr<const StorySource>& DiskSource();

// Opens the file at `path` (resolved) for reading: on disk, up to `bound` bytes; or, when the
// disk says that a component of the path is a file (ENOTDIR), and only then, in the source
// that the path goes through, up to `containedBound` bytes. Null with what went wrong in
// `error`: Missing when nothing is there.
std::unique_ptr<SourceReader> OpenStoryFile(const std::string& path, uint64_t bound,
                                            uint64_t containedBound, FileError& error);

// What the entry at `path` (resolved) is, on disk or, when the disk says a component is a
// file, in the source the path goes through.
EntryKind KindAt(const std::string& path);

// Walks the source in the file at `path` (see StorySource::ForEachFile). A file that cannot
// be opened as one gives one line on standard error and nothing else. False when `found`
// stopped the walk.
bool ForEachFileOfSource(const std::string& path, const std::string& mask,
                         const SourceFileCallback& found);
