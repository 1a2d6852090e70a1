// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/PackedFiles.h"

#include <string_view>
#include <unordered_set>

#include "platform/archive/EntryNames.h"
#include "platform/archive/StoryPack.h"
#include "platform/files/FilePaths.h"
#include "platform/files/NameMatch.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/files/StorySource.h"

namespace {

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
  return !WalkEntersFolder(name) || name == "__MACOSX";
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
