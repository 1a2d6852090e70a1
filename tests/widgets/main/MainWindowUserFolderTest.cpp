// SPDX-License-Identifier: GPL-3.0-or-later
// The user's story folder made while the program runs: its stories are listed and play.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MainWindowTestSupport.h"
#include "platform/Screen.h"
#include "platform/StoryRoots.h"
#include "story/CurrentStory.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"
#include "ui/main/Principal.h"

namespace {

namespace fs = std::filesystem;
using Titles = std::vector<QString>;

// Handles events until `done` holds, for at most 10 s (a bound, not a timing); answers `done`.
bool HandleEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

void HandleEventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A pack holding one story, as the story maker saves it.
std::string Pack(const std::string& title, const std::string& comment) {
  std::string text;
  for (const std::string& line : {std::string("[TITLE]"), title, std::string("[COMMENT]"), comment,
                                  std::string(""), std::string("[PAGECOUNT]"), std::string("1")})
    text += line + "\r\n";
  return ZipArchive({{"conte/conte.KRN", text, 0, true}});
}

// The user's home, made for one test: HOME names it, and no desktop settings name another
// documents folder, so the user's story folder is `Documents/Histoires Korinda` in it.
class UserHome {
 public:
  std::string Path() const { return dir_.Path(); }
  std::string StoryFolder() const { return dir_.Path() + "Documents/Histoires Korinda/"; }
  void Write(const std::string& relative, const std::string& bytes) const {
    dir_.Write(relative, bytes);
  }

 private:
  TempDir dir_{"korinda-home"};
  ScopedEnv home_{"HOME", dir_.Path().substr(0, dir_.Path().size() - 1)};
  ScopedEnv config_{"XDG_CONFIG_HOME", dir_.Path() + ".config"};
};

// One way of the story folder coming, in steps, with the events handled between them (the
// list may be built again after each step).
struct Arrival {
  const char* name;
  bool documentsAtStart;
  std::vector<std::function<void(const UserHome&, const std::string& pack)>> steps;
};
void PrintTo(const Arrival& a, std::ostream* os) {
  *os << a.name;
}

void MakeFolders(const UserHome& home, const std::string&) {
  fs::create_directories(home.StoryFolder());
}
void WritePackInPlace(const UserHome& home, const std::string& pack) {
  home.Write("Documents/Histoires Korinda/x.zip", pack);
}
// A pack finished elsewhere on the same file system, then moved in.
void MovePackIn(const UserHome& home, const std::string& pack) {
  home.Write(".cache/x.zip", pack);
  fs::rename(home.Path() + ".cache/x.zip", home.StoryFolder() + "x.zip");
}
// The story maker's way: a hidden temporary in the folder, renamed once complete.
void RenameFinishedTemporary(const UserHome& home, const std::string& pack) {
  home.Write("Documents/Histoires Korinda/.x.zip.q8Xz2a", pack);
  fs::rename(home.StoryFolder() + ".x.zip.q8Xz2a", home.StoryFolder() + "x.zip");
}

class UserFolder : public testing::Test {
 protected:
  std::unique_ptr<TForm1> Create() {
    program.WriteStory("a.KRN", {"[TITLE]", "Alpha", "[COMMENT]", "a", "", "[PAGECOUNT]", "1"});
    TForm1Services services = RecordingServices(log, program.Path());
    services.storyRoots = [](const std::string& folder) {
      std::ostringstream warnings;
      return PlayerStoryRoots(folder, {}, warnings, "korinda");
    };
    return std::make_unique<TForm1>(story, screen, services);
  }
  bool Lists(TForm1& form, const Titles& titles) {
    return HandleEventsUntil([&] { return ListedTitles(form) == titles; });
  }

  UserHome home;
  StoryFolder program;
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen{32, 1024, 768};
};

class UserFolderMadeLater : public UserFolder, public testing::WithParamInterface<Arrival> {};

// The folder (and the documents folder above it) made after the start, then a pack saved in
// it: its title is listed and its story is the one chosen with it.
TEST_P(UserFolderMadeLater, ItsStoryIsListedAndPlays) {
  if (GetParam().documentsAtStart) fs::create_directories(home.Path() + "Documents");
  auto form = Create();
  ASSERT_EQ(ListedTitles(*form), Titles{"Alpha"});
  // Whatever the start-up itself changed has been seen, and its list built again.
  HandleEventsFor(1000);
  ASSERT_EQ(ListedTitles(*form), Titles{"Alpha"});
  const std::string pack = Pack("Le conte", "c");
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    if (i > 0) HandleEventsFor(500);
    GetParam().steps[i](home, pack);
  }
  ASSERT_TRUE(Lists(*form, {"Alpha", "Le conte"}));
  ChooseTitle(*form, 1);
  EXPECT_EQ(story.StoryFile, home.StoryFolder() + "x.zip/conte/conte.KRN");
  EXPECT_EQ(form->Memo1->toPlainText(), "c\n");
}

INSTANTIATE_TEST_SUITE_P(
    Watch, UserFolderMadeLater,
    testing::Values(
        Arrival{"PackWrittenWithItsFolders", false, {WritePackInPlace}},
        Arrival{"FoldersMadeThenPackMovedIn", false, {MakeFolders, MovePackIn}},
        Arrival{"FoldersAndPackMovedInAtOnce", false, {[](const UserHome& h, const std::string& p) {
                  MakeFolders(h, p);
                  MovePackIn(h, p);
                }}},
        Arrival{"FinishedTemporaryRenamed", false, {MakeFolders, RenameFinishedTemporary}},
        Arrival{"DocumentsThereFolderMadeLater", true, {RenameFinishedTemporary}}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder removed while the program runs, then made again by the next save: it is followed
// both ways.
TEST_F(UserFolder, RemovedThenMadeAgainIsFollowed) {
  WritePackInPlace(home, Pack("Le conte", "c"));
  auto form = Create();
  ASSERT_EQ(ListedTitles(*form), (Titles{"Alpha", "Le conte"}));
  fs::remove_all(home.Path() + "Documents");
  ASSERT_TRUE(Lists(*form, {"Alpha"}));
  HandleEventsFor(500);
  MakeFolders(home, "");
  HandleEventsFor(500);
  RenameFinishedTemporary(home, Pack("Le retour", "r"));
  ASSERT_TRUE(Lists(*form, {"Alpha", "Le retour"}));
  ChooseTitle(*form, 1);
  EXPECT_EQ(form->Memo1->toPlainText(), "r\n");
}

}  // namespace
