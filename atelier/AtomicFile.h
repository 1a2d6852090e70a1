// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <functional>
#include <string>

// Replacing a file so that, whatever happens (a crash, a full disk, a pulled USB stick), its
// folder holds either the old file whole or the new one whole: the bytes go to a temporary
// file in the same folder, flushed to the disk, then renamed over the old name, and the
// folder is flushed in turn. The temporary is removed on any failure, and one that an earlier
// save of the same file left when it was killed is removed by the next.
namespace atelier {

// The calls that put the bytes on the disk; tests replace them to make them fail.
struct FileCalls {
  std::function<ssize_t(int fd, const void* bytes, size_t size)> write;
  std::function<int(int fd)> fsync;

  // The system's own write(2) and fsync(2).
  static FileCalls System();
};

// Writes `bytes` as the file `path` (its folder must exist) as above, readable by everyone
// and writable by its owner. False with what went wrong, in French, in `error`.
bool ReplaceFile(const std::string& path, const QByteArray& bytes, const FileCalls& calls,
                 std::string& error);

// The two halves of ReplaceFile, for replacing several files together: `bytes` written and
// flushed to a new temporary beside `path`, named in `temporary` (nothing is left on
// failure); then the temporary renamed as `path` (removed when that fails). The folder is
// not flushed.
bool WriteTemporary(const std::string& path, const QByteArray& bytes, const FileCalls& calls,
                    std::string& temporary, std::string& error);
bool PutInPlace(const std::string& temporary, const std::string& path, std::string& error);

// Flushes the folder `folder` to the disk, so that the names made or removed in it stay.
bool SyncFolder(const std::string& folder, std::string& error);

// The name a temporary for `path` starts with: hidden, so that no search lists it.
std::string TemporaryPrefix(const std::string& path);

}  // namespace atelier
