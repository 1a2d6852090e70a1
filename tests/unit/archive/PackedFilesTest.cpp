// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/files/FileContents.h"
#include "platform/files/FilePaths.h"
#include "platform/files/PackedFiles.h"
#include "platform/files/ReadOnlyFile.h"
#include "story/Dirscan.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

// The length is given because the text begins with a zero byte: built from a plain C string, the
// constant would be empty.
const std::string kAppleDouble("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ", 24);

struct PackPathCase {
  const char* written;   // below the pack, as a story file writes it (Windows-1252)
  const char* resolved;  // below the pack, as the pack holds it
};
void PrintTo(const PackPathCase& c, std::ostream* os) {
  *os << c.written;
}

class PackPath : public testing::TestWithParam<PackPathCase> {
 protected:
  void SetUp() override {
    // The accented names are UTF-8 in two forms: "été" has each é as one character, "Noël" an e
    // followed by a combining diaeresis. The cases must reach both from a single Windows-1252 byte
    // per accented letter.
    pack_ =
        dir_.Write("Histoires/contes.zip", ZipArchive({{"contes/conte.KRN", "x"},
                                                       {"contes/images/Page1.png", "png"},
                                                       {"contes/sons/\xC3\xA9t\xC3\xA9.wav", "nfc"},
                                                       {"contes/sons/Noe\xCC\x88l.wav", "nfd"},
                                                       {"racine.bmp", "bmp"}}));
    // Beside the pack: never to be read for a packed story.
    dir_.Write("Histoires/secret.bmp", "secret");
  }
  TempDir dir_;
  // The archive's path with no trailing slash; tests add "/" before a name inside it.
  std::string pack_;
};

TEST_P(PackPath, FoundInsideThePackOnlyAsOnDisk) {
  const PackPathCase& c = GetParam();
  EXPECT_EQ(ResolveStoryPath(pack_ + "/" + c.written), pack_ + "/" + c.resolved);
}

