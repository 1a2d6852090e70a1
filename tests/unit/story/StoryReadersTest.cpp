// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "story/StoryErrors.h"
#include "story/StoryReaders.h"
#include "tests/support/TempDir.h"

namespace {

// "two-page-story.krn", page 2 -> "two_page_story_2_5" (the fixture, the page, the row).
const auto CaseName = [](const auto& info) {
  // Without a dot, find() gives npos and substr() keeps the whole name.
  std::string name = info.param.fixture.substr(0, info.param.fixture.find('.'));
  // Only PageCase has a page member; for the other case types this branch is discarded at compile
  // time, so one lambda names all three suites. Page -1 becomes "minus1", since the sign would be
  // turned into an underscore below.
  if constexpr (requires { info.param.page; })
    name += "_" + std::string(info.param.page < 0 ? "minus" : "") +
            std::to_string(std::abs(info.param.page));
  // googletest accepts only letters, digits and underscores in these names. The cast is needed
  // because isalnum() is undefined for a negative char.
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  // The index keeps names unique when a fixture and page come more than once.
  return name + "_" + std::to_string(info.index);
};

// KORINDA_TEST_DIR is a macro that must expand to a string. The slash at the end lets fixture
// names be appended directly, and SinkLog relies on it to strip the folder from a cover path.
const std::string kFixtures = std::string(KORINDA_TEST_DIR) + "/fixtures/";

using Lines = std::vector<std::string>;

// ---------------------------------------------------------------- titles

struct TitleCase {
  std::string fixture;
  // In file order and as raw bytes, not decoded.
  Lines titles;
};
void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.fixture;
}

class StoryTitles : public testing::TestWithParam<TitleCase> {};

TEST_P(StoryTitles, ListsEveryTitleAndMatchesOnTheLast) {
  const auto& c = GetParam();
  Lines titles;
  ReadStoryTitles(kFixtures + c.fixture, [&](const std::string& t) { titles.push_back(t); });
  EXPECT_EQ(titles, c.titles);
  // A file without titles and one whose last title is empty both give "", so only the list above
  // tells them apart.
  EXPECT_EQ(ReadLastStoryTitle(kFixtures + c.fixture), c.titles.empty() ? "" : c.titles.back());
}

// The cases fix what ends a line: a CR alone does, an LF alone does not. So the LF-only file has
// no title and "ab\ncd" is a single title. A title header at the very end of a file still counts,
// with an empty title.
INSTANTIATE_TEST_SUITE_P(Fixtures, StoryTitles,
                         testing::Values(TitleCase{"two-page-story.krn", {"Le chat et la lune"}},
                                         TitleCase{"cr-only-line-ends.krn", {"Le chat et la lune"}},
                                         TitleCase{"lf-only-line-ends.krn", {}},
                                         TitleCase{"lone-lf-inside-line.krn", {"ab\ncd"}},
                                         TitleCase{"eof-byte-mid-file.krn", {"Avant"}},
                                         TitleCase{"eof-byte-mid-line.krn", {"Du"}},
                                         TitleCase{"title-at-end-of-file.krn", {"Un", ""}},
                                         TitleCase{"title-then-line-end-at-end.krn", {"Un", ""}},
                                         TitleCase{"byte-order-mark.krn", {}},
                                         TitleCase{"headers-with-blanks-or-lower-case.krn", {}},
                                         TitleCase{"comment-without-blank-line.krn", {"T", "U"}},
                                         TitleCase{"page-text-equals-header.krn", {"Texte"}},
                                         TitleCase{"record-lines-verbatim.krn", {"fin "}},
                                         TitleCase{"nul-bytes-and-controls.krn", {"\xff\xfe"}},
                                         TitleCase{"empty.krn", {}}),
                         CaseName);

// ---------------------------------------------------------------- summary

