// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/StoryRoots.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using Folders = std::vector<std::string>;

class Roots : public testing::Test {
 protected:
  TempDir dir;
  std::string program = dir.Folder("programme");
  std::string documents = dir.Folder("Documents");
  std::string home = dir.Path();
  std::string user = documents + "Histoires Korinda/";
  std::ostringstream warnings;

  Folders RootsOf(const StoryPlaces& places) {
    return StoryRoots(program, places, warnings, "korinda");
  }
};

// The program folder first, then the user's folder, then KORINDA_HISTOIRES, then the command
// line; empty entries of the variable name nothing.
TEST_F(Roots, InSearchOrder) {
  dir.Folder("Documents/Histoires Korinda");
  const std::string a = dir.Folder("a"), b = dir.Folder("b"), c = dir.Folder("c");
  const StoryPlaces places{documents, home, ":" + a + "::" + b.substr(0, b.size() - 1) + ":", {c}};
  EXPECT_EQ(RootsOf(places), (Folders{program, user, a, b, c}));
  EXPECT_EQ(warnings.str(), "");
}

// The user's folder is a root before it exists (the story maker makes it later), yet nothing
// makes it; something else than a folder by its name is no root.
TEST_F(Roots, UserFolderIsARootWhileMissingAndNeverCreated) {
  EXPECT_EQ(RootsOf({documents, home, "", {}}), (Folders{program, user}));
  EXPECT_FALSE(std::filesystem::exists(user));
  const std::string notYetDocuments = dir.Path() + "Documents pas encore/";
  EXPECT_EQ(RootsOf({notYetDocuments, home, "", {}}),
            (Folders{program, notYetDocuments + "Histoires Korinda/"}));
  EXPECT_FALSE(std::filesystem::exists(notYetDocuments));
  dir.Write("Documents/Histoires Korinda", "un fichier, pas un dossier");
  EXPECT_EQ(RootsOf({documents, home, "", {}}), (Folders{program}));
  EXPECT_EQ(warnings.str(), "");  // nobody named it: nothing to say
}

// A search made once goes through the roots that are folders now, in their order.
TEST_F(Roots, ExistingRootsAreThoseThatAreFoldersNow) {
  const std::string a = dir.Folder("a");
  const std::string file = dir.Write("b", "pas un dossier");
  EXPECT_EQ(ExistingRoots({program, user, a, file + "/", dir.Path() + "absent/"}),
            (Folders{program, a}));
  dir.Folder("Documents/Histoires Korinda");
  EXPECT_EQ(ExistingRoots(RootsOf({documents, home, a, {}})), (Folders{program, user, a}));
}

TEST_F(Roots, WithoutDocumentsFolderTheHomeFolderHoldsIt) {
  const std::string inHome = dir.Folder("Histoires Korinda");
  EXPECT_EQ(RootsOf({"", home, "", {}}), (Folders{program, inHome}));
  EXPECT_EQ(RootsOf({"", "", "", {}}), (Folders{program}));
}

// Each named folder that cannot be searched costs one French line and is passed over; the
// others are still searched, and nothing is created.
TEST_F(Roots, NamedFolderThatIsNoFolderIsReportedAndPassedOver) {
  const std::string missing = dir.Path() + "absent";
  const std::string file = dir.Write("histoire.KRN", "[TITLE]\r\nUn\r\n");
  const std::string kept = dir.Folder("classe");
  EXPECT_EQ(RootsOf({documents, home, missing, {file, kept, ""}}), (Folders{program, user, kept}));
  EXPECT_EQ(warnings.str(), "korinda : le dossier « " + missing +
                                " » n'existe pas ; il est ignoré.\n"
                                "korinda : « " +
                                file +
                                " » n'est pas un dossier ; il est ignoré.\n"
                                "korinda : le dossier «  » n'existe pas ; il est ignoré.\n");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// One folder is searched once, however often and however it is named.
TEST_F(Roots, FolderAlreadyARootIsPassedOverSilently) {
  dir.Folder("Documents/Histoires Korinda");
  const std::string shared = dir.Folder("classe");
  std::filesystem::create_directory_symlink(shared, dir.Path() + "lien");
  EXPECT_EQ(
      RootsOf({documents, home, shared + ":" + program, {user, dir.Path() + "lien", shared + "."}}),
      (Folders{program, user, shared}));
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(Roots, RelativeNamedFolderIsTakenFromTheCurrentFolder) {
  dir.Folder("classe/CP");
  const std::string before = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  const Folders roots = RootsOf({documents, home, "", {"classe/CP"}});
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(roots, (Folders{program, user, dir.Path() + "classe/CP/"}));
}

// The process's own places: the documents folder that the desktop names (user-dirs.dirs),
// and KORINDA_HISTOIRES.
TEST_F(Roots, PlayerRootsFollowTheUsersDesktopAndEnvironment) {
  const std::string myDocuments = dir.Folder("Mes documents");
  const std::string userFolder = dir.Folder("Mes documents/Histoires Korinda");
  const std::string shared = dir.Folder("partage");
  dir.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
  const std::string home = dir.Path().substr(0, dir.Path().size() - 1);
  ScopedEnv homeVar("HOME", home);
  ScopedEnv config("XDG_CONFIG_HOME", dir.Path() + "config");
  ScopedEnv list(kStoryFoldersVariable, shared);
  const StoryPlaces places = CurrentStoryPlaces({"/nulle/part"});
  EXPECT_EQ(places.documents, myDocuments.substr(0, myDocuments.size() - 1));
  EXPECT_EQ(places.home, home);
  EXPECT_EQ(PlayerStoryRoots(program, {"/nulle/part"}, warnings, "korinda"),
            (Folders{program, userFolder, shared}));
  EXPECT_EQ(warnings.str(), "korinda : le dossier « /nulle/part » n'existe pas ; il est ignoré.\n");
}

}  // namespace
