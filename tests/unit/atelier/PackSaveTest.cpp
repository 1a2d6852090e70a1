// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "atelier/PackSave.h"
#include "platform/Picture.h"
#include "platform/archive/StoryPack.h"
#include "story/CurrentStory.h"
#include "story/StoryReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/unit/atelier/AtelierFixture.h"

namespace {

using atelier::DraftPage;
using atelier::SaveOptions;
using atelier::SaveResult;
using atelier::SaveStatus;
using atelier::StoryDraft;
using atelier_test::FileBytes;
using atelier_test::Folder;
using atelier_test::HalfAndHalf;
using atelier_test::Page;

// The pictures the pages are given, and the size each must have in the pack.
struct Fitted {
  QSize given, packed;
};
// Each packed size fits within 800 × 600 with its proportions kept and without being enlarged.
// 1600 × 1200 is halved. 300 × 900 is bound by its height: 600 / 900 brings the width to 200. 1000
// × 300 is bound by its width: 800 / 1000 brings the height to 240. 640 × 480 already fits and
// stays as it is.
const std::vector<Fitted> kPictures = {{{1600, 1200}, {800, 600}},
                                       {{300, 900}, {200, 600}},
                                       {{640, 480}, {640, 480}},
                                       {{1000, 300}, {800, 240}},
                                       {{800, 600}, {800, 600}}};

// Builds a draft that can be saved, with one page per entry of kPictures, so that page i + 1 must
// come out at kPictures[i].packed. Titles and lines are Windows-1252 bytes, not UTF-8: \xC9 is É.
// The draft is given no cover, yet the tests expect a couverture.bmp in what is saved.
StoryDraft Pictures(const std::string& title = "Les images d'\xC9lise") {
  StoryDraft draft;
  draft.title = title;
  draft.description = {"Cinq pages."};
  for (size_t i = 0; i < kPictures.size(); ++i) {
    DraftPage page = Page(HalfAndHalf(kPictures[i].given.width(), kPictures[i].given.height()),
                          "Page " + std::to_string(i + 1), "\xE9t\xE9", "");
    // Just the first page gets a sound, so page1.wav must be the one sound file saved. The
    // narration is given as bytes, with no file name to take a format from, so its extension is
    // set beside it.
    if (i == 0) {
      page.narration.data = atelier_test::Wav();
      page.narration.extension = "wav";
      page.lineEnds = {0.05, 0.07, 0.1};
    }
    draft.pages.push_back(page);
  }
  return draft;
}

// The options are taken by value, so setting the folder leaves the caller's copy alone. A folder
// already set in them is replaced; previous and replaceOther go through unchanged.
SaveResult SaveIn(const Folder& folder, const StoryDraft& draft, SaveOptions options = {}) {
  options.folder = folder.Path();
  return atelier::SaveAsPack(draft, options);
}

// Reads one saved pack in three ways: entry by entry through StoryPack, picture by picture through
// LoadPictureFile, and as a story through the player's readers. The last two address the pack as
// if it were a folder, with the file's name after the path of the zip.
TEST(PackSaveTest, ThePlayersPackLayerListsAndReadsEveryFile) {
  Folder folder;
  const SaveResult saved = SaveIn(folder, Pictures());
  ASSERT_EQ(saved.status, SaveStatus::Saved) << saved.error;
  // The name comes from the title: the accent is dropped, capitals become small, and the spaces
  // and the apostrophe become hyphens.
  EXPECT_EQ(saved.path, folder.Path() + "/les-images-d-elise.zip");
  // The finished pack must be all that the folder holds, so a working file left behind by the save
  // would fail here.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"les-images-d-elise.zip"});

  std::string error;
  const std::shared_ptr<StoryPack> pack = StoryPack::Open(saved.path, error);
  ASSERT_TRUE(pack) << error;
  std::vector<std::string> names;
  for (const PackEntry& entry : pack->Entries()) {
    names.push_back(entry.name);
    EXPECT_FALSE(entry.guessedCodePage) << entry.name;
  }
  // The order counts as well as the names: the cover first, then each page's picture followed by
  // its sound if it has one, and the story file last.
  EXPECT_EQ(names,
            (std::vector<std::string>{"couverture.bmp", "page1.bmp", "page1.wav", "page2.bmp",
                                      "page3.bmp", "page4.bmp", "page5.bmp", "histoire.KRN"}));
  for (size_t i = 0; i < pack->Entries().size(); ++i) {
    std::string data;
    FileError readError{};
    ASSERT_TRUE(pack->ReadEntry(i, 1 << 24, data, readError)) << names[i];
    if (names[i] == "couverture.bmp") {
      // A 24-bit Windows bitmap of 80 × 80.
      ASSERT_GT(data.size(), 30u);
      EXPECT_EQ(data.substr(0, 2), "BM");
      // Byte 28 is the low byte of the bits-per-pixel field: the file header takes 14 bytes, and
      // the field lies 14 bytes into the header that follows. The size is asserted first so that
      // this index is within the data.
      EXPECT_EQ(static_cast<unsigned char>(data[28]), 24);
      EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(data)).size(), QSize(80, 80));
    }
  }
  for (size_t i = 0; i < kPictures.size(); ++i) {
    const std::string name = "page" + std::to_string(i + 1) + ".bmp";
    const QImage picture = LoadPictureFile(saved.path + "/" + name);
    EXPECT_EQ(picture.size(), kPictures[i].packed) << name;
    // Red on the left, blue on the right: fitted, neither cut nor stretched sideways.
    const int y = picture.height() / 2;
    // The samples lie in the middle of each half, away from the edges and from the seam, where
    // scaling may mix the two colours. For a picture 200 wide they are at x = 50 and x = 150.
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 4, y)), QColor(Qt::red)) << name;
    EXPECT_EQ(QColor(picture.pixel(picture.width() * 3 / 4, y)), QColor(Qt::blue)) << name;
  }

  // The player's readers, through the pack.
  const std::string storyFile = saved.path + "/histoire.KRN";
  EXPECT_EQ(ReadLastStoryTitle(storyFile), "Les images d'\xC9lise");
  atelier_test::KeptSummary summary;
  CurrentStory story;
  // ReadPageRecord is given no path, just the story, so the story has to know its file. The same
  // object first receives the page count from LoadStorySummary and then the fields of one page.
  story.StoryFile = storyFile;
  LoadStorySummary(storyFile, summary, story);
  EXPECT_EQ(summary.cover.size(), QSize(80, 80));
  EXPECT_EQ(story.PageCount, 5);
  // The readers count pages from 1, so this is kPictures[0], the page with the narration and the
  // times.
  ReadPageRecord(1, story);
  EXPECT_EQ(story.SoundFile, "page1.wav");
  EXPECT_EQ(story.ReservedLine, "lignes=0.05;0.07;0.1");
}

