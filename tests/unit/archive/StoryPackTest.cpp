// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/archive/StoryPack.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

// Writes zip archives made by ZipArchive into a temporary folder and checks what StoryPack makes
// of them: how stored names are decoded, how entries are read within a byte bound, and which
// French reasons come back on failure. Opening errors arrive in a string and reading errors in a
// FileError, so each test shows the one that fits when an assertion fails. The PackCache tests go
// through CachedPack instead, and check that the pack is shared, renewed and readable from several
// threads. OpenWritten uses the one name pack.zip, so a second call with the same TempDir replaces
// the first archive.
std::shared_ptr<StoryPack> OpenWritten(const TempDir& dir, const std::string& archive,
                                       std::string& error) {
  return StoryPack::Open(dir.Write("pack.zip", archive), error);
}

struct NameCase {
  const char* label;
  // The name's raw bytes as both headers carry them; they need not be valid UTF-8.
  std::string stored;
  uint16_t flags;
  std::string extra;
  std::string name;  // as the pack lists it, UTF-8
  // True in the cases where no UTF-8 flag, Unicode Path field or valid UTF-8 settles the encoding,
  // so that a code page has to be chosen.
  bool guessed;
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.label;
}

class EntryName : public testing::TestWithParam<NameCase> {};

TEST_P(EntryName, ReadAsTheToolThatWroteItMeantIt) {
  const NameCase& c = GetParam();
  TempDir dir;
  std::string error;
  // The braces fill ZipEntry by position: name, data, zeros, deflate, flags, extra. The declared
  // size keeps its default of -1, so the headers give the true one.
  auto pack = OpenWritten(dir, ZipArchive({{c.stored, "x", 0, false, c.flags, c.extra}}), error);
  ASSERT_TRUE(pack) << error;
  // This has to be an ASSERT, because the lines below index entry 0.
  ASSERT_EQ(pack->Entries().size(), 1u);
  EXPECT_EQ(pack->Entries()[0].name, c.name);
  EXPECT_EQ(pack->Entries()[0].guessedCodePage, c.guessed);
  // Find takes the decoded name, not the stored one, and gives an index into Entries().
  EXPECT_EQ(pack->Find(c.name), 0);
  std::string data;
  FileError failure;
  EXPECT_TRUE(pack->ReadEntry(0, 10, data, failure)) << failure.reason;
  EXPECT_EQ(data, "x");
}

// The bytes 82 74 82 appear twice: alone they are a guess, with a Unicode Path field the same name
// is certain. In "climbing", backslashes count as separators, the two leading ".." have nothing to
// climb out of and are dropped, and "etc" is cancelled by the ".." after it, which leaves "x.KRN".
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryName,
    testing::Values(NameCase{"ascii", "conte.KRN", 0, "", "conte.KRN", false},
                    NameCase{"utf8_flag", "No\xC3\xABl/\xC3\xA9t\xC3\xA9.KRN", kUtf8Flag, "",
                             "No\xC3\xABl/\xC3\xA9t\xC3\xA9.KRN", false},
                    NameCase{"raw_utf8", "\xC3\x80 la mer.KRN", 0, "", "\xC3\x80 la mer.KRN",
                             false},
                    // Code page 850, as Windows' compressed folder writes it: B7 is À and D4 is È
                    // there, where code page 437 has box-drawing characters.
                    NameCase{"cp850_capitals", "\xB7 la mer/\xD4TE.KRN", 0, "",
                             "\xC3\x80 la mer/\xC3\x88TE.KRN", true},
                    NameCase{"cp850_small", "\x82t\x82.KRN", 0, "", "\xC3\xA9t\xC3\xA9.KRN", true},
                    NameCase{"unicode_path_field", "\x82t\x82.KRN", 0,
                             UnicodePathField("\x82t\x82.KRN", "\xC3\xA9t\xC3\xA9.KRN"),
                             "\xC3\xA9t\xC3\xA9.KRN", false},
                    NameCase{"backslashes", "contes\\images\\page1.png", 0, "",
                             "contes/images/page1.png", false},
                    NameCase{"climbing", "..\\..\\etc/../x.KRN", 0, "", "x.KRN", false},
                    NameCase{"absolute", "/tmp/x.KRN", 0, "", "tmp/x.KRN", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StoryPack, ReadsStoredAndDeflatedEntriesInArchiveOrder) {
  TempDir dir;
  const std::string text(100000, 'a');
  std::string error;
  // The names are out of alphabetical order on purpose, so a pack that sorted its entries would
  // fail. The folder is marked by nothing but the '/' at the end of its name.
  auto pack = OpenWritten(
      dir, ZipArchive({{"b/deflated.txt", text, 0, true}, {"a/", ""}, {"a/stored.txt", "abc"}}),
      error);
  ASSERT_TRUE(pack) << error;
  ASSERT_EQ(pack->Entries().size(), 3u);
  EXPECT_EQ(pack->Entries()[0].name, "b/deflated.txt");
  EXPECT_TRUE(pack->Entries()[1].directory);
  EXPECT_EQ(pack->Entries()[0].declaredSize, text.size());
  std::string data;
  FileError failure;
  // A bound equal to the content's size is enough: 100000 here, and 3 for "abc" below.
  EXPECT_TRUE(pack->ReadEntry(0, text.size(), data, failure)) << failure.reason;
  EXPECT_EQ(data, text);
  EXPECT_TRUE(pack->ReadEntry(2, 3, data, failure)) << failure.reason;
  EXPECT_EQ(data, "abc");
  EXPECT_FALSE(pack->ReadEntry(1, 3, data, failure));
  EXPECT_EQ(pack->Find("a"), -1);  // a folder is no file
}

// Archives that cannot be opened at all: one French reason each, and no crash.
TEST(StoryPack, UnopenableArchivesSayWhy) {
  TempDir dir;
  const std::string good = ZipArchive({{"conte.KRN", "x"}});
  // The end record is 22 bytes long (4+2+2+2+2+4+4+2), so cutting 30 removes all of it and the
  // last 8 bytes of the central directory, which belong to the name "conte.KRN".
  const std::string centralCut = good.substr(0, good.size() - 30);
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"Ceci n'est pas une archive.", "ce n'est pas une archive zip"},
      {"", "ce n'est pas une archive zip"},
      {centralCut, "ce n'est pas une archive zip"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so that a reason left by the case before cannot pass for this
    // one.
    std::string error;
    EXPECT_FALSE(OpenWritten(dir, c.bytes, error));
    EXPECT_EQ(error, c.reason);
  }
  std::string error;
  EXPECT_FALSE(StoryPack::Open(dir.Path() + "absent.zip", error));
  EXPECT_EQ(error, "fichier introuvable");
  // The folder's name ends in .zip, so the reason must come from what is on the disk and not from
  // the name.
  EXPECT_FALSE(StoryPack::Open(dir.Folder("dossier.zip"), error));
  EXPECT_EQ(error, "c'est un dossier");
}

