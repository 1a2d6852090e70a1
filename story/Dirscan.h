// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/DirSearch.h"

// Called for each file found: the folder path (ending in '/') and the entry, valid only
// during the call. Answers true to go on, false to stop the whole search. The user object
// is whatever the callable captures.
using FoundFileCallback = std::function<bool(const std::string& folder, const TSearchRec& rec)>;

// Walks `folder` (empty: the current directory; nothing when that cannot be read) and every
// folder below it, depth first, files before sub-folders, calling `callback` for every file
// whose name matches `mask` (empty: "*.*"), and for every such entry of each story pack met
// (see ForEachFileOfSource) at the pack's place. Hidden files are reported;
// hidden folders are not entered, and neither is a folder already entered in this search, however
// it was reached (links that loop back or lead twice to the same folder). Reports nothing back.
// `detail` says how much of each file's entry the callback gets (see EntryDetail): a search that
// only needs the names asks for `EntryDetail::Kind` and saves looking at every file.
void FindFiles(const std::string& folder, const std::string& mask,
               const FoundFileCallback& callback, EntryDetail detail = EntryDetail::Full);

// The folders that a search has entered, by device and inode, with their paths in the order
// entered. Runs of FindFiles given the same object make one search: a folder entered by an
// earlier run (from another root) is not entered again, not even as the root of a later run.
struct SearchedFolders {
  std::set<std::pair<uint64_t, uint64_t>> identities;
  std::vector<std::string> paths;  // each ending in '/'
  // Lists a folder for the search as ListFolder does; ListFolder itself when empty. Called on
  // the searching thread, for each folder entered, in the order entered.
  std::function<std::vector<TSearchRec>(const std::string& folder, const std::string& mask,
                                        EntryDetail detail)>
      list;
};

// FindFiles as one part of a larger search: the folders already in `searched` are passed
// over, and those it enters are added to it.
void FindFiles(const std::string& folder, const std::string& mask,
               const FoundFileCallback& callback, EntryDetail detail, SearchedFolders& searched);