// A ".." at the pack's root goes no higher: in "contes/../../../RACINE.BMP" the first cancels
// "contes", the other two change nothing, and "racine.bmp" is found. A name matching no entry,
// like "contes/absent.png", is still resolved to a path below the pack. Tests are named by index
// because googletest names cannot hold slashes or dots.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackPath,
    testing::Values(PackPathCase{"contes/images\\page1.PNG", "contes/images/Page1.png"},
                    PackPathCase{"CONTES\\IMAGES\\PAGE1.PNG", "contes/images/Page1.png"},
                    PackPathCase{"contes/sons/\xC9T\xC9.WAV", "contes/sons/\xC3\xA9t\xC3\xA9.wav"},
                    PackPathCase{"contes\\sons\\NO\xCBL.wav", "contes/sons/Noe\xCC\x88l.wav"},
                    PackPathCase{"contes/sons/\xC3\x89T\xC3\x89.wav",  // UTF-8 story file
                                 "contes/sons/\xC3\xA9t\xC3\xA9.wav"},
                    PackPathCase{"contes/../../../RACINE.BMP", "racine.bmp"},
                    PackPathCase{"contes\\..\\..\\secret.bmp", "secret.bmp"},
                    PackPathCase{"contes/absent.png", "contes/absent.png"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST_F(PackPath, NothingBesideThePackIsRead) {
  // The file this climbs towards exists on disk, so a resolver that left the pack would find it.
  // Held at the pack's root, the path names an entry the archive lacks, hence Missing.
  const std::string climbing = pack_ + "/contes/..\\..\\secret.bmp";
  EXPECT_FALSE(StoryFileExists(climbing));
  std::string data, error;
  EXPECT_EQ(ReadWholeFile(ResolveStoryPath(climbing), 100, data, error), FileRead::Missing);
  EXPECT_TRUE(data.empty());
}

TEST_F(PackPath, PackedFilesExistAndReadLikeFilesOnDisk) {
  EXPECT_TRUE(StoryFileExists(pack_ + "/contes\\IMAGES\\page1.png"));
  EXPECT_FALSE(StoryFileExists(pack_ + "/contes/images"));  // a folder of the pack
  std::string data, error;
  EXPECT_EQ(ReadWholeFile(pack_ + "/contes/images/Page1.png", 100, data, error), FileRead::Done);
  EXPECT_EQ(data, "png");
  // The limit counts bytes: "png" has 3, so 100 lets it through and 2 refuses it.
  EXPECT_EQ(ReadWholeFile(pack_ + "/contes/images/Page1.png", 2, data, error), FileRead::TooBig);
  EXPECT_EQ(ReadWholeFile(pack_ + "/contes/absent.png", 100, data, error), FileRead::Missing);

  ReadOnlyFile file;
  ASSERT_TRUE(file.Open(pack_ + "/racine.bmp", error)) << error;
  // Smaller than the entry's 3 bytes, so that reading it takes more than one call.
  char buffer[2];
  std::string read;
  for (long n; (n = file.Read(buffer, sizeof buffer, error)) > 0;) read.append(buffer, n);
  EXPECT_EQ(read, "bmp");
  EXPECT_FALSE(file.Open(pack_ + "/contes/absent.KRN", error));
  EXPECT_EQ(error, "fichier introuvable");
}

TEST(PackedFile, UnreadableEntriesAreUnreadableFiles) {
  TempDir dir;
  // The second entry declares 10 bytes but unpacks to 2^24 zeros. The limit of 1000 used below
  // lies between the two, and the expected answer is TooBig.
  const std::string pack =
      dir.Write("p.zip", ZipArchive({{"chiffre.KRN", "x", 0, false, kEncryptedFlag},
                                     {"bombe.bmp", "", uint64_t(1) << 24, true, 0, "", 10}}));
  std::string data, error;
  EXPECT_EQ(ReadWholeFile(pack + "/chiffre.KRN", 100, data, error), FileRead::Unreadable);
  EXPECT_EQ(error, "fichier chiffré");
  EXPECT_EQ(ReadWholeFile(pack + "/bombe.bmp", 1000, data, error), FileRead::TooBig);
  ReadOnlyFile file;
  EXPECT_FALSE(file.Open(pack + "/chiffre.KRN", error));
}

// A story as the search reports it, its folder relative to the search root and empty for the root
// itself.
struct Found {
  std::string folder, name;
  bool operator==(const Found&) const = default;
};
void PrintTo(const Found& f, std::ostream* os) {
  *os << f.folder << f.name;
}

std::vector<Found> Search(const std::string& root, size_t stopAfter = SIZE_MAX) {
  std::vector<Found> found;
  FindFiles(root, "*.KRN", [&](const std::string& folder, const TSearchRec& rec) {
    found.push_back({folder.substr(root.size()), rec.Name});
    // Returning false stops the search: with `stopAfter` 1, the first story is recorded, 1 < 1
    // fails, and nothing more is asked for.
    return found.size() < stopAfter;
  });
  return found;
}

// The search reports a pack's stories at the pack's place among the folder's files, in the
// archive's order, and passes over what a Mac or a broken archive leaves.
TEST(PackSearch, StoriesOfPacksInArchiveOrder) {
  TempDir dir;
  dir.Write("a.KRN", "");
  // "sub\y.krn" and "sub/y.krn" name the same file, so it is expected once. A "._" name is passed
  // over only when its content is that of a Mac companion file, which is why "._texte.KRN" is
  // listed. The pack within the pack is not searched.
  dir.Write("b.ZIP", ZipArchive({{"z.KRN", ""},
                                 {"sub/", ""},
                                 {"sub\\y.krn", ""},
                                 {"__MACOSX/._z.KRN", kAppleDouble},
                                 {"__MACOSX/w.KRN", ""},
                                 {"._z.KRN", kAppleDouble},
                                 {".cache/h.KRN", ""},
                                 {"sub/.cache/g.KRN", ""},
                                 {"sub/__MACOSX/v.KRN", ""},
                                 {"notes.txt", ""},
                                 {"sub/y.krn", ""},
                                 {"inner.zip", ZipArchive({{"deep.KRN", ""}})},
                                 {"._texte.KRN", "not a companion"}}));
  // It starts like a zip file but is cut short: the search must report it on standard error and
  // still go on to "c.KRN".
  dir.Write("bad.zip", "PK\x03\x04 cut short");
  dir.Write("c.KRN", "");
  dir.Write("._c.KRN", kAppleDouble);
  dir.Write("d/e.KRN", "");
  const std::string root = dir.Path();
  testing::internal::CaptureStderr();
  const std::vector<Found> found = Search(root);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(found, (std::vector<Found>{{"", "a.KRN"},
                                       {"b.ZIP/", "z.KRN"},
                                       {"b.ZIP/sub/", "y.krn"},
                                       {"b.ZIP/", "._texte.KRN"},
                                       {"", "c.KRN"},
                                       {"d/", "e.KRN"}}));
  EXPECT_EQ(errors,
            "Archive d'histoires ignorée : " + root + "bad.zip (ce n'est pas une archive zip)\n");
}

// The callback's refusal has to pass from the pack's own listing to the scan of the folder around
// it; otherwise "b.KRN" would follow "1.KRN".
TEST(PackSearch, StoppingInsideAPackEndsTheWholeSearch) {
  TempDir dir;
  dir.Write("a.zip", ZipArchive({{"1.KRN", ""}, {"2.KRN", ""}}));
  dir.Write("b.KRN", "");
  EXPECT_EQ(Search(dir.Path(), 1), (std::vector<Found>{{"a.zip/", "1.KRN"}}));
}

}  // namespace
