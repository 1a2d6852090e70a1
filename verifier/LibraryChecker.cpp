// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/LibraryChecker.h"

#include <algorithm>
#include <map>

#include "platform/Picture.h"
#include "platform/files/FilePaths.h"
#include "story/Catalogue.h"
#include "verifier/Findings.h"
#include "verifier/PageText.h"

namespace {

// The main window as the catalogue passes see it, without a window: a title list with one
// chosen entry, and a cover loaded exactly as the main window loads it.
class PassHost : public CatalogueHost {
 public:
  void ProcessMessages() override {}
  void AppendTitle(const std::string& title) override { titles.push_back(title); }
  std::string CurrentTitle() override { return current; }
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string& path) override { LoadWindowsBitmap(ResolveStoryPath(path)); }

  std::vector<std::string> titles;
  std::string current;
};

// The other story file, with the line of its title when it has one: "b.KRN:2".
std::string Located(const std::string& path, int line) {
  return line > 0 ? path + ":" + std::to_string(line) : path;
}

TSearchRec Entry(const FoundStory& story) {
  TSearchRec rec;
  rec.Name = story.name;
  return rec;
}

}  // namespace

void LibraryChecker::Check(const std::vector<FoundStory>& stories) {
  std::vector<std::string> titles;
  const size_t listed = ListTitles(stories, titles);
  for (size_t i = listed + 1; i < stories.size(); ++i)
    report_.Add(stories[i].Path(), 0, Severity::Error, finding::kNotListed,
                "l'histoire n'apparaît pas dans la liste : Korinda arrête la recherche des "
                "titres avant elle, sur " +
                    stories[listed].Path() + " qui ne peut pas être lu");
  CheckReachable(stories, std::min(listed, stories.size()));
}

size_t LibraryChecker::ListTitles(const std::vector<FoundStory>& stories,
                                  std::vector<std::string>& titles) {
  PassHost host;
  size_t i = 0;
  for (; i < stories.size(); ++i)
    if (!ListStoryFile(host, stories[i].folder, Entry(stories[i]))) break;
  titles = host.titles;
  return i;
}

LibraryChecker::Selection LibraryChecker::Selections::Of(const std::string& title) const {
  const auto found = byTitle.find(title);
  Selection selection = found == byTitle.end() ? Selection{} : found->second;
  // A pass that nothing stopped before goes on to the unreadable file and stops there.
  if (selection.stoppedAt < 0) selection.stoppedAt = unreadable;
  return selection;
}

LibraryChecker::Selections LibraryChecker::SelectAll(const std::vector<FoundStory>& stories) {
  Selections selections;
  for (size_t i = 0; i < stories.size(); ++i) {
    std::string title;
    try {
      title = ReadLastStoryTitle(stories[i].Path());
    } catch (...) {
      selections.unreadable = static_cast<int>(i);
      break;
    }
    Selection& selection = selections.byTitle[title];
    if (selection.stoppedAt >= 0) continue;
    // The player's own callback, asked for the title this file carries: it loads the summary
    // exactly as choosing that title does.
    PassHost host;
    host.current = title;
    CurrentStory story;
    if (MatchStoryFile(host, story, stories[i].folder, Entry(stories[i])))
      selection.selected = story.StoryFile;
    else
      selection.stoppedAt = static_cast<int>(i);
  }
  return selections;
}

// Choosing a story's title must end on that story. A story whose own summary fails is
// reported with its own sections; here only what other files do to it.
void LibraryChecker::CheckReachable(const std::vector<FoundStory>& stories, size_t listed) {
  const Selections selections = SelectAll(stories);
  for (size_t i = 0; i < listed; ++i) {
    const std::string path = stories[i].Path();
    std::vector<std::string> own;
    ReadStoryTitles(path, [&own](const std::string& title) { own.push_back(title); });
    if (own.empty()) continue;
    const std::string& title = own.back();
    const Selection selection = selections.Of(title);
    if (selection.selected == path || selection.stoppedAt == static_cast<int>(i)) continue;
    const std::string shown = "« " + PageText::Shown(title) + " »";
    const int line = report_.TitleLine(path);
    if (selection.stoppedAt >= 0 && selection.stoppedAt < static_cast<int>(i))
      report_.Add(path, line, Severity::Error, finding::kNotSelectable,
                  "l'histoire ne peut pas être choisie : en cherchant le titre " + shown +
                      ", Korinda s'arrête avant elle, sur " + stories[selection.stoppedAt].Path() +
                      " dont le résumé ne se charge pas ; choisir ce titre laisse affichée "
                      "l'histoire choisie avant");
    else if (!selection.selected.empty())
      report_.Add(path, line, Severity::Error, finding::kTitleShared,
                  "le titre " + shown + " est aussi celui de " +
                      Located(selection.selected, report_.TitleLine(selection.selected)) +
                      " : choisir ce titre ouvre toujours celle-là, la dernière trouvée");
  }
}
