// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TempDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Removes everything below the open folder `fd`, one name at a time, so that no path is ever
// longer than one name; folders a test closed are opened again first.
void RemoveBelow(int fd) {
  // closedir() closes the descriptor its stream was built on, so the stream gets a duplicate: `fd`
  // is still needed by the calls below, and the caller closes it.
  DIR* dir = fdopendir(dup(fd));
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // A link to a folder must count as a link here, so that it is unlinked itself and its target
    // is not emptied.
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // Without the owner's rights the folder could be neither opened nor emptied.
      fchmodat(fd, name.c_str(), 0700, 0);
      const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) {
        RemoveBelow(child);
        close(child);
      }
      unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(fd, name.c_str(), 0);
    }
  }
  closedir(dir);
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
  const char* tmp = getenv("TMPDIR");
  // mkdtemp() replaces the six X's in place, so after the call `pattern` holds the real path. An
  // empty TMPDIR counts as unset.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("mkdtemp " + pattern + ": " + strerror(errno));
  path_ = pattern;
}

TempDir::~TempDir() {
  // RemoveBelow() restores rights only on the folders inside, so the top one gets them back here.
  chmod(path_.c_str(), 0700);
  const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    RemoveBelow(fd);
    close(fd);
  }
  rmdir(path_.c_str());
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path file = path_ + "/" + relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
  return file.string();
}

std::string TempDir::Folder(const std::string& relative) const {
  const std::filesystem::path folder = path_ + "/" + relative;
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}
