// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/Catalogue.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/FileSystems.h"
#include "story/Dirscan.h"
#include "story/LineReader.h"
#include "story/StoryReadAhead.h"

namespace {

// Searches the roots one after the other as one search: a callback's false ends it, and the
// roots after the one it stopped in are not searched. The passes use the files' names only.
void FindFilesInRoots(const std::vector<std::string>& roots, const std::string& mask,
                      const FoundFileCallback& callback, SearchedFolders& searched) {
  bool stopped = false;
  const FoundFileCallback watched = [&](const std::string& folder, const TSearchRec& rec) {
    stopped = !callback(folder, rec);
    return !stopped;
  };
  for (const std::string& root : roots) {
    FindFiles(root, mask, watched, EntryDetail::Kind, searched);
    if (stopped) return;
  }
}

// One folder is searched once, from the first root that reaches it.
void FindFilesInRoots(const std::vector<std::string>& roots, const std::string& mask,
                      const FoundFileCallback& callback) {
  SearchedFolders searched;
  FindFilesInRoots(roots, mask, callback, searched);
}

// The second pass over the story files that `learned` names, in search order; false when what
// was learned no longer holds and only the walk can tell. The current title is read again
// after each round of pending messages: a title chosen meanwhile has had its own pass, and this
// one goes on, as the walk does, with the files after it that carry the new title.
bool SelectLearnedStory(CatalogueHost& host, CurrentStory& story, const StoryIndex& learned) {
  const uint64_t generation = learned.Generation();
  std::string title = host.CurrentTitle();
  size_t next = learned.Next(title, 0);
  while (next != StoryIndex::npos) {
    host.ProcessMessages();
    // The folders changed while messages were handled: the positions mean nothing now.
    if (learned.Generation() != generation || !learned.Known()) return false;
    std::string now = host.CurrentTitle();
    if (now != title) {
      title.swap(now);
      next = learned.Next(title, next);
      continue;
    }
    const StoryIndex::StoryFileEntry& file = learned.At(next);
    try {
      // Gone, unreadable or given another title since: the walk decides.
      if (ReadLastStoryTitle(file.path) != title) return false;
    } catch (...) {
      return false;
    }
    try {
      LoadStorySummary(file.path, host, story);
      story.StoryFile = file.path;
      story.StoryFolder = file.folder;
    } catch (...) {
      // The walk stops at this error too, with the same effects.
      return true;
    }
    next = learned.Next(title, next + 1);
  }
  return true;
}

// ListStoryFile for a file met by the read-ahead: its titles are read from the bytes read
// ahead when they hold the whole file, else from the file itself.
bool ListReadStoryFile(CatalogueHost& host, StoryReadAhead::StoryFile& file, StoryIndex& learned) {
  host.ProcessMessages();
  try {
    std::string last;
    const auto addTitle = [&host, &last](const std::string& title) {
      host.AppendTitle(title);
      last = title;
    };
    const std::string path = file.folder + file.name;
    if (file.whole) {
      LineReader reader(path, std::move(file.bytes), file.size);
      ReadStoryTitles(reader, addTitle);
    } else {
      ReadStoryTitles(path, addTitle);
    }
    learned.Add(file.folder, file.name, last);
    return true;
  } catch (...) {
    // An unreadable story file ends the pass without a word.
    return false;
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

void CollectTitles(CatalogueHost& host, const std::vector<std::string>& roots,
                   const std::string& mask, StoryIndex& learned) {
  learned.Start();
  // On a local disk a call costs microseconds, less than handing the work to threads would.
  if (std::any_of(roots.begin(), roots.end(), OnNetworkFileSystem)) {
    StoryReadAhead ahead(roots, mask, learned.Searched());
    StoryReadAhead::StoryFile file;
    while (ahead.Next(file))
      if (!ListReadStoryFile(host, file, learned)) break;
  } else {
    FindFilesInRoots(
        roots, mask,
        [&host, &learned](const std::string& folder, const TSearchRec& rec) {
          StoryReadAhead::StoryFile file{folder, rec.Name, false, nullptr, 0};
          return ListReadStoryFile(host, file, learned);
        },
        learned.Searched());
  }
  learned.Finish();
}

void SelectStory(CatalogueHost& host, CurrentStory& story, const std::vector<std::string>& roots,
                 const std::string& mask, const StoryIndex& learned) {
  if (learned.Known() && SelectLearnedStory(host, story, learned)) return;
  SelectStory(host, story, roots, mask);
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
