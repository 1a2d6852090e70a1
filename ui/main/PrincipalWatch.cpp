// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/StoryRoots.h"
#include "ui/main/CatalogueRefresh.h"
#include "ui/main/Principal.h"
#include "ui/main/PrincipalText.h"

using namespace Principal;

// The main window following its story folders (CatalogueRefresh): a story copied in, changed or
// removed while the program runs shows in the title list without a restart.

namespace {

// The first pass run again, its titles kept aside and shown all at once when it is over. It
// handles pending messages before each story file through the window, as every pass does.
class TitleCollector : public CatalogueHost {
 public:
  explicit TitleCollector(TForm1& form) : form_(form) {}
  void ProcessMessages() override { form_.ProcessMessages(); }
  void AppendTitle(const std::string& title) override { titles.push_back(title); }
  std::string CurrentTitle() override { return {}; }  // the first pass never asks
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string&) override {}

  std::vector<std::string> titles;

 private:
  TForm1& form_;
};

std::vector<std::string> TitlesOf(const QComboBox& list) {
  std::vector<std::string> titles;
  titles.reserve(static_cast<size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i)
    titles.push_back(list.itemData(i).toByteArray().toStdString());
  return titles;
}

// Where the entry `index` of `before` is in `after`: the same occurrence of the same title,
// else its first occurrence; -1 when the title is gone.
int SameEntry(const std::vector<std::string>& before, int index,
              const std::vector<std::string>& after) {
  if (index < 0) return -1;
  const std::string& title = before[static_cast<size_t>(index)];
  int occurrence = 0;
  for (int i = 0; i < index; ++i)
    if (before[static_cast<size_t>(i)] == title) ++occurrence;
  int first = -1;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] != title) continue;
    if (first < 0) first = static_cast<int>(i);
    if (occurrence-- == 0) return static_cast<int>(i);
  }
  return first;
}

}  // namespace

std::unique_ptr<CatalogueRefresh> TForm1::MakeRefresh() {
  CatalogueRefresh::Window window;
  window.viewerShown = [this] { return viewer_ && viewer_->isVisible(); };
  window.collect = [this](StoryIndex& learned) {
    TitleCollector collector(*this);
    CollectTitles(collector, storyRoots_, kStoryMask, learned);
    return std::move(collector.titles);
  };
  window.show = [this](const std::vector<std::string>& titles) { ShowTitles(titles); };
  window.roots = [this] { return storyRoots_; };
  const std::string home = CurrentStoryPlaces({}).home;
  if (!home.empty()) window.home = home.back() == '/' ? home : home + '/';
  return std::make_unique<CatalogueRefresh>(std::move(window), services_.folderIsRemote);
}

void TForm1::WatchStoryFolders() {
  refresh_->Start();
}

void TForm1::RefreshCatalogue() {
  refresh_->Run();
}

// The new list replaces the old one only where it differs. The chosen title stays chosen when
// it is still listed, and its story is loaded again only when another file now carries it;
// when it is gone, the first title is chosen and loaded, as at start-up.
void TForm1::ShowTitles(const std::vector<std::string>& titles) {
  const std::vector<std::string> before = TitlesOf(*ComboBox1);
  if (titles != before) {
    const int kept = SameEntry(before, ComboBox1->currentIndex(), titles);
    ComboBox1->clear();
    for (const std::string& title : titles) AppendTitle(title);
    ComboBox1->setCurrentIndex(kept >= 0 ? kept : 0);
  }
  const std::string selected = learned_.SelectedFor(CurrentTitle());
  if (!selected.empty() && selected == story_.StoryFile) return;
  SelectStory(*this, story_, storyRoots_, kStoryMask, learned_);
}

void TForm1::ViewerClosed() {
  refresh_->ViewerClosed();
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) refresh_->WindowActivation(isActiveWindow());
  QWidget::changeEvent(event);
}
