// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/Catalogue.h"

#include <string>
#include <vector>

#include "story/Dirscan.h"

namespace {

// Searches the roots one after the other as one search: a callback's false ends it, and the
// roots after the one it stopped in are not searched. The passes use the files' names only.
void FindFilesInRoots(const std::vector<std::string>& roots, const std::string& mask,
                      const FoundFileCallback& callback) {
  bool stopped = false;
  const FoundFileCallback watched = [&](const std::string& folder, const TSearchRec& rec) {
    stopped = !callback(folder, rec);
    return !stopped;
  };
  for (const std::string& root : roots) {
    FindFiles(root, mask, watched, EntryDetail::Kind);
    if (stopped) return;
  }
}

}  // namespace

bool ListStoryFile(CatalogueHost& host, const std::string& folder, const TSearchRec& rec) {
  host.ProcessMessages();
  try {
    ReadStoryTitles(folder + rec.Name,
                    [&host](const std::string& title) { host.AppendTitle(title); });
    return true;
  } catch (...) {
    // An unreadable story file ends the pass without a word.
    return false;
  }
}

bool MatchStoryFile(CatalogueHost& host, CurrentStory& story, const std::string& folder,
                    const TSearchRec& rec) {
  host.ProcessMessages();
  try {
    const std::string path = folder + rec.Name;
    const std::string title = ReadLastStoryTitle(path);
    // The current title is read now: a handler run above may have changed it.
    if (title == host.CurrentTitle()) {
      LoadStorySummary(path, host, story);
      // Set only once the summary has loaded, so a failed load keeps the previous story.
      story.StoryFile = path;
      story.StoryFolder = folder;
    }
    return true;
  } catch (...) {
    return false;
  }
}

void CollectTitles(CatalogueHost& host, const std::vector<std::string>& roots,
                   const std::string& mask) {
  FindFilesInRoots(roots, mask, [&host](const std::string& found, const TSearchRec& rec) {
    return ListStoryFile(host, found, rec);
  });
}

void CollectTitles(CatalogueHost& host, const std::string& folder, const std::string& mask) {
  CollectTitles(host, std::vector<std::string>{folder}, mask);
}

void SelectStory(CatalogueHost& host, CurrentStory& story, const std::vector<std::string>& roots,
                 const std::string& mask) {
  FindFilesInRoots(roots, mask, [&host, &story](const std::string& found, const TSearchRec& rec) {
    return MatchStoryFile(host, story, found, rec);
  });
}

void SelectStory(CatalogueHost& host, CurrentStory& story, const std::string& folder,
                 const std::string& mask) {
  SelectStory(host, story, std::vector<std::string>{folder}, mask);
}