// Logs what the summary does, in order. A cover path is logged relative to the fixtures,
// with the page count as it stood when the cover was loaded.
class SinkLog : public StorySummarySink {
 public:
  // Must be given the same CurrentStory that is passed to LoadStorySummary(): LoadCover() reads
  // its page count while the summary is still being loaded.
  explicit SinkLog(const CurrentStory& story) : story_(story) {}
  void ClearDescription() override { log.push_back("clear"); }
  void AppendDescriptionLine(const std::string& line) override { log.push_back("line:" + line); }
  void LoadCover(const std::string& path) override {
    const bool inFixtures = path.compare(0, kFixtures.size(), kFixtures) == 0;
    // Logged before the throw below, so a cover that fails to load still shows in the log, with
    // the page count of that moment.
    log.push_back("cover:" + (inFixtures ? path.substr(kFixtures.size()) : path) + "@" +
                  std::to_string(story_.PageCount));
    // Stands in for a bitmap loader that refuses a path with no file name. An empty picture value
    // gives the fixtures folder itself, which ends with a slash and is logged as "cover:" with
    // nothing after it.
    if (path.empty() || path.back() == '/') throw std::runtime_error("not a bitmap");
  }
  Lines log;

 private:
  // A reference and not a copy, so that "@5" after "@7" shows a count that changed between two
  // covers.
  const CurrentStory& story_;
};

// How the load must end. The log and the two page fields are compared for each outcome, after a
// throw as well.
enum class Outcome { Loaded, ConvertFails, CoverFails };

struct SummaryCase {
  std::string fixture;
  Lines log;
  int32_t pageCount;
  int32_t pageNumber;
  Outcome outcome = Outcome::Loaded;
};
void PrintTo(const SummaryCase& c, std::ostream* os) {
  *os << c.fixture;
}

class StorySummary : public testing::TestWithParam<SummaryCase> {};

// The story starts at 7 pages, page 3, so a file without a page count must leave 7 and 3. Reading
// a valid count also sets the page number to 1.
TEST_P(StorySummary, ActsOnEachSectionAsItIsRead) {
  const auto& c = GetParam();
  CurrentStory story;
  story.PageCount = 7;
  story.PageNumber = 3;
  SinkLog sink(story);
  const auto load = [&] { LoadStorySummary(kFixtures + c.fixture, sink, story); };
  switch (c.outcome) {
    case Outcome::Loaded:
      load();
      break;
    // The page count that cannot be converted must leave the old 7 and 3 in place.
    case Outcome::ConvertFails:
      EXPECT_THROW(load(), ConvertError);
      break;
    // What was read before the cover stays: these cases expect the new count 6 and page 1 although
    // the load throws.
    case Outcome::CoverFails:
      EXPECT_THROW(load(), std::runtime_error);
      break;
  }
  EXPECT_EQ(sink.log, c.log);
  EXPECT_EQ(story.PageCount, c.pageCount);
  EXPECT_EQ(story.PageNumber, c.pageNumber);
}

// The empty line that ends the description is passed on too, as the last "line:". The cover is at
// "@7", the starting count, because it is loaded before the file's own count is read.
const Lines kExampleSummary = {"clear", "line:Un petit chat voudrait toucher la lune.",
                               "line:Une histoire pour les tout-petits.",
                               "line:", "cover:couverture.bmp@7"};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, StorySummary,
    testing::Values(
        SummaryCase{"two-page-story.krn", kExampleSummary, 2, 1},
        SummaryCase{"cr-only-line-ends.krn", kExampleSummary, 2, 1},
        SummaryCase{"lf-only-line-ends.krn", {}, 7, 3},
        SummaryCase{"headers-with-blanks-or-lower-case.krn", {}, 7, 3},
        SummaryCase{"comment-without-blank-line.krn",
                    {"clear", "line:Desc", "line:[PICTURE]", "line:cover.bmp", "line:[PAGECOUNT]",
                     "line:3", "line:[TITLE]", "line:U"},
                    7,
                    3},
        SummaryCase{"comment-first-blank-line-of-spaces.krn",
                    {"clear", "line:Un", "line:   ", "line:Deux", "line:"},
                    4,
                    1},
        SummaryCase{
            "two-comments.krn", {"clear", "line:A", "line:", "clear", "line:B", "line:"}, 7, 3},
        SummaryCase{"comment-at-end-of-file.krn", {"clear", "line:A", "line:", "clear"}, 7, 3},
        SummaryCase{"sections-repeated.krn", {"cover:a.bmp@7", "cover:b.bmp@5"}, 31, 1},
        SummaryCase{"page-text-equals-header.krn",
                    {"clear", "line:Une ligne", "line:[ITEM_4]", "line:", "cover:page-cover.bmp@7"},
                    7,
                    3},
        SummaryCase{"invalid-page-count.krn", {}, 7, 3, Outcome::ConvertFails},
        SummaryCase{"picture-value-empty.krn", {"cover:@6"}, 6, 1, Outcome::CoverFails},
        SummaryCase{"picture-missing-value-at-end.krn", {"cover:@6"}, 6, 1, Outcome::CoverFails},
        SummaryCase{"eof-byte-mid-file.krn", {}, 7, 3}, SummaryCase{"empty.krn", {}, 7, 3}),
    CaseName);