TEST(PackSaveTest, TheCheckerFindsNoErrorInASavedPack) {
  Folder folder;
  const SaveResult saved = SaveIn(folder, Pictures());
  ASSERT_EQ(saved.status, SaveStatus::Saved) << saved.error;
  // The checker is run as a program of its own over the whole folder. Each path is put in single
  // quotes so that a space in it does not split the argument.
  const ProgramRun run =
      RunCommand(std::string("'") + KORINDA_VERIFIER + "' '" + folder.Path() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_EQ(run.output.find("erreur:"), std::string::npos) << run.output;
  // A run that looked at nothing would report no error either. The count of one story shows that
  // the pack was found and checked.
  EXPECT_NE(run.output.find("1 histoire"), std::string::npos) << run.output;
}

TEST(PackSaveTest, TheUsersStoryFolderIsMadeAtTheFirstSave) {
  Folder home;
  // The value is copied into a string because setenv may change or free what getenv points to.
  // HOME and XDG_CONFIG_HOME then both point below the temporary folder, so the account running
  // the tests is neither consulted nor written to.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.Path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home.Path() + "/config").c_str(), 1);
  const std::string expected = home.Path() + "/Documents/Histoires Korinda";
  const std::string named = atelier::UserStoryFolderForSaving();
  // With empty options the save has to choose the folder by itself, and it must choose the one
  // just named. The test does not create that folder.
  const SaveResult saved = atelier::SaveAsPack(Pictures("Ma premi\xE8re histoire"), {});
  ::setenv("HOME", oldHome.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // The checks wait until the environment is restored. A failing ASSERT returns at once, and
  // before that point it would leave the later tests with the temporary HOME.
  EXPECT_EQ(named, expected);
  ASSERT_EQ(saved.status, SaveStatus::Saved) << saved.error;
  EXPECT_EQ(saved.path, expected + "/ma-premiere-histoire.zip");
  EXPECT_EQ(home.Names("Documents/Histoires Korinda"),
            std::vector<std::string>{"ma-premiere-histoire.zip"});
}

// What stands where the story's pack is to go, and what the save must do with it.
struct GuardCase {
  const char* name;
  // Runs before the save under test. Whatever it leaves must be called zoe.zip, since the test
  // expects that single name in the folder afterwards.
  std::function<void(const Folder&, const std::string& target)> place;
  bool previousIsTarget;  // the story was saved there last
  // The user has agreed that another story's pack may be overwritten.
  bool replaceOther;
  // The expected outcome, which also decides what is compared: after a refusal the old bytes,
  // after a save the title in the new pack.
  SaveStatus status;
};

// GoogleTest finds this overload through the type's namespace and prints the case by its name when
// a test fails, rather than as raw bytes.
void PrintTo(const GuardCase& c, std::ostream* os) {
  *os << c.name;
}

class PackGuardTest : public testing::TestWithParam<GuardCase> {};

TEST_P(PackGuardTest, AnotherStorysPackIsNeverReplacedWithoutAsking) {
  const GuardCase& c = GetParam();
  Folder folder;
  const StoryDraft draft = Pictures("Zo\xE9");
  // This has to be the name the save derives from "Zoé", because the case puts its file there
  // beforehand. The check of saved.path below would show a mismatch.
  const std::string target = folder.Path() + "/zoe.zip";
  c.place(folder, target);
  // Read after the case has placed its file and before the save can touch it. The bytes are
  // compared just where the save must refuse, so the case that places nothing does not use them.
  const QByteArray before = FileBytes(target);
  SaveOptions options;
  if (c.previousIsTarget) options.previous = target;
  options.replaceOther = c.replaceOther;
  const SaveResult saved = SaveIn(folder, draft, options);
  EXPECT_EQ(saved.status, c.status) << saved.error;
  // The target is reported after a refusal too, so the caller can tell which file stands in the
  // way.
  EXPECT_EQ(saved.path, target);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"zoe.zip"});
  if (c.status == SaveStatus::OtherStoryThere) {
    EXPECT_EQ(FileBytes(target), before);
  } else {
    EXPECT_EQ(ReadLastStoryTitle(target + "/histoire.KRN"), "Zo\xE9");
  }
}

