// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace atelier {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Reason(int error) {
  return std::strerror(error);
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
  return folder + "." + name + ".";
}

bool SyncFolder(const std::string& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "le dossier « " + folder + " » ne peut pas être ouvert : " + Reason(errno);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  if (!synced) error = "le dossier « " + folder + " » n'a pas pu être écrit : " + Reason(saved);
  return synced;
}

bool WriteTemporary(const std::string& path, const QByteArray& bytes, const FileCalls& calls,
                    std::string& temporary, std::string& error) {
  std::string name = TemporaryPrefix(path) + "XXXXXX";
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "impossible de créer un fichier dans « " + FolderOf(path) + " » : " + Reason(errno);
    return false;
  }
  temporary = pattern.data();
  auto fail = [&](const std::string& what, int saved) {
    ::close(fd);
    ::unlink(temporary.c_str());
    error = what + " « " + path + " » : " + Reason(saved);
    return false;
  };
  if (::fchmod(fd, 0644) != 0) return fail("impossible de préparer", errno);
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t written = calls.write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail("impossible d'écrire", written < 0 ? errno : ENOSPC);
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (calls.fsync(fd) != 0) return fail("impossible d'écrire", errno);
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
  return WriteTemporary(path, bytes, calls, temporary, error) &&
         PutInPlace(temporary, path, error) && SyncFolder(FolderOf(path), error);
}

}  // namespace atelier
