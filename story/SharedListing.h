// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/DirSearch.h"

// ListFolder's listing of `folder`, the same entries described the same way in the same order,
// with the entries that must be looked at one by one (folders, links, entries of unknown type;
// with EntryDetail::Full every entry) looked at by up to `threads` threads at once, the caller's
// included. On a network share each look is a round trip to the server: a class's share of
// three hundred story folders is looked at in a fraction of the time. Threads are started
// only for a folder with many such entries; a thread the system refuses leaves its part to the
// others.
std::vector<TSearchRec> ListFolderShared(const std::string& folder, const std::string& mask,
                                         EntryDetail detail, size_t threads);
