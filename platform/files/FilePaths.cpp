// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FilePaths.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/NameMatch.h"
#include "platform/files/StorySource.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` that is `name`, a name written in a story file (see
// StoryNameMatcher). The first in byte order when several are; empty when none is.
std::string FindEntry(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return {};
  const StoryNameMatcher matcher(name);
  std::string best;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string candidate = entry->d_name;
    if (!best.empty() && candidate >= best) continue;
    if (matcher.Matches(candidate)) best = candidate;
  }
  return best;
}

}  // namespace

std::string ResolveStoryPath(const std::string& path) {
  std::string native = path;
  for (char& c : native)
    if (c == '\\') c = '/';
  if (PathTooLong(native) || Exists(native)) return native;

  // Walk the components, replacing each one that does not exist as written. `result` is what
  // is resolved so far, each component followed by '/'; nothing of it is copied for the next.
  std::string result;
  size_t start = 0;
  if (!native.empty() && native[0] == '/') {
    result = "/";
    start = 1;
  }
  while (start <= native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    const bool last = end == native.size();
    const size_t folderLength = result.size();
    result.append(native, start, end - start);
    const std::string_view component(native.data() + start, end - start);
    if (!component.empty() && component != "." && component != "..") {
      if (!Exists(result)) {
        const std::string found = FindEntry(result.substr(0, folderLength), std::string(component));
        // Nothing is below a component found nowhere: the rest is kept as written.
        if (found.empty()) return result + native.substr(end);
        result.replace(folderLength, std::string::npos, found);
      }
      // The rest of the path is inside a story pack, and is looked for there only.
      if (!last) {
        std::string error;
        if (std::shared_ptr<const StorySource> source = SourceAt(result, error))
          return result + '/' + source->Resolve(native.substr(end + 1));
      }
    }
    if (!last) result += '/';
    start = end + 1;
  }
  return result;
}

bool PathTooLong(std::string_view path) {
  return path.size() >= PATH_MAX;
}

bool StoryFileExists(const std::string& path) {
  return ResolvedStoryFileExists(ResolveStoryPath(path));
}

bool ResolvedStoryFileExists(const std::string& resolved) {
  return KindAt(resolved) == EntryKind::File;
}

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableFolder() {
  const std::string exe = ExecutablePath();
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}