// Entries that cannot be read behave as unreadable files: a reason, and nothing past the bound.
TEST(StoryPack, UnreadableEntriesSayWhy) {
  TempDir dir;
  // 4096 equal bytes deflate to far fewer than 1000, so a bound compared with the packed size
  // would let "gros.bmp" through.
  const std::string page(4096, 'p');
  std::string error;
  auto pack =
      OpenWritten(dir,
                  ZipArchive({
                      {"chiffre.KRN", "garbage", 0, false, kEncryptedFlag},
                      {"gros.bmp", page, 0, true},
                      // Declares 10 bytes and holds 4096: reading stops at the bound all the same.
                      {"menteur.bmp", page, 0, true, 0, "", 10},
                      {"menteur-stocke.bmp", page, 0, false, 0, "", 10},
                  }),
                  error);
  // Bad entries do not keep the pack from opening; each one fails when it is read.
  ASSERT_TRUE(pack) << error;
  std::string data;
  FileError failure;
  EXPECT_TRUE(pack->Entries()[0].encrypted);
  // The content is 7 bytes, well under the bound of 1000, so it is the encrypted flag that causes
  // the refusal.
  EXPECT_FALSE(pack->ReadEntry(0, 1000, data, failure));
  EXPECT_EQ(failure.kind, FileRead::Unreadable);
  EXPECT_EQ(failure.reason, "fichier chiffré");
  EXPECT_FALSE(pack->ReadEntry(1, 1000, data, failure));
  EXPECT_EQ(failure.kind, FileRead::TooBig);
  EXPECT_EQ(failure.reason, "fichier trop grand");
  // The same entry reads whole once the bound is 4096, which also shows that a refused read leaves
  // the pack usable.
  EXPECT_TRUE(pack->ReadEntry(1, 4096, data, failure)) << failure.reason;
  for (size_t i : {2u, 3u}) {
    EXPECT_FALSE(pack->ReadEntry(i, 1000, data, failure)) << i;
    // The good read above left 4096 bytes in data, so finding it empty proves that a failed read
    // clears it and hands over no partial content.
    EXPECT_TRUE(data.empty());
  }
}

