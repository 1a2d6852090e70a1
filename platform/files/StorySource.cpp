// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/StorySource.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/archive/StoryPack.h"
#include "platform/files/FilePaths.h"
#include "platform/files/FolderSource.h"
#include "platform/files/PackSource.h"

namespace {

// Decides whether a path leads to the disk or into a story pack, and sends opening, kind queries
// and pack walks there. OpenStoryFile and KindAt ask the disk first and turn to SourceOf only
// after ENOTDIR, so ordinary paths are not searched for packs. SourceOf splits the path and
// SourceAt wraps the cached pack in a PackSource.
bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool WalkEntersFolder(std::string_view name) {
  return !name.empty() && name[0] != '.';
}

bool IsSourceFileName(std::string_view name) {
  return IsPackName(name);
}

std::shared_ptr<const StorySource> SourceAt(const std::string& path, std::string& error) {
  if (!IsSourceFileName(path)) return nullptr;
  std::shared_ptr<const StoryPack> pack = CachedPack(path, error);
  if (!pack) return nullptr;
  return std::make_shared<PackSource>(std::move(pack));
}

const std::shared_ptr<const StorySource>& DiskSource() {
  static const std::shared_ptr<const StorySource> disk = std::make_shared<FolderSource>("");
  return disk;
}

SourcePath SourceOf(const std::string& path) {
  if (PathTooLong(path)) return {DiskSource(), path, {}, {}};
  std::string native = path;
  for (char& c : native)
    if (c == '\\') c = '/';
  // Starting at 1 skips a leading '/'. For "/x/contes.zip/sub/a.KRN" the prefixes tried are "/x",
  // then "/x/contes.zip", which leaves "sub/a.KRN" as the inner path.
  for (size_t slash = native.find('/', 1); slash != std::string::npos;
       slash = native.find('/', slash + 1)) {
    const std::string_view prefix = std::string_view(native).substr(0, slash);
    // The name test spares a stat for most components; a folder named like a pack fails the second
    // test and the search goes on.
    if (!IsSourceFileName(prefix) || !IsRegularFile(std::string(prefix))) continue;
    // `container` is set even if opening then fails, which lets callers tell a bad pack from a
    // disk path.
    SourcePath where{nullptr, native.substr(slash + 1), std::string(prefix), {}};
    where.source = SourceAt(where.container, where.failure);
    return where;
  }
  return {DiskSource(), path, {}, {}};
}

std::unique_ptr<SourceReader> OpenStoryFile(const std::string& path, uint64_t bound,
                                            uint64_t containedBound, FileError& error) {
  std::unique_ptr<SourceReader> reader = DiskSource()->Open(path, bound, error);
  if (reader || error.errnum != ENOTDIR) return reader;
  // A component of the path is a file: the path may go on inside it.
  const SourcePath where = SourceOf(path);
  // No pack on the way: `error` still holds what the disk reported.
  if (where.container.empty()) return nullptr;
  if (!where.source) {
    error = UnreadableFile(where.failure);
    return nullptr;
  }
  return where.source->Open(where.inner, containedBound, error);
}

EntryKind KindAt(const std::string& path) {
  int errnum = 0;
  const EntryKind kind = KindOnDisk(path, errnum);
  if (kind != EntryKind::None || errnum != ENOTDIR) return kind;
  const SourcePath where = SourceOf(path);
  return where.source && !where.container.empty() ? where.source->Kind(where.inner)
                                                  : EntryKind::None;
}

bool ForEachFileOfSource(const std::string& path, const std::string& mask,
                         const SourceFileCallback& found) {
  std::string error;
  const std::shared_ptr<const StorySource> source = SourceAt(path, error);
  if (!source) {
    std::fprintf(stderr, "Archive d'histoires ignorée : %s (%s)\n", path.c_str(), error.c_str());
    // An unreadable pack must not stop the walk of the folder around it.
    return true;
  }
  return source->ForEachFile(mask, found);
}
