// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/files/DirSearch.h"

class PackEntryReader;
class StoryPack;

// Paths that go through a story pack continue the pack's own path: "/x/contes.zip/sub/a.KRN"
// is the entry "sub/a.KRN" of the pack "/x/contes.zip". Such a path fails on disk with
// ENOTDIR (a component is a regular file), and only then is it looked at as packed.

// Splits `path` after its first component that is a pack (a regular file named *.zip) and
// has more after it: `pack` is the pack's path, `inner` what follows, '\' read as '/'. False
// when the path goes through no pack.
bool SplitPackedPath(const std::string& path, std::string& pack, std::string& inner);

// `inner` as the pack holds it, component by component as ResolveStoryPath does on disk
// (an entry that is the same name, see StoryNameMatcher; the first in byte order when several
// are; components that match nothing kept as written). Empty, "." and ".." components are
// left out first, ".." never climbing past the pack's root.
std::string ResolveInPack(const StoryPack& pack, const std::string& inner);

// Opens the packed file at `path` (the exact name of an entry, see PackEntry::name) for
// reading, up to `bound` bytes. Null with the reason in `error` (in French) when it cannot be
// read; `missing` then says whether it is because no such entry is there.
std::unique_ptr<PackEntryReader> OpenPackedFile(const std::string& path, uint64_t bound,
                                                std::string& error, bool& missing);

// Whether a regular file or a packed file is at `path` (already resolved).
bool PackedFileExists(const std::string& path);

// Calls `found` for each entry of the pack at `packPath` whose name matches `mask`, in the
// archive's order, as a file of the folder "<packPath>/<entry's folder>/". Folders, entries
// in hidden folders or in "__MACOSX", AppleDouble companions and a second entry of the same
// name are passed over. A pack that cannot be opened gives one line on standard error and
// nothing else. False when `found` stopped the search.
bool ForEachPackedFile(
    const std::string& packPath, const std::string& mask,
    const std::function<bool(const std::string& folder, const TSearchRec& rec)>& found);
