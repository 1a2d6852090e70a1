// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FileSystems.h"

#include <sys/vfs.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// File system types (statfs's f_type) served over a network.
constexpr uint32_t kNetworkTypes[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x5346414F,  // AFS
    0x73757245,  // Coda
    0x564C,      // NCP
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x65735546,  // FUSE (gvfs, sshfs, davfs...)
    0x47504653,  // GPFS
    0x013111A8,  // IBRIX
    0x0BD00BD0,  // Lustre
};

}  // namespace

bool OnNetworkFileSystem(const std::string& folder) {
  struct statfs fs {};
  if (statfs(folder.c_str(), &fs) != 0) return false;
  const auto type = static_cast<uint32_t>(fs.f_type);
  return std::find(std::begin(kNetworkTypes), std::end(kNetworkTypes), type) !=
         std::end(kNetworkTypes);
}
