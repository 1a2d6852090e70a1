// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

enum class InstanceLock { Acquired, AlreadyExists, Failed };

// Takes the named lock that marks a running copy of the program, held until the process
// ends. AlreadyExists only when another live process holds it; any other failure is Failed,
// and start-up goes on.
InstanceLock CreateInstanceLock(const std::string& name);

// The name of the lock file for `name`: its bytes with every one outside [A-Za-z0-9._-]
// written as %XX, then ".lock", so any byte string gives a distinct, portable file name.
std::string InstanceLockFileName(const std::string& name);
