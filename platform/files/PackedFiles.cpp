// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/PackedFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "platform/archive/EntryNames.h"
#include "platform/archive/StoryPack.h"
#include "platform/files/FilePaths.h"
#include "platform/files/NameMatch.h"
#include "platform/files/ReadOnlyFile.h"

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The child of `folder` (ending in '/', or empty for the pack's root) in `pack` that `written`
// names: itself when some entry has it, else the first in byte order that is the same name;
// empty when none is.
std::string ResolveComponent(const StoryPack& pack, std::string_view folder,
                             std::string_view written) {
  const StoryNameMatcher matcher{std::string(written)};
  std::string best;
  for (const PackEntry& entry : pack.Entries()) {
    const std::string_view name = entry.name;
    if (name.size() <= folder.size() || name.substr(0, folder.size()) != folder) continue;
    std::string_view child = name.substr(folder.size());
    child = child.substr(0, child.find('/'));
    if (child == written) return std::string(written);
    if ((best.empty() || child < best) && matcher.Matches(std::string(child)))
      best = std::string(child);
  }
  return best;
}

bool IsSkippedFolder(std::string_view name) {
  return name[0] == '.' || name == "__MACOSX";
}

// Whether an entry is not a file the search reports, whatever its name's extension: in a
// hidden or Mac metadata folder (a search on disk does not enter them), or an AppleDouble
// companion.
bool PassedOver(const StoryPack& pack, size_t index) {
  const std::string& name = pack.Entries()[index].name;
  size_t start = 0;
  for (size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1)
    if (IsSkippedFolder(std::string_view(name).substr(start, slash - start))) return true;
  if (name.compare(start, 2, "._") != 0) return false;
  FileError error;
  std::unique_ptr<PackEntryReader> reader = pack.OpenEntry(index, UINT64_MAX, error);
  char head[4];
  const long n = reader ? reader->Read(head, sizeof head, error) : 0;
  return n > 0 && IsAppleDouble(name.substr(start), head, size_t(n));
}

// The entry's name without its folder.
std::string_view BaseName(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string_view(name)
                                    : std::string_view(name).substr(slash + 1);
}

}  // namespace

bool SplitPackedPath(const std::string& path, std::string& pack, std::string& inner) {
  if (PathTooLong(path)) return false;
  std::string native = path;
  for (char& c : native)
    if (c == '\\') c = '/';
  for (size_t slash = native.find('/', 1); slash != std::string::npos;
       slash = native.find('/', slash + 1)) {
    if (!IsPackName(std::string_view(native).substr(0, slash))) continue;
    const std::string prefix = native.substr(0, slash);
    if (!IsRegularFile(prefix)) continue;
    pack = prefix;
    inner = native.substr(slash + 1);
    return true;
  }
  return false;
}

std::string ResolveInPack(const StoryPack& pack, const std::string& inner) {
  // What no system could open is not looked for, however short its ".." would make it.
  if (PathTooLong(inner)) return inner;
  const std::string clamped = ClampedPath(inner);
  if (clamped.empty() || pack.Find(clamped) >= 0) return clamped;
  // `result` is what is resolved so far, each component followed by '/'.
  std::string result;
  size_t start = 0;
  while (start <= clamped.size()) {
    size_t end = clamped.find('/', start);
    if (end == std::string::npos) end = clamped.size();
    const std::string found =
        ResolveComponent(pack, result, std::string_view(clamped).substr(start, end - start));
    // Nothing is below a component found nowhere: the rest is kept as written.
    if (found.empty()) return result + clamped.substr(start);
    result += found;
    if (end < clamped.size()) result += '/';
    start = end + 1;
  }
  return result;
}

std::unique_ptr<PackEntryReader> OpenPackedFile(const std::string& path, uint64_t bound,
                                                FileError& error) {
  std::string packPath, inner;
  if (!SplitPackedPath(path, packPath, inner)) {
    error = MissingFile(ENOTDIR);
    return nullptr;
  }
  std::shared_ptr<const StoryPack> pack = CachedPack(packPath, error.reason);
  if (!pack) {
    error.kind = FileRead::Unreadable;
    return nullptr;
  }
  const long index = pack->Find(ClampedPath(inner));
  if (index < 0) {
    error = MissingFile();
    return nullptr;
  }
  return pack->OpenEntry(size_t(index), bound, error);
}

bool PackedFileExists(const std::string& path) {
  std::string packPath, inner, error;
  if (!SplitPackedPath(path, packPath, inner)) return false;
  std::shared_ptr<const StoryPack> pack = CachedPack(packPath, error);
  return pack && pack->Find(ClampedPath(inner)) >= 0;
}

std::vector<size_t> SearchedEntries(const StoryPack& pack, const std::string& mask) {
  std::vector<size_t> found;
  // A name listed twice would be read twice under the first entry's content.
  std::unordered_set<std::string_view> seen;
  const std::vector<PackEntry>& entries = pack.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackEntry& entry = entries[i];
    if (entry.directory || entry.name.empty()) continue;
    if (!MatchesMask(std::string(BaseName(entry.name)), mask) || !seen.insert(entry.name).second ||
        PassedOver(pack, i))
      continue;
    found.push_back(i);
  }
  return found;
}

size_t EntriesWithinBound(const StoryPack& pack, const std::vector<size_t>& entries) {
  uint64_t total = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const uint64_t declared = pack.Entries()[entries[k]].declaredSize;
    if (declared > kMaxPackedStoryBytes) continue;
    total += declared;
    if (total > kMaxPackStoriesBytes) return k;
  }
  return entries.size();
}

bool ForEachPackedFile(
    const std::string& packPath, const std::string& mask,
    const std::function<bool(const std::string& folder, const TSearchRec& rec)>& found) {
  std::string error;
  std::shared_ptr<const StoryPack> pack = CachedPack(packPath, error);
  if (!pack) {
    std::fprintf(stderr, "Archive d'histoires ignorée : %s (%s)\n", packPath.c_str(),
                 error.c_str());
    return true;
  }
  const std::vector<size_t> entries = SearchedEntries(*pack, mask);
  const size_t within = EntriesWithinBound(*pack, entries);
  if (within < entries.size()) {
    const size_t left = entries.size() - within;
    std::fprintf(stderr,
                 "Archive d'histoires lue en partie : %s (plus de %d Mo d'histoires en tout : "
                 "%zu %s de côté, %s %s)\n",
                 packPath.c_str(), int(kMaxPackStoriesBytes >> 20), left,
                 left == 1 ? "histoire laissée" : "histoires laissées",
                 left == 1 ? "soit" : "à partir de", pack->Entries()[entries[within]].name.c_str());
  }
  for (size_t k = 0; k < within; ++k) {
    const PackEntry& entry = pack->Entries()[entries[k]];
    const size_t slash = entry.name.rfind('/');
    TSearchRec rec;
    rec.Name = std::string(BaseName(entry.name));
    if (rec.Name[0] == '.') rec.Attr |= faHidden;
    rec.Attr |= faReadOnly;
    rec.Size = int64_t(std::min<uint64_t>(entry.declaredSize, INT64_MAX));
    rec.Time = entry.time;
    const std::string folder =
        packPath + '/' + (slash == std::string::npos ? "" : entry.name.substr(0, slash + 1));
    if (!found(folder, rec)) return false;
  }
  return true;
}
