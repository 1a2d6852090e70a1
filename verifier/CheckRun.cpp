// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/CheckRun.h"

#include <sys/stat.h>

#include "platform/files/StorySource.h"
#include "story/Dirscan.h"
#include "verifier/Findings.h"
#include "verifier/LibraryChecker.h"
#include "verifier/PackChecker.h"
#include "verifier/StoryChecker.h"

namespace {

// Turns the paths given to the checker into one ordered list of story files and runs every check
// over it. Each argument is sorted by what it is on disk: a folder is searched, a pack has its
// story files listed, and the rest is split into folder and name at the last slash. Each story is
// then checked by itself, and those that pass go together to the library checks. All checkers
// write into the one report passed in.
FoundStory StoryAt(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The story files of every argument, in the order the player's search meets them: a folder
// is searched, a story pack lists its story files, and the packs met are checked as archives.
std::vector<FoundStory> Collect(const std::vector<std::string>& paths, Report& report,
                                PackChecker& packs) {
  std::vector<FoundStory> stories;
  const auto add = [&stories](const std::string& folder, const TSearchRec& rec) {
    stories.push_back({folder, rec.Name});
    return true;
  };
  for (const std::string& path : paths) {
    struct stat st;
    const bool folder = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const bool pack = !folder && S_ISREG(st.st_mode) && IsSourceFileName(path);
    if (!folder && !pack) {
      stories.push_back(StoryAt(path));
      continue;
    }
    // Stories from this index on come from this argument alone, which the pack checks and the
    // empty test below rely on.
    const size_t before = stories.size();
    if (pack && packs.Check(path))
      ForEachFileOfSource(path, "*.KRN", add);
    else if (folder)
      FindFiles(path, "*.KRN", add, EntryDetail::Kind);
    for (size_t i = before; i < stories.size(); ++i) packs.CheckPackOf(stories[i].Path());
    // For a pack, the warning is given only when its own check succeeds.
    if (stories.size() == before && (folder || packs.Check(path)))
      report.Add(path, 0, Severity::Warning, finding::kFolderWithoutStories,
                 std::string("aucun fichier d'histoire .KRN dans ") +
                     (pack ? "cette archive" : "ce dossier") +
                     " : Korinda n'y trouvera aucune histoire");
  }
  return stories;
}

}  // namespace

void CheckPaths(const std::vector<std::string>& paths, Report& report) {
  PackChecker packs(report);
  const std::vector<FoundStory> stories = Collect(paths, report, packs);
  StoryChecker checker(report);
  // Keeps search order, on which the library checks depend.
  std::vector<FoundStory> readable;
  for (const FoundStory& story : stories)
    if (checker.Check(story.Path())) readable.push_back(story);
  LibraryChecker(report).Check(readable);
}
