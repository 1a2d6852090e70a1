// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/files/DirSearch.h"
#include "story/CurrentStory.h"
#include "story/StoryIndex.h"
#include "story/StoryReaders.h"

// What the catalogue passes need of the main window.
class CatalogueHost : public StorySummarySink {
 public:
  // Lets the user interface handle all its pending messages.
  virtual void ProcessMessages() = 0;
  // Appends one entry (the title's bytes) to the end of the title list.
  virtual void AppendTitle(const std::string& title) = 0;
  // The bytes of the selected entry of the title list; empty when none is selected.
  virtual std::string CurrentTitle() = 0;
};

// The callbacks of the two passes, bound to the main window through `host`. Each lets the
// user interface handle its pending messages first, catches every error and then answers
// false, which stops the search.
bool ListStoryFile(CatalogueHost& host, const std::string& folder, const TSearchRec& rec);

bool MatchStoryFile(CatalogueHost& host, CurrentStory& story, const std::string& folder,
                    const TSearchRec& rec);

// First pass: appends every title of every story file below the roots to the title list, in
// search order: the roots are one search, each searched whole before the next. Stops
// silently at the first story file that cannot be read.
void CollectTitles(CatalogueHost& host, const std::vector<std::string>& roots,
                   const std::string& mask);
void CollectTitles(CatalogueHost& host, const std::string& folder, const std::string& mask);
// The first pass, keeping in `learned` (started afresh) what a title change needs: the story
// files read, in search order, with their last titles, and the folders searched. When a root
// lies on a network file system, the folders are walked and the next story files read ahead on
// worker threads (StoryReadAhead); the titles are still appended, and the pending messages
// handled before each file, by the caller's thread in search order.
void CollectTitles(CatalogueHost& host, const std::vector<std::string>& roots,
                   const std::string& mask, StoryIndex& learned);

// Second pass, over the same roots: loads the summary of every story file whose last title
// equals the current title, then sets story.StoryFile and story.StoryFolder; the last match
// in search order wins, whichever root it lies in. Stops silently at the first error.
void SelectStory(CatalogueHost& host, CurrentStory& story, const std::vector<std::string>& roots,
                 const std::string& mask);
void SelectStory(CatalogueHost& host, CurrentStory& story, const std::string& folder,
                 const std::string& mask);
// The second pass as above, reading only the story files that `learned` names for the current
// title (each checked to still carry it) instead of every file below the roots. It walks the
// roots as above when `learned` is not known, or when one of those files is gone, cannot be
// read or no longer carries the title.
void SelectStory(CatalogueHost& host, CurrentStory& story, const std::vector<std::string>& roots,
                 const std::string& mask, const StoryIndex& learned);