// A gigabyte of zeros packed in about a megabyte: refused from its header, and, when the
// header lies, read no further than the bound.
TEST(StoryPack, CompressionBombStopsAtTheBound) {
  TempDir dir;
  const uint64_t gigabyte = uint64_t(1) << 30;
  std::string error;
  // Both entries have the same count of zeros and the same packing, so ZipWriter compresses the
  // gigabyte once and uses the result twice.
  auto pack = OpenWritten(dir,
                          ZipArchive({{"bombe.bmp", "", gigabyte, true},
                                      {"bombe-menteuse.bmp", "", gigabyte, true, 0, "", 100}}),
                          error);
  ASSERT_TRUE(pack) << error;
  EXPECT_EQ(pack->Entries()[0].declaredSize, gigabyte);
  std::string data;
  FileError failure;
  EXPECT_FALSE(pack->ReadEntry(0, 1 << 20, data, failure));
  EXPECT_EQ(failure.kind, FileRead::TooBig);
  EXPECT_EQ(failure.reason, "fichier trop grand");
  // The header declares 100 bytes, which is within the bound of 1 MiB, so the declared size gives
  // no ground for refusal and the unpacked bytes themselves must be counted.
  EXPECT_FALSE(pack->ReadEntry(1, 1 << 20, data, failure));
  EXPECT_TRUE(data.empty());
}

TEST(StoryPack, ManyEntriesAndHugeNames) {
  TempDir dir;
  std::vector<ZipEntry> entries;
  // The remainder gives each name four times: "p/4999.KRN" is at 4999, 9999, 14999 and 19999.
  // Duplicates all stay in the list, and Find must give the lowest index.
  for (int i = 0; i < 20000; ++i)
    entries.push_back({"p/" + std::to_string(i % 5000) + ".KRN", "t"});
  // The name is 60004 bytes long, which still fits the 16-bit length field (65535 at most).
  entries.push_back({std::string(60000, 'n') + ".KRN", "long"});
  std::string error;
  auto pack = OpenWritten(dir, ZipArchive(entries), error);
  ASSERT_TRUE(pack) << error;
  ASSERT_EQ(pack->Entries().size(), 20001u);
  EXPECT_EQ(pack->Find("p/4999.KRN"), 4999);  // the first of the names given twice
  std::string data;
  FileError failure;
  EXPECT_TRUE(pack->ReadEntry(20000, 10, data, failure)) << failure.reason;
  EXPECT_EQ(data, "long");
}

TEST(PackCache, OpensAgainWhenThePackChanges) {
  TempDir dir;
  const std::string path = dir.Write("pack.zip", ZipArchive({{"a.KRN", "1"}}));
  std::string error;
  auto first = CachedPack(path, error);
  ASSERT_TRUE(first) << error;
  // Compares the shared pointers, so an unchanged file must give the very same pack object.
  EXPECT_EQ(CachedPack(path, error), first);
  // The new archive has another size too, so the change does not show in the modification time
  // alone.
  dir.Write("pack.zip", ZipArchive({{"a.KRN", "1"}, {"b.KRN", "22"}}));
  auto second = CachedPack(path, error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->Entries().size(), 2u);
  std::string data;
  FileError failure;
  EXPECT_TRUE(first->ReadEntry(0, 10, data, failure)) << failure.reason;  // still readable
}

// Story files are read ahead and pictures decoded on worker threads: readers of one pack,
// through the cache, on several threads at once, each get their own entry's bytes whole.
TEST(PackCache, ReadersOnSeveralThreadsEachGetTheirEntry) {
  TempDir dir;
  std::vector<ZipEntry> entries;
  // Each entry is 200000 copies of its own letter, so bytes from another entry would show. Even
  // entries are deflated and odd ones stored, to cover both ways of reading.
  for (int i = 0; i < 8; ++i)
    entries.push_back({"e" + std::to_string(i), std::string(200000, char('a' + i)), 0, i % 2 == 0});
  const std::string path = dir.Write("pack.zip", ZipArchive(entries));
  // One slot for each thread, in a vector that is not resized, so the threads need no lock to
  // count.
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  // The lambda copies t, which changes as the loop goes on, and refers to the rest, which outlives
  // the threads because they are joined below.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        // In any one round the four threads want four different entries, and over 50 rounds each
        // thread goes through all 8 at least six times.
        const int i = (t + round) % 8;
        std::string error, data;
        FileError failure;
        auto pack = CachedPack(path, error);
        std::unique_ptr<PackEntryReader> reader =
            pack ? pack->OpenEntry(size_t(i), 1 << 20, failure) : nullptr;
        char chunk[4096];
        // Read gives 0 at the end and a negative number on failure; both end the loop. Small
        // chunks make for about 50 calls an entry, so that threads have room to interleave.
        for (long n; reader && (n = reader->Read(chunk, sizeof chunk, failure)) > 0;)
          data.append(chunk, size_t(n));
        // A pack or reader that could not be had leaves data empty, which differs from the entry
        // and so counts as a failure too.
        if (data != entries[size_t(i)].data) ++failures[size_t(t)];
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(PackName, EndsInZipWhateverTheCase) {
  EXPECT_TRUE(IsPackName("contes.zip"));
  EXPECT_TRUE(IsPackName("CONTES.ZIP"));
  EXPECT_TRUE(IsPackName("a.Zip"));
  EXPECT_FALSE(IsPackName("zip"));
  EXPECT_FALSE(IsPackName("contes.zipx"));
}

}  // namespace
