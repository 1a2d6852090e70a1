// SPDX-License-Identifier: GPL-3.0-or-later
// A folder listed with its entries looked at on several threads gives what the one-thread
// listing gives: the same entries, described the same, in the same order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/DirSearch.h"
#include "story/SharedListing.h"
#include "tests/support/TempDir.h"

namespace {

// Checks a listing made on several threads against ListFolder(), which serves as the reference, so
// no expected names or attributes are written down here. The fixture builds one folder, lists it
// once with ListFolder() and then with ListFolderShared() for several thread counts, at each level
// of detail. Entries are compared index by index, so a difference in order fails as well as a
// missing entry. The sizes must match first, because the loop reads both vectors at the same
// index.
void ExpectSameListing(const std::vector<TSearchRec>& got,
                       const std::vector<TSearchRec>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Name, expected[i].Name) << i;
    EXPECT_EQ(got[i].Attr, expected[i].Attr) << got[i].Name;
    EXPECT_EQ(got[i].Size, expected[i].Size) << got[i].Name;
    EXPECT_EQ(got[i].Time, expected[i].Time) << got[i].Name;
    EXPECT_EQ(got[i].Device, expected[i].Device) << got[i].Name;
    EXPECT_EQ(got[i].Inode, expected[i].Inode) << got[i].Name;
  }
}

// A class's share: many story folders (the case the threads are for), with every kind of
// entry a listing meets beside them.
class SharedListing : public ::testing::TestWithParam<EntryDetail> {
 protected:
  void SetUp() override {
    for (int i = 0; i < 60; ++i)
      dir_.Write((i % 2 ? "Histoire" : "histoire") + std::to_string(i) + "/h.KRN", "[TITLE]\r\n");
    dir_.Write("racine.KRN", "[TITLE]\r\n");
    dir_.Write("Autre.krn", "[TITLE]\r\n");
    dir_.Write("notes.txt", "pas une histoire");
    dir_.Write(".cachee.KRN", "[TITLE]\r\n");
    dir_.Folder(".dossier");
    dir_.Folder("_fin");
    dir_.Write("paquet.zip", "PK");
    // The length is given because the first byte is NUL: without it the string would be empty.
    dir_.Write("._racine.KRN", std::string("\x00\x05\x16\x07", 4));
    dir_.Write("._vraie.KRN", "[TITLE]\r\n");
    ASSERT_EQ(symlink((dir_.Path() + "histoire0").c_str(), (dir_.Path() + "lien").c_str()), 0);
    // symlink() does not need its target to exist, so this succeeds and leaves a link that leads
    // nowhere under a name the mask matches.
    ASSERT_EQ(symlink((dir_.Path() + "absent").c_str(), (dir_.Path() + "casse.KRN").c_str()), 0);
  }
  // googletest makes a new fixture object for each test, so each level of detail gets a folder of
  // its own.
  TempDir dir_;
};

TEST_P(SharedListing, GivesWhatTheOneThreadListingGives) {
  const std::vector<TSearchRec> expected = ListFolder(dir_.Path(), "*.KRN", GetParam());
  // Keeps the comparison from passing on two empty or nearly empty listings: the count must exceed
  // the 60 story folders.
  ASSERT_GT(expected.size(), 60u);
  for (const size_t threads : {size_t(0), size_t(1), size_t(4), size_t(16)})
    ExpectSameListing(ListFolderShared(dir_.Path(), "*.KRN", GetParam(), threads), expected);
}

INSTANTIATE_TEST_SUITE_P(Details, SharedListing,
                         ::testing::Values(EntryDetail::Kind, EntryDetail::Full),
                         [](const auto& info) {
                           return info.param == EntryDetail::Kind ? "Kind" : "Full";
                         });

TEST(SharedListingErrors, AFolderThatCannotBeListedGivesNothing) {
  TempDir dir;
  EXPECT_TRUE(ListFolderShared(dir.Path() + "absent/", "*.KRN", EntryDetail::Kind, 4).empty());
  dir.Write("fichier.KRN", "x");
  // The slash at the end makes the path name a folder, while a regular file stands there.
  EXPECT_TRUE(ListFolderShared(dir.Path() + "fichier.KRN/", "*.KRN", EntryDetail::Kind, 4).empty());
}

}  // namespace
