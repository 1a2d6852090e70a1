// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Story files are written on Windows: their paths may use '\', may differ in letter case
// from the files on disk, and name in Windows-1252 files whose names on disk are UTF-8.
// Returns the path to use on this system: every '\' becomes '/', and a component that does
// not exist as written is replaced by the entry of its folder that is the same name as text,
// case-blind over Windows-1252's letters and whatever the entry's encoding (the first in
// byte order when several are). Components that match nothing are kept as written, so the
// result names a missing file. Below a story pack (see PackedFiles.h) the rest of the path is
// looked for inside the pack only, with the same rules (see ResolveInPack). The work grows
// with the path's length, not faster: once a component is found nowhere the rest is kept as
// written, and a path too long for the system (see PathTooLong) is given back as written,
// '\' made '/', unresolved.
std::string ResolveStoryPath(const std::string& path);

// Whether `path` is too long to name any file on this system (PATH_MAX bytes or more). Such a
// name, read from a story file, names no file, on disk or in a story pack, whatever its ".."
// would leave of it.
bool PathTooLong(std::string_view path);

// Whether a regular file (or a link to one), or a packed file, exists at the resolved path.
bool StoryFileExists(const std::string& path);
// The same for a path that ResolveStoryPath has already resolved: no folder is listed again.
bool ResolvedStoryFileExists(const std::string& resolved);

// The folder of the running executable, ending in '/'.
std::string ExecutableFolder();

// The full path of the running executable.
std::string ExecutablePath();
