// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Whether `folder` lies on a network file system (NFS, SMB, AFS, 9P, Ceph and the like, or a
// FUSE one, as gvfs and sshfs shares are): every call there is a round trip to a server, and
// changes made there by other machines are not reported to watchers on this one. False when the
// folder cannot be looked at.
bool OnNetworkFileSystem(const std::string& folder);
