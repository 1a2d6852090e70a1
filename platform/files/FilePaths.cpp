#include "platform/files/FilePaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Windows1252.h"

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

// The entry of `folder` that is `name`, a name written in a story file: equal to it
// case-blind byte by byte, or the same text once both are decoded (the story's name from
// Windows-1252, the entry's from UTF-8 when it is valid UTF-8, from Windows-1252 otherwise)
// and folded (letter case and accents of Windows-1252, precomposed or not). The first in byte
// order when several are; empty when none is.
std::string FindEntry(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return {};
  // An ASCII name is the same text only as an ASCII name equal to it case-blind: the
  // decoding and folding are needed for names with other characters only.
  const bool ascii =
      std::all_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x80; });
  const std::u32string wanted = ascii ? std::u32string() : FoldedName(FromWindows1252(name));
  std::string best;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string candidate = entry->d_name;
    if (!best.empty() && candidate >= best) continue;
    // The bytes compared case-blind first: a story file written in UTF-8 finds what it did.
    if (EqualCaseBlind(candidate, name) ||
        (!ascii && FoldedName(DiskNameText(candidate)) == wanted))
      best = candidate;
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
        const std::string found = FindEntry(result, component);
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
  return ResolvedStoryFileExists(ResolveStoryPath(path));
}

bool ResolvedStoryFileExists(const std::string& resolved) {
  struct stat st;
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
