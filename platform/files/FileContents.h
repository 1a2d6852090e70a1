// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/FileError.h"

// Reads the whole regular file at `path` (a resolved path, on disk or through a story pack)
// into `data`, keeping no more than `bound` bytes: a file found to hold more, whatever it
// claims, is TooBig. Missing when nothing is there; Unreadable with the reason in `error`
// (in French, see FileErrorReason) for a folder, a pipe or device, an unreadable or
// encrypted file. The file is opened without blocking: a FIFO under a file's name is refused,
// not waited on.
FileRead ReadWholeFile(const std::string& path, uint64_t bound, std::string& data,
                       std::string& error);