// ASSERT_EQ leaves its function with a plain return, so this helper must return void. A failure is
// recorded and ends the helper, but not the test that called it.
void SavedPack(const Folder& folder, const std::string& title) {
  ASSERT_EQ(SaveIn(folder, Pictures(title)).status, SaveStatus::Saved);
}

// "Zoe !" and "Zoé" both give zoe.zip, so the name alone cannot tell whose pack is there. The
// title inside decides, unless previous says that the pack is this story's own. A file that is not
// a pack counts as another story's and needs the same agreement before it is replaced.
INSTANTIATE_TEST_SUITE_P(
    Places, PackGuardTest,
    testing::Values(
        GuardCase{"OtherTitle", [](const Folder& f, const std::string&) { SavedPack(f, "Zoe !"); },
                  false, false, SaveStatus::OtherStoryThere},
        GuardCase{"NotAPack",
                  [](const Folder& f, const std::string&) { f.Write("zoe.zip", "des notes"); },
                  false, false, SaveStatus::OtherStoryThere},
        GuardCase{"OtherTitleReplacedOnceAgreed",
                  [](const Folder& f, const std::string&) { SavedPack(f, "Zoe !"); }, false, true,
                  SaveStatus::Saved},
        GuardCase{"SameTitle", [](const Folder& f, const std::string&) { SavedPack(f, "Zo\xE9"); },
                  false, false, SaveStatus::Saved},
        // "Zoe !" became "Zoé": the same name, and the pack is the story's own.
        GuardCase{"OwnPackRetitled",
                  [](const Folder& f, const std::string&) { SavedPack(f, "Zoe !"); }, true, false,
                  SaveStatus::Saved},
        GuardCase{"Nothing", [](const Folder&, const std::string&) {}, false, false,
                  SaveStatus::Saved}),
    [](const testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

TEST(PackSaveTest, ARetitledStoryTakesItsNewNameAndLeavesNoOldPack) {
  Folder folder;
  const SaveResult first = SaveIn(folder, Pictures("Le chat"));
  ASSERT_EQ(first.status, SaveStatus::Saved) << first.error;
  SaveOptions options;
  // This ties the new save to the old pack. The title now gives le-chien.zip, and le-chat.zip must
  // be gone once the new pack is there.
  options.previous = first.path;
  const SaveResult second = SaveIn(folder, Pictures("Le chien"), options);
  ASSERT_EQ(second.status, SaveStatus::Saved) << second.error;
  EXPECT_EQ(second.path, folder.Path() + "/le-chien.zip");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"le-chien.zip"});
  EXPECT_EQ(ReadLastStoryTitle(second.path + "/histoire.KRN"), "Le chien");
}

