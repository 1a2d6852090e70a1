// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/Dirscan.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/StorySource.h"

namespace {

// What one run of FindFiles owns: its current path and the folders it has entered. A
// callback that starts another search gets a search of its own and never touches this one.
struct Search {
  std::string path;
  std::string mask;
  const FoundFileCallback& callback;
  EntryDetail detail;
  SearchedFolders& entered;  // the root included
};

// Reports the matching files of the current folder, and those of each story pack at its
// place among them; false when the callback stopped.
bool FilePass(Search& search, const std::vector<TSearchRec>& entries) {
  for (const TSearchRec& rec : entries) {
    if (rec.Attr & (faDirectory | faVolumeID)) continue;
    if (IsSourceFileName(rec.Name) &&
        !ForEachFileOfSource(search.path + rec.Name, search.mask, search.callback))
      return false;
    if (!MatchesMask(rec.Name, search.mask)) continue;  // a pack listed for what it holds
    if (!search.callback(search.path, rec)) return false;
  }
  return true;
}

// A folder the search enters: not hidden or system, not "." or "..", and not entered before
// in this run. Links make the folders a graph: a link back to a folder above would be followed
// for ever, and links that fan out to the same folders would multiply the visits with every
// level, so each folder is searched once, where the search first meets it.
bool Enters(Search& search, const TSearchRec& rec) {
  if (!(rec.Attr & faDirectory) || (rec.Attr & (faSysFile | faVolumeID))) return false;
  if (!WalkEntersFolder(rec.Name)) return false;
  return search.entered.identities.emplace(rec.Device, rec.Inode).second;
}

// Searches the current folder and its sub-folders; false when the callback stopped. The
// folder is listed once for both its passes, and the listing is read before the first
// callback runs, so no directory stays open while callbacks run. Kept small: the recursion
// is as deep as the folder tree, and the entries live on the heap.
bool SearchFolder(Search& search) {
  const size_t length = search.path.size();
  search.entered.paths.push_back(search.path);
  const std::vector<TSearchRec> entries =
      search.entered.list ? search.entered.list(search.path, search.mask, search.detail)
                          : ListFolder(search.path, search.mask, search.detail);
  if (!FilePass(search, entries)) return false;
  for (const TSearchRec& rec : entries) {
    if (!Enters(search, rec)) continue;
    search.path += rec.Name;
    search.path += '/';
    if (!SearchFolder(search)) return false;
    search.path.resize(length);
  }
  return true;
}

}  // namespace

void FindFiles(const std::string& folder, const std::string& mask,
               const FoundFileCallback& callback, EntryDetail detail) {
  SearchedFolders searched;
  FindFiles(folder, mask, callback, detail, searched);
}

void FindFiles(const std::string& folder, const std::string& mask,
               const FoundFileCallback& callback, EntryDetail detail, SearchedFolders& searched) {
  Search search{folder.empty() ? CurrentDirectory() : folder, mask.empty() ? "*.*" : mask, callback,
                detail, searched};
  // An empty path here is a current folder that cannot be read (deleted while the program
  // runs): there is nothing to search, and "/" would be the whole file system.
  if (search.path.empty()) return;
  if (search.path.back() != '/') search.path += '/';
  uint64_t device = 0, inode = 0;
  // A root that an earlier part of the search has entered (a folder inside an earlier root)
  // has been searched whole already.
  if (FolderIdentity(search.path, device, inode) &&
      !searched.identities.emplace(device, inode).second)
    return;
  SearchFolder(search);
}
