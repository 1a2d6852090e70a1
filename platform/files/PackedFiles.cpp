// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/PackedFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <unordered_set>

#include "platform/archive/EntryNames.h"
#include "platform/archive/StoryPack.h"
#include "platform/files/NameMatch.h"
#include "platform/files/ReadOnlyFile.h"

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The next component of `name` after `folder` (which ends in '/' or is empty), and whether
// more follows it; false when `name` is not below `folder`.
bool ChildOf(const std::string& name, const std::string& folder, std::string& child, bool& more) {
  if (name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0) return false;
  const size_t slash = name.find('/', folder.size());
  more = slash != std::string::npos;
  child = name.substr(folder.size(), more ? slash - folder.size() : std::string::npos);
  return true;
}

// The child of `folder` in `pack` that `written` names: itself when some entry has it, else
// the first in byte order that is the same name; `written` when none is.
std::string ResolveComponent(const StoryPack& pack, const std::string& folder,
                             const std::string& written) {
  const StoryNameMatcher matcher(written);
  std::string best, child;
  bool more = false;
  for (const PackEntry& entry : pack.Entries()) {
    if (!ChildOf(entry.name, folder, child, more)) continue;
    if (child == written) return written;
    if ((best.empty() || child < best) && matcher.Matches(child)) best = child;
  }
  return best.empty() ? written : best;
}

bool IsSkippedFolder(const std::string& name) {
  return name[0] == '.' || name == "__MACOSX";
}

// Whether an entry is not a story the search reports, whatever its name's extension: in a
// hidden or Mac metadata folder (a search on disk does not enter them), or an AppleDouble
// companion.
bool PassedOver(const StoryPack& pack, size_t index) {
  const std::string& name = pack.Entries()[index].name;
  size_t start = 0;
  for (size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1)
    if (IsSkippedFolder(name.substr(start, slash - start))) return true;
  if (name.compare(start, 2, "._") != 0) return false;
  std::string error;
  std::unique_ptr<PackEntryReader> reader = pack.OpenEntry(index, UINT64_MAX, error);
  char head[4];
  const long n = reader ? reader->Read(head, sizeof head, error) : 0;
  return n > 0 && IsAppleDouble(name.substr(start), head, size_t(n));
}

}  // namespace

bool SplitPackedPath(const std::string& path, std::string& pack, std::string& inner) {
  std::string native = path;
  for (char& c : native)
    if (c == '\\') c = '/';
  for (size_t slash = native.find('/', 1); slash != std::string::npos;
       slash = native.find('/', slash + 1)) {
    const std::string prefix = native.substr(0, slash);
    if (!IsPackName(prefix) || !IsRegularFile(prefix)) continue;
    pack = prefix;
    inner = native.substr(slash + 1);
    return true;
  }
  return false;
}

std::string ResolveInPack(const StoryPack& pack, const std::string& inner) {
  const std::string clamped = ClampedPath(inner);
  if (clamped.empty() || pack.Find(clamped) >= 0) return clamped;
  std::string result;
  size_t start = 0;
  while (start <= clamped.size()) {
    size_t end = clamped.find('/', start);
    if (end == std::string::npos) end = clamped.size();
    if (!result.empty()) result += '/';
    const std::string folder = result;
    result += ResolveComponent(pack, folder, clamped.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

std::unique_ptr<PackEntryReader> OpenPackedFile(const std::string& path, uint64_t bound,
                                                std::string& error, bool& missing) {
  missing = true;
  std::string packPath, inner;
  if (!SplitPackedPath(path, packPath, inner)) {
    error = FileErrorReason(ENOTDIR);
    return nullptr;
  }
  std::shared_ptr<const StoryPack> pack = CachedPack(packPath, error);
  if (!pack) {
    missing = false;
    return nullptr;
  }
  const long index = pack->Find(ClampedPath(inner));
  if (index < 0) {
    error = FileErrorReason(ENOENT);
    return nullptr;
  }
  missing = false;
  return pack->OpenEntry(size_t(index), bound, error);
}

bool PackedFileExists(const std::string& path) {
  std::string packPath, inner, error;
  if (!SplitPackedPath(path, packPath, inner)) return false;
  std::shared_ptr<const StoryPack> pack = CachedPack(packPath, error);
  return pack && pack->Find(ClampedPath(inner)) >= 0;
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
  // A name listed twice would be read twice under the first entry's content.
  std::unordered_set<std::string> seen;
  const std::vector<PackEntry>& entries = pack->Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackEntry& entry = entries[i];
    if (entry.directory || entry.name.empty()) continue;
    const size_t slash = entry.name.rfind('/');
    TSearchRec rec;
    rec.Name = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
    if (!MatchesMask(rec.Name, mask) || !seen.insert(entry.name).second || PassedOver(*pack, i))
      continue;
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
