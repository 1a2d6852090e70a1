// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/DirSearch.h"

class StoryPack;

// The pack side of the story sources (see PackSource): names resolved inside a pack, and the
// rule by which a pack is walked.

// `inner` as the pack holds it, component by component as ResolveStoryPath does on disk
// (an entry that is the same name, see StoryNameMatcher; the first in byte order when several
// are; components that match nothing kept as written). Empty, "." and ".." components are
// left out first, ".." never climbing past the pack's root. Once a component is found
// nowhere, the rest is kept as written; an `inner` too long to name a file is given back as
// it is.
std::string ResolveInPack(const StoryPack& pack, const std::string& inner);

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
