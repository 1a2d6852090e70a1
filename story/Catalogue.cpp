#include "story/Catalogue.h"

#include <string>

#include "story/Dirscan.h"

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

void CollectTitles(CatalogueHost& host, const std::string& folder, const std::string& mask) {
  FindFiles(folder, mask, [&host](const std::string& found, const TSearchRec& rec) {
    return ListStoryFile(host, found, rec);
  });
}

void SelectStory(CatalogueHost& host, CurrentStory& story, const std::string& folder,
                 const std::string& mask) {
  FindFiles(folder, mask, [&host, &story](const std::string& found, const TSearchRec& rec) {
    return MatchStoryFile(host, story, found, rec);
  });
}
