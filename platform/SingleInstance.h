#pragma once

#include <string>

enum class InstanceLock { Acquired, AlreadyExists, Failed };

// Takes the named lock that marks a running copy of the program, held until the process
// ends. AlreadyExists only when another live process holds it; any other failure is Failed,
// and start-up goes on.
InstanceLock CreateInstanceLock(const std::string& name);
