// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/DirSearch.h"
#include "tests/support/TempDir.h"

namespace {

// Checks the wildcard matcher and the folder listing, the latter on real files, folders and links
// made in a temporary folder. The mask cases run as one parameterized test with a generated name
// per row. The listing tests build a small tree, call ListFolder, and compare either the names
// alone, through List, or single records, through Entry. Each test makes its own TempDir, so no
// tree outlives its test; only the last test touches state of the whole process, the working
// directory, and it puts that back.
struct MaskCase {
  std::string name, mask;
  bool matches;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. PrintToString
// adds quotes, so an empty name or mask still shows.
void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.name) << " ~ " << testing::PrintToString(c.mask);
}

class WildcardMask : public testing::TestWithParam<MaskCase> {};

TEST_P(WildcardMask, MatchesWholeNameCaseBlind) {
  const auto& c = GetParam();
  EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

// "*.*" takes "noext" although it has no dot, while "*.KRN" insists on its dot and refuses "akrn".
// "?" stands for exactly one character: "a?" takes "ab" but neither "a" nor "abc". For "x.KRN.KRN"
// the star must run past the first ".KRN" to reach the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardMask,
    testing::Values(MaskCase{"a.krn", "*.KRN", true}, MaskCase{"Story.Krn", "*.KRN", true},
                    MaskCase{"a.krn.bak", "*.KRN", false}, MaskCase{"a.krnx", "*.KRN", false},
                    MaskCase{".KRN", "*.KRN", true}, MaskCase{"akrn", "*.KRN", false},
                    MaskCase{"noext", "*.*", true}, MaskCase{".", "*.*", true},
                    MaskCase{"noext", "*", true}, MaskCase{"ab", "a?", true},
                    MaskCase{"a", "a?", false}, MaskCase{"abc", "a?", false},
                    MaskCase{"x.KRN.KRN", "*.KRN", true}, MaskCase{"aXbXc", "a*b*c", true},
                    MaskCase{"aXbXd", "a*b*c", false}, MaskCase{"\xe9t\xe9.krn", "*.KRN", true},
                    MaskCase{"\xc9T\xc9.KRN", "\xe9t\xe9.KRN", false},  // ASCII letters only
                    MaskCase{"ABC", "abc", true}, MaskCase{"", "*", true},
                    MaskCase{"a", "", false}),
    // "Story.Krn" ~ "*.KRN" -> "Story_Krn_as_x_KRN_1": name, mask ('*' as x), row.
    [](const auto& info) {
      // GoogleTest wants each test name once. The row number keeps rows apart whose texts become
      // equal here, as "a.b" and "a_b" would.
      std::string name = info.param.name + "_as_" + info.param.mask;
      for (char& c : name)
        if (c == '*')
          c = 'x';
        else if (!isalnum(static_cast<unsigned char>(c)))
          c = '_';
      return name + "_" + std::to_string(info.index);
    });

using Names = std::vector<std::string>;

// Keeps the order ListFolder gives, so comparing with a Names list checks the order as well as the
// set.
Names List(const std::string& folder, const std::string& mask) {
  Names names;
  for (const TSearchRec& rec : ListFolder(folder, mask)) names.push_back(rec.Name);
  return names;
}

// Lists the folder anew on each call, so a chmod made just before is seen. A missing name records
// a failure and gives an empty record, and the test goes on; the ASSERT macros cannot be used in a
// function that returns a value.
TSearchRec Entry(const std::string& folder, const std::string& name) {
  for (TSearchRec& rec : ListFolder(folder, "*"))
    if (rec.Name == name) return rec;
  ADD_FAILURE() << name << " not listed";
  return {};
}

TEST(ListFolder, NameOrderIsCaseBlindByteByByte) {
  TempDir dir;
  for (const char* f : {"b", "_u", "C", "a", "Ab", "aa", "B1", "\xe9"}) dir.Write(f, "");
  // "Ab" follows "aa" because case is ignored, and "b" precedes "B1" as its prefix. "_" (5F) comes
  // after "C" (43), so letters compare as capitals; as small letters (c is 63) they would follow
  // it. "\xe9" is last because bytes compare as unsigned.
  EXPECT_EQ(List(dir.Path(), "*.*"), (Names{"a", "aa", "Ab", "b", "B1", "C", "_u", "\xe9"}));
}

TEST(ListFolder, AttributesAsWindowsWouldShowThem) {
  TempDir dir;
  dir.Write("file.KRN", "12345");
  dir.Write(".hidden", "");
  dir.Folder("folder");
  std::filesystem::create_directory_symlink(dir.Path() + "folder", dir.Path() + "link");
  std::filesystem::create_symlink(dir.Path() + "absent", dir.Path() + "dangling");

  const TSearchRec file = Entry(dir.Path(), "file.KRN");
  EXPECT_EQ(file.Attr, 0u);
  EXPECT_EQ(file.Size, 5);
  EXPECT_NEAR(file.Time, time(nullptr), 60 * 60);
  EXPECT_EQ(Entry(dir.Path(), ".hidden").Attr, uint32_t{faHidden});
  EXPECT_EQ(Entry(dir.Path(), "folder").Attr, uint32_t{faDirectory});
  const TSearchRec link = Entry(dir.Path(), "link");
  EXPECT_EQ(link.Attr, uint32_t{faDirectory});
  // The link's record carries the inode of the folder it leads to, not its own, so one folder
  // reached by two names can be recognised.
  EXPECT_EQ(link.Inode, Entry(dir.Path(), "folder").Inode);
  EXPECT_EQ(Entry(dir.Path(), "dangling").Attr & faDirectory, 0u);

  if (geteuid() != 0) {  // root may write anything
    ASSERT_EQ(chmod((dir.Path() + "file.KRN").c_str(), 0444), 0);
    EXPECT_EQ(Entry(dir.Path(), "file.KRN").Attr, uint32_t{faReadOnly});
  }
}

