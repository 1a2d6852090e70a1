// SPDX-License-Identifier: GPL-3.0-or-later
// Story files written on Windows name their pictures and sounds in another letter case and
// with '\': each name is then found by listing its folders. Every listing is counted here
// (this program is linked with opendir wrapped), so that a page that lists its folders
// more than once per name shows.
#include <dirent.h>

#include <QCoreApplication>
#include <map>
#include <mutex>
#include <string>

#include "ViewerTestSupport.h"
#include "platform/MediaPlayer.h"
#include "platform/PicShow.h"

namespace {

std::mutex listingsMutex;
std::map<std::string, int> listings;  // folder, without its last '/' -> times listed

}  // namespace

extern "C" DIR* __real_opendir(const char* name);
extern "C" DIR* __wrap_opendir(const char* name) {
  std::string folder = name;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  {
    std::lock_guard lock(listingsMutex);
    ++listings[folder];
  }
  return __real_opendir(name);
}

namespace {

int Listings(const std::string& folder) {
  std::lock_guard lock(listingsMutex);
  const auto found = listings.find(folder);
  return found == listings.end() ? 0 : found->second;
}

using ViewerListings = ViewerTest;

// Three pages, each picture and sound in a sub-folder, named in capitals with '\': one
// listing of the story folder and one of the sub-folder find each name.
TEST_F(ViewerListings, EachPageFindsEachOfItsNamesOnce) {
  std::vector<PageRecord> pages = StandardPages();
  const char* const pictures[] = {"page1.bmp", "page2.png", "page3.bmp"};
  const QColor colors[] = {kPage1Color, kPage2Color, kPage3Color};
  for (int n = 1; n <= 3; ++n) {
    const std::string number = std::to_string(n);
    std::string picture = pictures[n - 1];
    files.WritePicture("images/" + picture, colors[n - 1]);
    files.WriteSound("sons/page" + number + ".wav");
    for (char& c : picture) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    pages[n - 1].picture = "IMAGES\\" + picture;
    pages[n - 1].sound = "SONS\\PAGE" + number + ".WAV";
  }
  files.WriteStory(pages);
  // The real narration player, which finds its file by the same rules.
  TMediaPlayer narration;
  form = std::make_unique<TForm2>(story, narration, screen);
  {
    std::lock_guard lock(listingsMutex);
    listings.clear();
  }
  ShowViewer();
  MakeTransitionsQuick();
  QCoreApplication::processEvents();
  form->TurnPage(TDirection::Forward);
  QCoreApplication::processEvents();
  form->TurnPage(TDirection::Forward);
  QCoreApplication::processEvents();
  EXPECT_EQ(PicPixel(400, 300), kPage3Color);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  const std::string folder = files.Path("");
  EXPECT_EQ(Listings(folder + "images"), 3);
  EXPECT_EQ(Listings(folder + "sons"), 3);
  EXPECT_EQ(Listings(folder.substr(0, folder.size() - 1)), 6);
  form.reset();
}

}  // namespace
