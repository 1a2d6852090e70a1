#include "platform/files/FilePaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

// Letter case folded for ASCII letters only, whatever the process's locale, as the
// directory search does.
bool EqualCaseBlind(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = a[i], y = b[i];
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    if (fold(x) != fold(y)) return false;
  }
  return true;
}

// The entry of `folder` that equals `name` case-blind, the first in byte order when several
// do; empty when none does.
std::string FindCaseBlind(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string candidate = entry->d_name;
    if (!EqualCaseBlind(candidate, name)) continue;
    if (best.empty() || candidate < best) best = candidate;
  }
  return best;
}

}  // namespace

std::string ResolveStoryPath(const std::string& path) {
  std::string native = path;
  for (char& c : native)
    if (c == '\\') c = '/';
  if (Exists(native)) return native;

  // Walk the components, replacing each one that does not exist as written.
  std::string result;
  size_t start = 0;
  if (!native.empty() && native[0] == '/') {
    result = "/";
    start = 1;
  }
  while (start <= native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    std::string component = native.substr(start, end - start);
    const bool last = end == native.size();
    if (!component.empty() && component != "." && component != "..") {
      const std::string written = result + component;
      if (!Exists(written)) {
        const std::string found = FindCaseBlind(result, component);
        if (!found.empty()) component = found;
      }
    }
    result += component;
    if (!last) result += '/';
    start = end + 1;
  }
  return result;
}

bool StoryFileExists(const std::string& path) {
  struct stat st;
  const std::string resolved = ResolveStoryPath(path);
  return !resolved.empty() && stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