// ---------------------------------------------------------------- page records

using Record = std::array<std::string, 6>;
// Six different non-empty values, so a field left alone, emptied or swapped with another can be
// told apart.
const Record kOld = {"old.bmp", "old.wav", "old", "old 1", "old 2", "old 3"};

// The order is that of the six lines after a page header in the file. GetRecord() must keep the
// same order for the comparisons to mean anything.
void SetRecord(CurrentStory& s, const Record& r) {
  s.PictureFile = r[0], s.SoundFile = r[1], s.ReservedLine = r[2];
  s.Line1Text = r[3], s.Line2Text = r[4], s.Line3Text = r[5];
}

Record GetRecord(const CurrentStory& s) {
  return {s.PictureFile, s.SoundFile, s.ReservedLine, s.Line1Text, s.Line2Text, s.Line3Text};
}

struct PageCase {
  std::string fixture;
  int32_t page;
  Record record;  // kOld: no record found
};
void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.fixture + " page " + std::to_string(c.page);
}

class PageRecord : public testing::TestWithParam<PageCase> {};

// The story is filled with kOld first, which separates two results: a page that is not found
// changes no field, while a record cut short by the end of the file empties the fields it lacks.
TEST_P(PageRecord, TakesTheLastRecordOfThePage) {
  const auto& c = GetParam();
  CurrentStory story;
  story.StoryFile = kFixtures + c.fixture;
  SetRecord(story, kOld);
  ReadPageRecord(c.page, story);
  EXPECT_EQ(GetRecord(story), c.record);
}

// The bytes are kept as in the file, "\xe9" included, and empty lines count as fields: the third
// and fifth here are empty.
const Record kPage2 = {"images\\page2.bmp",      "page2.wav", "",
                       "Il grimpa sur le toit,", "",          "mais la lune \xe9tait trop haute."};

// A record takes its six lines whatever they hold. In page-text-equals-header.krn the record of
// page 4 has "[ITEM_1]" as its second field, yet the same line is a header when page 1 is looked
// for, and its record starts just after it. For page 2 of record-lines-verbatim.krn a later
// "[ITEM_2]" is taken as the fourth field, so it starts no record of its own.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PageRecord,
    testing::Values(
        PageCase{"two-page-story.krn",
                 1,
                 {"page1.bmp", "page1.wav", "1", "Il \xe9tait une fois", "un petit chat",
                  "qui regardait la lune."}},
        PageCase{"two-page-story.krn", 2, kPage2}, PageCase{"two-page-story.krn", 3, kOld},
        PageCase{"cr-only-line-ends.krn", 2, kPage2}, PageCase{"lf-only-line-ends.krn", 1, kOld},
        PageCase{"page-header-forms.krn", 1, {"indented.bmp", "s1.wav", "r", "l1", "l2", "l3"}},
        PageCase{"page-header-forms.krn", 2, kOld},  // blank after the header
        PageCase{"page-header-forms.krn", 3, kOld},  // only "[ITEM_03]"
        PageCase{"page-header-forms.krn", 4, kOld},  // joined to the line before by a lone LF
        PageCase{"page-header-forms.krn", -1, {"negative.bmp", "", "", "", "", ""}},
        PageCase{"headers-with-blanks-or-lower-case.krn", 1, kOld},
        PageCase{"repeated-page-records.krn", 1, {"second.bmp", "second.wav", "0", "D", "E", "F"}},
        PageCase{"record-lines-verbatim.krn",
                 1,
                 {"  pic.bmp ", "", "   ", "\t[ITEM_2]", "[TITLE]", "fin "}},
        // Looking for page 2, the indented field of page 1 is a header like any other line.
        PageCase{
            "record-lines-verbatim.krn", 2, {"[TITLE]", "fin ", "[ITEM_2]", "after.bmp", "", ""}},
        PageCase{"short-page-record.krn", 1, {"p.bmp", "s.wav", "0", "Ligne un", "", ""}},
        PageCase{"eof-byte-mid-file.krn", 1, {"p.bmp", "", "", "", "", ""}},
        PageCase{"eof-byte-mid-file.krn", 2, kOld},
        PageCase{
            "page-text-equals-header.krn", 4, {"", "[ITEM_1]", "p.bmp", "s.wav", "", "[PICTURE]"}},
        PageCase{"page-text-equals-header.krn",
                 1,
                 {"p.bmp", "s.wav", "", "[PICTURE]", "page-cover.bmp", "[TITLE]"}},
        PageCase{"empty.krn", 1, kOld}),
    CaseName);

