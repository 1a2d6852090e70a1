// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "atelier/PackSave.h"
#include "atelier/StoryWriter.h"
#include "platform/Picture.h"
#include "story/CurrentStory.h"
#include "story/LineTimes.h"
#include "story/StoryReaders.h"
#include "tests/unit/atelier/AtelierFixture.h"

namespace {

using atelier::DraftPage;
using atelier::StoryDraft;
using atelier_test::Folder;
using atelier_test::HalfAndHalf;
using atelier_test::KeptSummary;
using atelier_test::Page;

struct ReadPage {
  std::string picture, sound, reserved, line1, line2, line3;
  // Lets one EXPECT_EQ compare a page as a whole, so a failure prints all six fields side by side.
  bool operator==(const ReadPage&) const = default;
};

void PrintTo(const ReadPage& p, std::ostream* os) {
  *os << "{" << p.picture << "|" << p.sound << "|" << p.reserved << "|" << p.line1 << "|" << p.line2
      << "|" << p.line3 << "}";
}

struct WrittenCase {
  const char* name;
  // Receives the test's folder because a draft may need a real file on disk, as the narration in
  // SeveralPages does.
  std::function<StoryDraft(const Folder&)> draft;
  std::vector<std::string> description;  // as the player reads it, its ending empty line too
  std::vector<ReadPage> pages;
};

void PrintTo(const WrittenCase& c, std::ostream* os) {
  *os << c.name;
}

class StoryReadBackTest : public testing::TestWithParam<WrittenCase> {};

// The story written by the maker, read by the player's own readers.
TEST_P(StoryReadBackTest, ThePlayersReadersReadWhatWasWritten) {
  const WrittenCase& c = GetParam();
  Folder folder;
  const StoryDraft draft = c.draft(folder);
  atelier::SaveOptions options;
  // The save goes into a subfolder, apart from any sound file the draft has put in the folder
  // itself. The subfolder is made here before the save.
  options.folder = folder.Path() + "/sortie";
  ASSERT_EQ(::mkdir(options.folder.c_str(), 0755), 0);
  const atelier::SaveResult saved = atelier::SaveAsFolder(draft, options);
  ASSERT_EQ(saved.status, atelier::SaveStatus::Saved) << saved.error;
  const std::string storyFile = saved.path + "/" + atelier::kStoryFileName;

  std::vector<std::string> titles;
  // The reader hands over each title it finds, so the list also shows that the file holds exactly
  // one.
  ReadStoryTitles(storyFile, [&titles](const std::string& t) { titles.push_back(t); });
  EXPECT_EQ(titles, std::vector<std::string>{draft.title});

  KeptSummary summary;
  CurrentStory story;
  story.StoryFile = storyFile;
  LoadStorySummary(storyFile, summary, story);
  EXPECT_EQ(summary.description, c.description);
  EXPECT_EQ(summary.cover.size(), QSize(80, 80));
  // Asserted, because the loop below asks for as many pages as the case lists.
  ASSERT_EQ(story.PageCount, static_cast<int32_t>(c.pages.size()));

  for (size_t i = 0; i < c.pages.size(); ++i) {
    // The same story object is filled again for each page. A page without sound after one with
    // sound, as in SeveralPages, therefore also shows that the old name does not linger.
    ReadPageRecord(static_cast<int32_t>(i + 1), story);
    const ReadPage read{story.PictureFile, story.SoundFile, story.ReservedLine,
                        story.Line1Text,   story.Line2Text, story.Line3Text};
    EXPECT_EQ(read, c.pages[i]) << "page " << i + 1;
    EXPECT_FALSE(LoadPictureFile(saved.path + "/" + story.PictureFile).isNull());
    if (!story.SoundFile.empty()) {
      // The drafts here take their sounds from Wav(), as a file or as bytes, and either way the
      // saved file must be the same byte for byte.
      EXPECT_EQ(atelier_test::FileBytes(saved.path + "/" + story.SoundFile), atelier_test::Wav());
    }
    // "0" stands for a page without times. Anything else must parse and give back as many times as
    // the draft had; that count is asserted before the times are compared by index.
    if (story.ReservedLine != "0") {
      const LineTimes times = ParseLineTimes(story.ReservedLine);
      EXPECT_EQ(times.form, LineTimes::Form::Valid) << story.ReservedLine;
      ASSERT_EQ(times.ends.size(), draft.pages[i].lineEnds.size());
      for (size_t t = 0; t < times.ends.size(); ++t)
        EXPECT_NEAR(times.ends[t], draft.pages[i].lineEnds[t], 0.0005);
    }
  }
  // Every line of the file ends in CR LF, the last one too.
  const QByteArray text = atelier_test::FileBytes(storyFile);
  EXPECT_TRUE(text.endsWith("\r\n"));
  // As many line feeds as CR LF pairs means that no line feed stands alone.
  EXPECT_EQ(text.count('\n'), text.count("\r\n"));
}

StoryDraft OnePage(const Folder&) {
  StoryDraft draft;
  // The story text is in Windows-1252. The last line of the page uses \x8C (œ) and \x80 (€), which
  // lie in the range where Windows-1252 differs from Latin-1.
  draft.title = "Le d\xE9part de Zo\xE9";
  draft.description = {"Zo\xE9 quitte sa maison.", "Elle est tr\xE8s courageuse."};
  draft.pages.push_back(Page(HalfAndHalf(400, 300), "\xAB Au revoir ! \xBB", "dit-elle",
                             "\x8C"
                             "uf, \xE2ne et \x80"));
  return draft;
}

StoryDraft SeveralPages(const Folder& folder) {
  StoryDraft draft;
  draft.title = "Trois pages";
  // The empty paragraph is read back as a single space, and the reader adds an empty line at the
  // end, so three lines here become four in the expected description.
  draft.description = {"Premier paragraphe.", "", "Second paragraphe."};
  DraftPage first = Page(HalfAndHalf(1600, 1200), "Un", "Deux", "Trois");
  // The file's own name is not kept: it is saved as page1.wav, with the extension in small
  // letters.
  first.narration.file = folder.Write("Voix Page 1.WAV", atelier_test::Wav());
  first.lineEnds = {2.4, 5.1, 7.9};
  DraftPage second = Page(HalfAndHalf(300, 900), "", "seule au milieu", "");
  second.narration.data = atelier_test::Wav();
  second.narration.extension = "wav";
  // Two times are enough, and the first may be 0. The sum is not exactly 0.3 as a double, but it
  // must be written as 0.3 and not with all its digits.
  second.lineEnds = {0, 0.1 + 0.2};  // 0.30000000000000004
  // The & is read back doubled, as the expected "Tom && Léa" shows. The literal is split because a
  // hexadecimal escape would take the following a as one more digit.
  DraftPage third = Page(HalfAndHalf(800, 600),
                         "Tom & L\xE9"
                         "a",
                         "", "");
  third.lineEnds = {1, 2, 3};  // no narration: no times
  draft.pages = {first, second, third};
  return draft;
}

// The smallest draft that is accepted: one picture, empty lines, no description. The refusal tests
// start from it, so the one change each of them makes is the cause of the error.
StoryDraft NoDescription(const Folder&) {
  StoryDraft draft;
  draft.title = "Sans description";
  draft.pages.push_back(Page(HalfAndHalf(100, 100), "", "", ""));
  return draft;
}

INSTANTIATE_TEST_SUITE_P(
    Stories, StoryReadBackTest,
    testing::Values(WrittenCase{"OnePageAccented",
                                OnePage,
                                {"Zo\xE9 quitte sa maison.", "Elle est tr\xE8s courageuse.", ""},
                                {{"page1.bmp", "", "0", "\xAB Au revoir ! \xBB", "dit-elle",
                                  "\x8C"
                                  "uf, \xE2ne et \x80"}}},
                    WrittenCase{
                        "SeveralPagesWithTimes",
                        SeveralPages,
                        {"Premier paragraphe.", " ", "Second paragraphe.", ""},
                        {{"page1.bmp", "page1.wav", "lignes=2.4;5.1;7.9", "Un", "Deux", "Trois"},
                         {"page2.bmp", "page2.wav", "lignes=0;0.3", "", "seule au milieu", ""},
                         {"page3.bmp", "", "0",
                          "Tom && L\xE9"
                          "a",
                          "", ""}}},
                    WrittenCase{"NoDescriptionAllLinesEmpty",
                                NoDescription,
                                {""},
                                {{"page1.bmp", "", "0", "", "", ""}}}),
    [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

// A locale that writes numbers with a decimal comma, as a French desktop's does.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(ReservedLineTest, TimesAreWrittenWithAPointWhateverTheLocale) {
  // The locale takes ownership of the facet made with new and deletes it when it is no longer
  // used. std::locale::global returns the previous locale, which is put back before the checks, so
  // that a failure cannot leave the comma in place for later tests.
  const std::locale saved =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string line = atelier::ReservedLine({2.5, 5.125, 61});
  std::locale::global(saved);
  EXPECT_EQ(line, "lignes=2.5;5.125;61");
  EXPECT_EQ(ParseLineTimes(line).form, LineTimes::Form::Valid);
}

TEST(ReservedLineTest, TimesOutOfOrderOrNotNumbersAreRefused) {
  // No times is a valid input and gives the same "0" that a page without narration gets.
  EXPECT_EQ(atelier::ReservedLine({}), "0");
  // Equal times are allowed: an end may not come before the one preceding it, but it may coincide
  // with it.
  EXPECT_TRUE(atelier::ValidLineEnds({0, 0, 1.5}));
  // In turn: decreasing, negative, more times than the three lines of a page, not a number,
  // infinite, and finite but far too large. No list is empty, so front() in the message is valid.
  for (const std::vector<double>& bad :
       std::vector<std::vector<double>>{{2, 1},
                                        {-1},
                                        {1, 2, 3, 4},
                                        {std::numeric_limits<double>::quiet_NaN()},
                                        {std::numeric_limits<double>::infinity()},
                                        {1e300}})
    EXPECT_FALSE(atelier::ValidLineEnds(bad)) << bad.front();
  StoryDraft draft = NoDescription(Folder());
  // The times of a page without narration are left out of the file, so a sound is added here to
  // make the wrong order count.
  draft.pages[0].narration.data = atelier_test::Wav();
  draft.pages[0].narration.extension = "wav";
  draft.pages[0].lineEnds = {3, 2};
  atelier::WrittenStory story;
  std::string error;
  EXPECT_FALSE(atelier::WriteStory(draft, story, error));
  // Errors count pages from 1, so the draft's pages[0] is "page 1".
  EXPECT_NE(error.find("page 1"), std::string::npos) << error;
}

struct RefusedCase {
  const char* name;
  // Makes the one change that must get an otherwise valid draft refused.
  std::function<void(StoryDraft&)> change;
  const char* said;  // a part of the error
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class StoryRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(StoryRefusedTest, AStoryThePlayerWouldMisreadIsNotWritten) {
  StoryDraft draft = NoDescription(Folder());
  GetParam().change(draft);
  atelier::WrittenStory story;
  std::string error;
  EXPECT_FALSE(atelier::WriteStory(draft, story, error));
  EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
  // A refusal must leave no files in the result, not even those of the parts that were valid.
  EXPECT_TRUE(story.files.empty());
}

// The drafts are in Windows-1252, but the error messages are in UTF-8: the ê of "en-tête" is
// \xC3\xAA here, where a story line would have \xEA. The expected parts name the field, page or
// file at fault, so a refusal for some other reason does not pass.
INSTANTIATE_TEST_SUITE_P(
    Drafts, StoryRefusedTest,
    testing::Values(
        RefusedCase{"NoPage", [](StoryDraft& d) { d.pages.clear(); }, "aucune page"},
        RefusedCase{"HeaderAsLine", [](StoryDraft& d) { d.pages[0].lines[1] = "[ITEM_1]"; },
                    "en-t\xC3\xAAte"},
        RefusedCase{"LineBreakInTitle", [](StoryDraft& d) { d.title = "a\r\nb"; }, "titre"},
        RefusedCase{"EmptyLineDescriptionHeader",
                    [](StoryDraft& d) { d.description = {"[PAGECOUNT]"}; }, "description"},
        RefusedCase{"NoPicture", [](StoryDraft& d) { d.pages[0].picture = {}; }, "image"},
        RefusedCase{"PictureNotAPicture",
                    [](StoryDraft& d) { d.pages[0].picture.data = "pas une image"; }, "page 1"},
        RefusedCase{"MissingPictureFile",
                    [](StoryDraft& d) {
                      // The path leads to no file, and the message must repeat it so that the user
                      // can see which picture is missing.
                      d.pages[0].picture = {"/nulle/part.png", {}};
                    },
                    "/nulle/part.png"},
        RefusedCase{"UnknownSoundFormat",
                    [](StoryDraft& d) {
                      d.pages[0].narration = {"/sons/voix.aiff", {}, {}};
                    },
                    "aiff"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

struct NameCase {
  const char* title;  // Windows-1252
  const char* pack;
};

class PackNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PackNameTest, TheTitleInPlainLetters) {
  EXPECT_EQ(atelier::PackName(GetParam().title), GetParam().pack);
}

// Accents are dropped, and œ, æ and ß become oe, ae and ss. Each run of other characters gives one
// hyphen, with none at either end. A title with no letter or digit falls back to histoire. The
// long title is shortened between words: five words of ten letters and four hyphens make 54
// characters, and the sixth word is left out whole instead of being cut.
INSTANTIATE_TEST_SUITE_P(
    Titles, PackNameTest,
    testing::Values(NameCase{"Le d\xE9part de Zo\xE9", "le-depart-de-zoe.zip"},
                    NameCase{"L'\xC9T\xC9 DES \xC2NES", "l-ete-des-anes.zip"},
                    NameCase{"  Trois   petits -- chats !  ", "trois-petits-chats.zip"},
                    NameCase{"\x8C"
                             "uf de P\xE2ques, \xE6on, \xDF",
                             "oeuf-de-paques-aeon-ss.zip"},
                    NameCase{"No\xEBl 2024", "noel-2024.zip"},
                    NameCase{"\xC7"
                             "a, c'est \xE7\xE0 !",
                             "ca-c-est-ca.zip"},
                    NameCase{"", "histoire.zip"}, NameCase{"?!... \xAB \xBB", "histoire.zip"},
                    NameCase{"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee fffffffff gg",
                             "aaaaaaaaaa-bbbbbbbbbb-cccccccccc-dddddddddd-eeeeeeeeee.zip"}));

}  // namespace