// A listing that asks for the kind only looks at links and folders, not at plain files: each
// entry keeps its name, hidden and folder bits (a link to a folder is still a folder, a link to
// a file or a dangling link a file), and a folder its identity; file details stay 0.
TEST(ListFolder, KindOnlyKeepsNamesKindsAndFolderIdentity) {
  TempDir dir;
  dir.Write("file.KRN", "12345");
  dir.Write(".hidden", "");
  dir.Folder("folder");
  dir.Folder(".hfolder");
  std::filesystem::create_directory_symlink(dir.Path() + "folder", dir.Path() + "link");
  std::filesystem::create_symlink(dir.Path() + "file.KRN", dir.Path() + "filelink");
  std::filesystem::create_symlink(dir.Path() + "absent", dir.Path() + "dangling");
  // Done before both listings, so that the read-only bit is the one attribute in which they may
  // differ.
  ASSERT_EQ(chmod((dir.Path() + "file.KRN").c_str(), 0444), 0);

  const std::vector<TSearchRec> full = ListFolder(dir.Path(), "*", EntryDetail::Full);
  const std::vector<TSearchRec> kind = ListFolder(dir.Path(), "*", EntryDetail::Kind);
  // Must stop the test on a mismatch: the loop below indexes both lists with the same i.
  ASSERT_EQ(kind.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) {
    SCOPED_TRACE(full[i].Name);
    EXPECT_EQ(kind[i].Name, full[i].Name);
    EXPECT_EQ(kind[i].Attr, full[i].Attr & ~uint32_t{faReadOnly});
    // Identity is compared for folders only; nothing is asked of a plain file's Device and Inode.
    if (full[i].Attr & faDirectory) {
      EXPECT_EQ(kind[i].Device, full[i].Device);
      EXPECT_EQ(kind[i].Inode, full[i].Inode);
    }
  }
  // Searches the kind-only list already taken. Entry would not do here, since it makes a listing
  // of its own without asking for EntryDetail::Kind.
  const auto at = [&kind](const std::string& name) {
    for (const TSearchRec& rec : kind)
      if (rec.Name == name) return rec;
    ADD_FAILURE() << name << " not listed";
    return TSearchRec{};
  };
  EXPECT_EQ(at("link").Attr, uint32_t{faDirectory});
  EXPECT_EQ(at("link").Inode, at("folder").Inode);
  EXPECT_EQ(at(".hfolder").Attr, uint32_t{faDirectory | faHidden});
  EXPECT_EQ(at(".hidden").Attr, uint32_t{faHidden});
  EXPECT_EQ(at("filelink").Attr, 0u);
  EXPECT_EQ(at("dangling").Attr, 0u);
  EXPECT_EQ(at("file.KRN").Attr, 0u);
  EXPECT_EQ(at("file.KRN").Size, 0);
  // The full listing still says read-only where the file is.
  if (geteuid() != 0) {
    EXPECT_EQ(Entry(dir.Path(), "file.KRN").Attr, uint32_t{faReadOnly});
  }
}

// Every folder comes, for the folder pass, whatever its name; other entries only when their
// name matches; "." and ".." never.
TEST(ListFolder, FoldersAlwaysOtherEntriesByMask) {
  TempDir dir;
  for (const char* f : {"f", ".h", "ab", "s.KRN"}) dir.Write(f, "");
  for (const char* d : {"d", ".hd", "longer"}) dir.Folder(d);
  std::filesystem::create_symlink(dir.Path() + "absent", dir.Path() + "x");
  EXPECT_EQ(List(dir.Path(), "*.*"), (Names{".h", ".hd", "ab", "d", "f", "longer", "s.KRN", "x"}));
  // "f" and the dangling link "x" fit the one-character mask, ".h" and "ab" do not; ".hd" and
  // "longer" are there only because they are folders.
  EXPECT_EQ(List(dir.Path(), "?"), (Names{".hd", "d", "f", "longer", "x"}));
  EXPECT_EQ(List(dir.Path(), "*.krn"), (Names{".hd", "d", "longer", "s.KRN"}));
}

TEST(ListFolder, FolderThatCannotBeListedYieldsNothing) {
  TempDir dir;
  EXPECT_TRUE(List(dir.Path() + "absent/", "*.*").empty());
  EXPECT_TRUE(List(dir.Write("plain", "") + "/", "*.*").empty());
  // A name of PATH_MAX characters makes the path longer than the system accepts, so opening it
  // fails whatever is on disk.
  EXPECT_TRUE(List(dir.Path() + std::string(PATH_MAX, 'x') + "/", "*.*").empty());
}

TEST(CurrentDirectory, EndsInSeparator) {
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const std::string current = CurrentDirectory();
  // Goes back before the check and before TempDir removes the folder, so later tests do not run in
  // a deleted directory.
  std::filesystem::current_path(previous);
  // The temporary folder may be reached through a link, while the system reports the working
  // directory with links resolved; hence canonical().
  EXPECT_EQ(current, std::filesystem::canonical(dir.Path()).string() + "/");
}

}  // namespace