// ---------------------------------------------------------------- files that cannot be read

struct Reader {
  // Also the name of the test in the suite, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // One signature for the four readers, so that each failure is tested on all of them; what they
  // read is dropped.
  std::function<void(const std::string&)> read;
};
void PrintTo(const Reader& r, std::ostream* os) {
  *os << r.name;
}

// Accepts whatever the summary gives and does not throw, so an error seen in a test comes from the
// reading and not from the sink.
class NullSink : public StorySummarySink {
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string&) override {}
};

const Reader kReaders[] = {
    {"Titles", [](const std::string& p) { ReadStoryTitles(p, [](const std::string&) {}); }},
    {"LastTitle", [](const std::string& p) { ReadLastStoryTitle(p); }},
    {"Summary",
     [](const std::string& p) {
       NullSink sink;
       CurrentStory story;
       LoadStorySummary(p, sink, story);
     }},
    {"PageRecord",
     [](const std::string& p) {
       CurrentStory story;
       // ReadPageRecord() has no path argument: it takes the file from the story.
       story.StoryFile = p;
       ReadPageRecord(1, story);
     }},
};

class UnreadableStoryFile : public testing::TestWithParam<Reader> {};

TEST_P(UnreadableStoryFile, RaisesInOutErrorNamingTheFile) {
  TempDir dir;
  const std::string missing = dir.Path() + "absent.KRN";
  try {
    GetParam().read(missing);
    // Reached only if the reader returned normally. The try block is used instead of EXPECT_THROW
    // because the message has to be looked at; another type of exception is not caught here and
    // fails the test.
    ADD_FAILURE() << "no error";
  } catch (const InOutError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(GetParam().read(""), InOutError);
  // On Linux a folder can be opened for reading like a file, so success at opening is not enough
  // for a reader to go on.
  EXPECT_THROW(GetParam().read(dir.Folder("folder.KRN")), InOutError);
}

// A pipe without writer would block a plain open or read for ever.
TEST_P(UnreadableStoryFile, RefusesAPipeWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.Path() + "pipe.KRN";
  // Mode 0600 lets the test's own user open the pipe, so the error expected below does not come
  // from its permissions.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(GetParam().read(fifo), InOutError);
}

INSTANTIATE_TEST_SUITE_P(Readers, UnreadableStoryFile, testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- long lines and chunks

constexpr size_t kChunk = 64 * 1024;

// Line ends, headers and values that straddle the reader's 64 KiB chunks.
TEST(StoryReaderChunks, LinesAcrossChunkBoundariesReadWhole) {
  // One file puts each kind of split on a boundary: the CR and LF of a line end, a title over
  // several chunks, a page header, and a record with a field longer than three chunks.
  TempDir dir;
  const std::string longTitle(3 * kChunk + 17, 'a');
  std::string text(kChunk - 1, 'x');  // its CR is the chunk's last byte, the LF the next's
  text += "\r\n[TITLE]\r\n" + longTitle + "\r\n";
  // Pads so that the header starts three bytes before a boundary: "[IT" ends one chunk and "EM_7]"
  // starts the next. The text is 29 bytes into its chunk here, so 65536 - 29 - 3 = 65504 blanks
  // are added. They are on the header's own line, so the header is an indented one as well.
  text += std::string(kChunk - (text.size() % kChunk) - 3, ' ') + "[ITEM_7]\r\n";  // split
  // The last field has no line end: the end of the file must close it.
  text += "pic.bmp\r\nsnd.wav\r\n\r\n" + longTitle + "\r\n\r\nfin";
  const std::string path = dir.Write("long.KRN", text);

  EXPECT_EQ(ReadLastStoryTitle(path), longTitle);
  CurrentStory story;
  story.StoryFile = path;
  ReadPageRecord(7, story);
  EXPECT_EQ(GetRecord(story), (Record{"pic.bmp", "snd.wav", "", longTitle, "", "fin"}));
}

// One 64 KiB chunk: `head`, a CR, a line of filler, then `last` and its CR as the chunk's
// last byte. A head that starts with LF ends the line end of the chunk before.
std::string Chunk(const std::string& head, const std::string& last) {
  std::string chunk = head + "\r";
  // The 2 is for the CR after the filler and the one after `last`. With an empty head and
  // "[TITLE]" the filler is 65536 - 1 - 7 - 2 = 65526 bytes, which makes 65536 in all. head and
  // last together must be at least three bytes shorter than a chunk, or the unsigned count wraps
  // around.
  chunk += std::string(kChunk - chunk.size() - last.size() - 2, 'x');
  return chunk + "\r" + last + "\r";
}

// Skipping the line end of such a last line reads the next chunk into the buffer: the line
// must be compared with the header before that.
TEST(StoryReaderChunks, HeaderEndingAChunkIsFound) {
  TempDir dir;
  // Each chunk after the first starts with the LF that completes the CR before it, so every header
  // here ends exactly at a boundary and its value is in the next chunk. The three readers below go
  // over the same file, each looking for its own headers.
  const std::string path = dir.Write(
      "chunk-end.KRN", Chunk("", "[TITLE]") + Chunk("\nLe titre", "[PAGECOUNT]") +
                           Chunk("\n4", "[ITEM_1]") +
                           Chunk("\npage.bmp\r\nson.wav\r\n\r\nUn\r\nDeux\r\nTrois", "[COMMENT]") +
                           "\nUne ligne\r\n\r\n");

  Lines titles;
  ReadStoryTitles(path, [&](const std::string& t) { titles.push_back(t); });
  EXPECT_EQ(titles, Lines{"Le titre"});

  CurrentStory story;
  SinkLog sink(story);
  LoadStorySummary(path, sink, story);
  EXPECT_EQ(sink.log, (Lines{"clear", "line:Une ligne", "line:"}));
  EXPECT_EQ(story.PageCount, 4);

  story.StoryFile = path;
  // Old values first, so that the empty third field is seen to come from the file.
  SetRecord(story, kOld);
  ReadPageRecord(1, story);
  EXPECT_EQ(GetRecord(story), (Record{"page.bmp", "son.wav", "", "Un", "Deux", "Trois"}));
}

// The next chunk holds a header where the last line of the chunk before lay.
TEST(StoryReaderChunks, LineEndingAChunkIsNotTakenForTheNextChunksHeader) {
  TempDir dir;
  // "Bonjour" and "[TITLE]" are both seven bytes long and end their chunks, so they lie at the
  // same offset. A reader that compared the line only after loading the next chunk would see
  // "[TITLE]" in place of "Bonjour" and report "Pas un titre" as a title.
  const std::string path =
      dir.Write("chunk-end.KRN",
                Chunk("", "Bonjour") + Chunk("\nPas un titre", "[TITLE]") + "\nLe titre\r\n");
  Lines titles;
  ReadStoryTitles(path, [&](const std::string& t) { titles.push_back(t); });
  EXPECT_EQ(titles, Lines{"Le titre"});
}

// The highest resident size the process has had so far, which Linux gives in KiB. It does not go
// down when memory is freed, so a buffer released before the second measurement still counts.
long PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A line that no reader keeps must not be stored, however long it is.
TEST(StoryReaderChunks, HugeLineThatIsNoHeaderIsNotStored) {
  TempDir dir;
  const std::string path = dir.Path() + "huge.KRN";
  // 256 MiB, far above the 16 MiB of growth allowed at the end.
  const std::uintmax_t size = 256u << 20;
  dir.Write("huge.KRN", "");
  std::filesystem::resize_file(path, size);  // one line of NUL bytes, stored sparse
  const long before = PeakMemoryKiB();
  EXPECT_EQ(ReadLastStoryTitle(path), "");
  CurrentStory story;
  story.StoryFile = path;
  SetRecord(story, kOld);
  ReadPageRecord(1, story);
  NullSink sink;
  LoadStorySummary(path, sink, story);
  // A line of NUL bytes holds no page header, so the record must be untouched.
  EXPECT_EQ(GetRecord(story), kOld);
  // In KiB: 16 MiB of growth leaves room for the readers' chunks, while keeping the line would
  // take 256 MiB.
  EXPECT_LT(PeakMemoryKiB() - before, 16 * 1024);
}

}  // namespace
