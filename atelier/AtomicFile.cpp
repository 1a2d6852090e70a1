// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace atelier {
namespace {

// Replaces a file so that its path leads to the old contents or the new ones, not to a
// half-written mixture. ReplaceFile chains the steps: WriteTemporary fills and syncs a hidden file
// in the same folder, PutInPlace renames it over the target, and SyncFolder makes the rename
// itself last through a power cut. The order matters, since a rename before the sync could leave
// the name on incomplete data. Each step returns false with a French sentence in `error`, and the
// chain stops there.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Reason(int error) {
  return std::strerror(error);
}

// The temporaries that earlier saves of `path` left behind, killed while they wrote (SIGKILL, a
// power cut), are removed. A save holds a lock on its temporary for as long as it writes it, and
// the system lets the lock go with the process: one that can be locked belongs to no save.
void RemoveLeftTemporaries(const std::string& path) {
  const std::string prefix = TemporaryPrefix(path);
  const size_t slash = prefix.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
  const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    // mkostemp's names: the prefix and six letters or digits.
    if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0) continue;
    const std::string file = folder + name;
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a named
    // pipe that happens to bear a matching name.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting, so a file still being
    // written is passed over.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(file.c_str());
    ::close(fd);
  }
  ::closedir(listing);
}

}  // namespace

FileCalls FileCalls::System() {
  return {[](int fd, const void* bytes, size_t size) { return ::write(fd, bytes, size); },
          [](int fd) { return ::fsync(fd); }};
}

std::string TemporaryPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // "/a/conte.txt" gives "/a/.conte.txt.": the leading dot hides the temporary, and keeping the
  // folder keeps it on the target's file system, which rename needs.
  return folder + "." + name + ".";
}

bool SyncFolder(const std::string& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "le dossier « " + folder + " » ne peut pas être ouvert : " + Reason(errno);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  // Kept before close, which may overwrite errno.
  const int saved = errno;
  ::close(fd);
  if (!synced) error = "le dossier « " + folder + " » n'a pas pu être écrit : " + Reason(saved);
  return synced;
}

bool WriteTemporary(const std::string& path, const QByteArray& bytes, const FileCalls& calls,
                    std::string& temporary, std::string& error) {
  RemoveLeftTemporaries(path);
  std::string name = TemporaryPrefix(path) + "XXXXXX";
  // mkostemp writes the chosen letters over the X's, so it needs a writable, zero-terminated
  // buffer.
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "impossible de créer un fichier dans « " + FolderOf(path) + " » : " + Reason(errno);
    return false;
  }
  temporary = pattern.data();
  // Held until the temporary is closed: a later save knows it from one left behind.
  ::flock(fd, LOCK_EX);
  // `saved` is passed by value, so the reason survives the close and unlink that come before the
  // message.
  auto fail = [&](const std::string& what, int saved) {
    ::close(fd);
    ::unlink(temporary.c_str());
    error = what + " « " + path + " » : " + Reason(saved);
    return false;
  };
  // mkostemp creates the file readable by its owner alone; the rename would carry that mode over
  // to the target.
  if (::fchmod(fd, 0644) != 0) return fail("impossible de préparer", errno);
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  // A write may take only part: of 10 bytes, 4 taken leave 6, and the next call starts at the
  // fifth. Empty contents skip the loop and give an empty file.
  while (left > 0) {
    const ssize_t written = calls.write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 sets no errno, so it is reported as a full disk; without this the loop could
    // spin forever.
    if (written <= 0) return fail("impossible d'écrire", written < 0 ? errno : ENOSPC);
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (calls.fsync(fd) != 0) return fail("impossible d'écrire", errno);
  // The `fail` helper is not used here, as it would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    error = "impossible d'écrire « " + path + " » : " + Reason(saved);
    return false;
  }
  return true;
}

bool PutInPlace(const std::string& temporary, const std::string& path, std::string& error) {
  if (::rename(temporary.c_str(), path.c_str()) == 0) return true;
  const int saved = errno;
  ::unlink(temporary.c_str());
  error = "impossible de remplacer « " + path + " » : " + Reason(saved);
  return false;
}

bool ReplaceFile(const std::string& path, const QByteArray& bytes, const FileCalls& calls,
                 std::string& error) {
  std::string temporary;
  // A false from SyncFolder comes after the rename: the new contents are already in place, only
  // their lasting is not assured.
  return WriteTemporary(path, bytes, calls, temporary, error) &&
         PutInPlace(temporary, path, error) && SyncFolder(FolderOf(path), error);
}

}  // namespace atelier