TEST(PackSaveTest, ARetitledStoryMeetingAnotherStoryKeepsItsOwnPack) {
  Folder folder;
  SavedPack(folder, "Le chien");
  const SaveResult first = SaveIn(folder, Pictures("Le chat"));
  const QByteArray dog = FileBytes(folder.Path() + "/le-chien.zip");
  SaveOptions options;
  options.previous = first.path;
  // "Le Chien" differs from the stored "Le chien" by one capital. Both give le-chien.zip, but the
  // titles are not equal, so the pack there is another story's. Since nothing is written,
  // le-chat.zip must stay as well: it is the one copy of the retitled story.
  const SaveResult second = SaveIn(folder, Pictures("Le Chien"), options);
  EXPECT_EQ(second.status, SaveStatus::OtherStoryThere);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"le-chat.zip", "le-chien.zip"}));
  EXPECT_EQ(FileBytes(folder.Path() + "/le-chien.zip"), dog);
}

TEST(FolderSaveTest, AnotherStorysFolderIsNeverWrittenIntoWithoutAsking) {
  Folder folder;
  SaveOptions options;
  options.folder = folder.Path();
  ASSERT_EQ(atelier::SaveAsFolder(Pictures("La f\xEAte"), options).status, SaveStatus::Saved);
  const QByteArray story = FileBytes(folder.Path() + "/la-fete/histoire.KRN");
  // "La FETE" and "La fête" both lead to the folder la-fete, while their titles differ. The save
  // must refuse before it changes the story file there.
  const SaveResult other = atelier::SaveAsFolder(Pictures("La FETE"), options);
  EXPECT_EQ(other.status, SaveStatus::OtherStoryThere);
  EXPECT_EQ(FileBytes(folder.Path() + "/la-fete/histoire.KRN"), story);
  // The same title may be written into its folder again, even though previous is not set.
  const SaveResult again = atelier::SaveAsFolder(Pictures("La f\xEAte"), options);
  EXPECT_EQ(again.status, SaveStatus::Saved) << again.error;
  // The expected names are in alphabetical order, which puts histoire.KRN second, unlike the order
  // of the entries in a pack. The list also shows that the second save left no extra file.
  EXPECT_EQ(folder.Names("la-fete"),
            (std::vector<std::string>{"couverture.bmp", "histoire.KRN", "page1.bmp", "page1.wav",
                                      "page2.bmp", "page3.bmp", "page4.bmp", "page5.bmp"}));
}

struct RetitledFolderCase {
  const char* name;
  // Written in alphabetical order, because the list is compared directly with the names found in
  // the old folder.
  std::vector<std::string> authorFiles;  // put in the old folder by its author
};

void PrintTo(const RetitledFolderCase& c, std::ostream* os) {
  *os << c.name;
}

class RetitledFolderTest : public testing::TestWithParam<RetitledFolderCase> {};

TEST_P(RetitledFolderTest, TheOldFolderLosesWhatTheMakerWroteAndKeepsTheAuthorsFiles) {
  Folder folder;
  SaveOptions options;
  options.folder = folder.Path();
  const SaveResult first = atelier::SaveAsFolder(Pictures("Le chat"), options);
  ASSERT_EQ(first.status, SaveStatus::Saved) << first.error;
  // The author's files are added once the first save has made le-chat, and before the save that
  // clears it out.
  for (const std::string& name : GetParam().authorFiles) folder.Write("le-chat/" + name, "notes");
  options.previous = first.path;
  const SaveResult second = atelier::SaveAsFolder(Pictures("Le chien"), options);
  ASSERT_EQ(second.status, SaveStatus::Saved) << second.error;
  EXPECT_EQ(ReadLastStoryTitle(second.path + "/histoire.KRN"), "Le chien");
  EXPECT_EQ(folder.Names("le-chien"),
            (std::vector<std::string>{"couverture.bmp", "histoire.KRN", "page1.bmp", "page1.wav",
                                      "page2.bmp", "page3.bmp", "page4.bmp", "page5.bmp"}));
  // With nothing of the author's in it, the old folder itself must go. Otherwise it stays and
  // holds exactly the author's files, without the story file, the pictures or the sound that the
  // first save wrote.
  if (GetParam().authorFiles.empty()) {
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"le-chien"});
  } else {
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"le-chat", "le-chien"}));
    EXPECT_EQ(folder.Names("le-chat"), GetParam().authorFiles);
  }
}

// page1-brouillon.bmp begins and ends like the page1.bmp that the save writes. It would be lost if
// the old folder were cleared by a pattern such as page1*.bmp instead of by exact names.
INSTANTIATE_TEST_SUITE_P(
    Folders, RetitledFolderTest,
    testing::Values(RetitledFolderCase{"NothingOfTheAuthors", {}},
                    RetitledFolderCase{"AuthorsNotesKept", {"notes.txt", "page1-brouillon.bmp"}}),
    [](const testing::TestParamInfo<RetitledFolderCase>& info) { return info.param.name; });

}  // namespace
