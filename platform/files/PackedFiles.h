// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/DirSearch.h"
#include "platform/files/FileError.h"

class PackEntryReader;
class StoryPack;

// Paths that go through a story pack continue the pack's own path: "/x/contes.zip/sub/a.KRN"
// is the entry "sub/a.KRN" of the pack "/x/contes.zip". Such a path fails on disk with
// ENOTDIR (a component is a regular file), and only then is it looked at as packed.

// Splits `path` after its first component that is a pack (a regular file named *.zip) and
// has more after it: `pack` is the pack's path, `inner` what follows, '\' read as '/'. False
// when the path goes through no pack, or is too long to name a file (see PathTooLong).
bool SplitPackedPath(const std::string& path, std::string& pack, std::string& inner);

// `inner` as the pack holds it, component by component as ResolveStoryPath does on disk
// (an entry that is the same name, see StoryNameMatcher; the first in byte order when several
// are; components that match nothing kept as written). Empty, "." and ".." components are
// left out first, ".." never climbing past the pack's root. Once a component is found
// nowhere, the rest is kept as written; an `inner` too long to name a file is given back as
// it is.
std::string ResolveInPack(const StoryPack& pack, const std::string& inner);

// Opens the packed file at `path` (the exact name of an entry, see PackEntry::name) for
// reading, up to `bound` bytes. Null with what went wrong in `error` when it cannot be read:
// Missing when no such entry is there.
std::unique_ptr<PackEntryReader> OpenPackedFile(const std::string& path, uint64_t bound,
                                                FileError& error);

// Whether a regular file or a packed file is at `path` (already resolved).
bool PackedFileExists(const std::string& path);

// What the story files that one search reports from one pack may hold together once
// unpacked: as much as one story file may (kMaxPackedStoryBytes). Story files are text of a
// few kilobytes, so this is thousands of stories; without it, a pack of a few megabytes
// holding a hundred entries that each unpack to nearly the bound of one would cost gigabytes
// at every search of the story list.
inline constexpr uint64_t kMaxPackStoriesBytes = uint64_t(64) << 20;

// The entries of `pack` that a search of the pack meets, in the archive's order: files whose
// name matches `mask`. Folders, entries in hidden folders or in "__MACOSX" (at any depth),
// AppleDouble companions and a second entry of the same name are passed over; a pack inside
// the pack is an entry like any other, never opened. The rule by which the search lists a
// pack, and by which the checker walks one.
std::vector<size_t> SearchedEntries(const StoryPack& pack, const std::string& mask);

// How many of `entries` (as SearchedEntries gives them) a search reports: those before the
// first that would take what they hold together past kMaxPackStoriesBytes, as the archive
// declares it (an entry never gives more, see PackEntryReader). An entry declared past
// kMaxPackedStoryBytes counts for nothing: it is refused from its header, never unpacked.
size_t EntriesWithinBound(const StoryPack& pack, const std::vector<size_t>& entries);

// Calls `found` for each entry of the pack at `packPath` that SearchedEntries gives for `mask`
// within the bound (see EntriesWithinBound), as a file of the folder
// "<packPath>/<entry's folder>/". A pack that cannot be opened gives one line on standard
// error and nothing else; a pack whose stories go past the bound gives one line naming the
// first left out and how many are. False when `found` stopped the search.
bool ForEachPackedFile(
    const std::string& packPath, const std::string& mask,
    const std::function<bool(const std::string& folder, const TSearchRec& rec)>& found);
