// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstance.h"

#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

// The lock is an flock on a file in the user's own runtime folder. That folder belongs to
// the user alone (Qt checks its owner and its 0700 mode), so nobody else can create the
// file first and keep every copy of the program from starting, as a fixed name in /tmp
// would allow. The descriptor is never closed: the kernel drops the lock when the process
// ends, however it ends, so a crashed copy never blocks the next one.

namespace {

bool IsPortable(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

std::string RuntimeFolder() {
  // Empty when neither $XDG_RUNTIME_DIR nor Qt's per-user fallback is usable.
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
}

}  // namespace

std::string InstanceLockFileName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string file;
  for (unsigned char c : name) {
    if (IsPortable(c)) {
      file += static_cast<char>(c);
    } else {
      file += '%';
      file += kHex[c >> 4];
      file += kHex[c & 0xF];
    }
  }
  return file + ".lock";
}

InstanceLock CreateInstanceLock(const std::string& name) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return InstanceLock::Failed;
  const std::string path = folder + "/" + InstanceLockFileName(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceLock::Failed;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock::Acquired;  // held for life
  const bool held = errno == EWOULDBLOCK;
  close(fd);
  return held ? InstanceLock::AlreadyExists : InstanceLock::Failed;
}
