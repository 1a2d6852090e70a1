// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue as the main window shows it: titles, the chosen story's summary and cover,
// and what a new choice changes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "MainWindowTestSupport.h"
#include "platform/Screen.h"
#include "ui/main/Principal.h"

namespace {

using Lines = std::vector<std::string>;

// Drives the main window on story files written to a temporary folder and checks what its list,
// memo and cover show, along with the CurrentStory it fills. A test writes its files first and
// then calls Create(), because the window lists and loads at construction. ChooseTitle() then
// stands for a user's choice, which searches the files again. The story, log and screen belong to
// the fixture, so they outlive a window held in a test body.
class MainWindowCatalogue : public ::testing::Test {
 protected:
  std::unique_ptr<TForm1> Create() {
    auto form = std::make_unique<TForm1>(story, screen, RecordingServices(log, folder.Path()));
    return form;
  }
  // Renders the control instead of reading its pixmap, so that position and clipping count too.
  // The fixed format matters because QImage's == also compares formats: equal pixels in another
  // format would differ.
  QImage ShownCover(TForm1& form) {
    return form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  StoryFolder folder;
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen{32, 1024, 768};
};

TEST_F(MainWindowCatalogue, FirstTitleIsSelectedAndItsSummaryLoaded) {
  const QImage cover = PatternPicture(80, 80, 1);
  folder.WriteCover("lune/couverture.bmp", cover);
  folder.WriteStory("lune/lune.KRN", {"[TITLE]", "Le chat et la lune", "[COMMENT]",
                                      "Un petit chat voudrait toucher la lune.",
                                      "Une histoire pour les tout-petits.", "", "[PICTURE]",
                                      "couverture.bmp", "[PAGECOUNT]", "2"});
  auto form = Create();

  EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form->ComboBox1->currentText(), "Le chat et la lune");
  // The final newline comes from the empty line before [PICTURE], which belongs to the comment:
  // three lines joined by two newlines, hence three blocks below.
  EXPECT_EQ(form->Memo1->toPlainText(),
            "Un petit chat voudrait toucher la lune.\nUne histoire pour les tout-petits.\n");
  EXPECT_EQ(form->Memo1->document()->blockCount(), 3);
  EXPECT_EQ(ShownCover(*form), cover);
  EXPECT_EQ(story.PageCount, 2);
  EXPECT_EQ(story.PageNumber, 1);
  EXPECT_EQ(story.StoryFile, folder.PathOf("lune/lune.KRN"));
  // StoryFolder keeps its trailing slash, so a file name can be appended to it directly.
  EXPECT_EQ(story.StoryFolder, folder.PathOf("lune") + "/");
}

// Story files come from Windows: the cover may be named with '\' and in another letter case.
TEST_F(MainWindowCatalogue, CoverNamedTheWindowsWayIsFound) {
  const QImage cover = PatternPicture(80, 80, 9);
  folder.WriteCover("images/couverture.bmp", cover);
  folder.WriteStory("conte.KRN", {"[TITLE]", "Conte", "[PICTURE]", "Images\\COUVERTURE.BMP"});
  auto form = Create();
  EXPECT_EQ(ShownCover(*form), cover);
  EXPECT_EQ(story.StoryFile, folder.PathOf("conte.KRN"));
}

// QComboBox emits currentIndexChanged for setCurrentIndex, but activated only for a user's choice.
// The list moves to Beta here while the story stays Alpha with its 4 pages; a load would have
// given 9.
TEST_F(MainWindowCatalogue, SelectingFromCodeRunsNoPass) {
  folder.WriteStory("a.KRN", {"[TITLE]", "Alpha", "[PAGECOUNT]", "4"});
  folder.WriteStory("b.KRN", {"[TITLE]", "Beta", "[PAGECOUNT]", "9"});
  auto form = Create();
  form->ComboBox1->setCurrentIndex(1);
  EXPECT_EQ(story.StoryFile, folder.PathOf("a.KRN"));
  EXPECT_EQ(story.PageCount, 4);
}

TEST_F(MainWindowCatalogue, ChoosingAnotherTitleLoadsThatStory) {
  const QImage first = PatternPicture(80, 80, 1), second = PatternPicture(80, 80, 2);
  folder.WriteCover("a.bmp", first);
  folder.WriteCover("histoires/b.bmp", second);
  folder.WriteStory("a.KRN", {"[TITLE]", "Alpha", "[COMMENT]", "Premier", "", "[PICTURE]", "a.bmp",
                              "[PAGECOUNT]", "4"});
  // The cover is named relative to its story's own folder: "b.bmp" is found as histoires/b.bmp,
  // not beside a.KRN.
  folder.WriteStory("histoires/b.KRN", {"[TITLE]", "Beta", "[COMMENT]", "Second", "", "[PICTURE]",
                                        "b.bmp", "[PAGECOUNT]", "7"});
  auto form = Create();
  story.PageNumber = 3;  // where the viewer was left
  // What the program does next with a choice (decoding its first page ahead) finds the chosen
  // story already loaded.
  std::vector<std::string> loadedWhenChosen;
  // Connected after Create(), so the selection made at creation is not recorded. The single entry
  // expected below shows that one choice emits the signal once, with StoryFile already changed.
  QObject::connect(form.get(), &TForm1::StoryChosen,
                   [&] { loadedWhenChosen.push_back(story.StoryFile); });

  ChooseTitle(*form, 1);

  EXPECT_EQ(loadedWhenChosen, Lines{folder.PathOf("histoires/b.KRN")});
  EXPECT_EQ(form->Memo1->toPlainText(), "Second\n");
  EXPECT_EQ(ShownCover(*form), second);
  EXPECT_EQ(story.PageCount, 7);
  // The 3 set above is gone: loading a story that has a page count goes back to its first page.
  EXPECT_EQ(story.PageNumber, 1);
  EXPECT_EQ(story.StoryFile, folder.PathOf("histoires/b.KRN"));
  EXPECT_EQ(story.StoryFolder, folder.PathOf("histoires") + "/");
}

// The roots that the window is given, the program folder first, are searched by the first
// pass and by every later one: a story of the user's folder is listed after the program's,
// and choosing a title that both hold selects the user's copy.
TEST_F(MainWindowCatalogue, EveryPassSearchesAllTheRootsInOrder) {
  // Beta is in both roots with different page counts (2 and 9) and comments, so the checks can
  // tell which copy was loaded.
  StoryFolder user;
  folder.WriteStory("a.KRN",
                    {"[TITLE]", "Alpha", "[COMMENT]", "Programme", "", "[PAGECOUNT]", "4"});
  folder.WriteStory("b.KRN", {"[TITLE]", "Beta", "[COMMENT]", "Programme", "", "[PAGECOUNT]", "2"});
  user.WriteStory("maison/b.KRN",
                  {"[TITLE]", "Beta", "[COMMENT]", "Maison", "", "[PAGECOUNT]", "9"});
  TForm1Services services = RecordingServices(log, folder.Path());
  std::vector<std::string> askedFor;
  // The lambda holds references to askedFor and user; both are declared before the form and so
  // outlive it.
  services.storyRoots = [&](const std::string& programFolder) {
    askedFor.push_back(programFolder);
    return std::vector<std::string>{programFolder, user.Path()};
  };
  TForm1 form(story, screen, services);
  // Titles are not merged across roots: Alpha, then Beta from the program's folder, then Beta from
  // the user's.
  ASSERT_EQ(form.ComboBox1->count(), 3);
  EXPECT_EQ(form.ComboBox1->itemText(2), "Beta");
  EXPECT_EQ(story.StoryFile, folder.PathOf("a.KRN"));

  ChooseTitle(form, 2);
  EXPECT_EQ(form.Memo1->toPlainText(), "Maison\n");
  EXPECT_EQ(story.PageCount, 9);
  EXPECT_EQ(story.StoryFile, user.PathOf("maison/b.KRN"));
  // Entry 1 came from the program's folder, yet a choice is matched by title and not by position,
  // so the later file wins again.
  ChooseTitle(form, 1);
  EXPECT_EQ(story.StoryFile, user.PathOf("maison/b.KRN"));         // the later file of that title
  EXPECT_EQ(askedFor, (std::vector<std::string>{folder.Path()}));  // asked once, at creation
}

// Story text is Windows-1252: shown decoded, compared as the bytes read.
TEST_F(MainWindowCatalogue, AccentedTitlesAreShownDecodedAndMatchedByTheirBytes) {
  // The literal is cut after \xE9 because a hex escape takes all the hex digits that follow: the
  // "e" would become part of it. "No\xEBl" needs no cut, as "l" is not a hex digit.
  folder.WriteStory("a.KRN", {"[TITLE]",
                              "La f\xE9"
                              "e",
                              "[COMMENT]", "\xC9t\xE9", ""});
  folder.WriteStory("b.KRN", {"[TITLE]", "No\xEBl", "[PAGECOUNT]", "5"});
  auto form = Create();
  EXPECT_EQ(ListedTitles(*form), (std::vector<QString>{"La fée", "Noël"}));
  // CurrentTitle() gives the bytes of the file, not the decoded text of the list; these bytes are
  // what a pass compares.
  EXPECT_EQ(form->CurrentTitle(),
            "La f\xE9"
            "e");
  EXPECT_EQ(form->Memo1->toPlainText(), "Été\n");
  ChooseTitle(*form, 1);
  EXPECT_EQ(story.StoryFile, folder.PathOf("b.KRN"));
}

struct CoverSize {
  int width, height;
};
void PrintTo(const CoverSize& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class CoverDrawing : public MainWindowCatalogue, public ::testing::WithParamInterface<CoverSize> {};

// The three sizes cover an exact fit, a cover too large both ways and one too small. A scaled or
// centred cover would fail the last two.
TEST_P(CoverDrawing, IsUnscaledFromTheTopLeftAndClippedTo80By80) {
  const QImage cover = PatternPicture(GetParam().width, GetParam().height, 5);
  folder.WriteCover("c.bmp", cover);
  folder.WriteStory("c.KRN", {"[TITLE]", "C", "[PICTURE]", "c.bmp"});
  auto form = Create();
  const QImage shown = ShownCover(*form);
  ASSERT_EQ(shown.size(), QSize(80, 80));
  // The part of the control that the cover reaches: 120x100 gives 80x80, 40x30 gives 40x30. What
  // lies outside a small cover is not compared.
  const QRect drawn = QRect(0, 0, 80, 80) & cover.rect();
  EXPECT_EQ(shown.copy(drawn), cover.copy(drawn));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, CoverDrawing,
                         ::testing::Values(CoverSize{80, 80}, CoverSize{120, 100},
                                           CoverSize{40, 30}),
                         [](const auto& info) {
                           // Googletest accepts only letters, digits and underscores in these
                           // names, hence a plain "x", as in "120x100".
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// Catalogues whose files are all readable: what is listed and which file a choice selects.
struct Catalogue {
  const char* name;
  std::vector<std::pair<QString, Lines>> files;
  int choice;  // -1: the selection made at creation
  std::vector<QString> titles;
  const char* selected;  // relative path; empty: nothing selected
  // The whole text of the memo, with the newline left by the comment's closing empty line.
  QString description;
  int pageCount;
};
void PrintTo(const Catalogue& c, std::ostream* os) {
  *os << c.name;
}

class CatalogueCases : public MainWindowCatalogue,
                       public ::testing::WithParamInterface<Catalogue> {};

TEST_P(CatalogueCases, ListAndSelection) {
  const Catalogue& c = GetParam();
  // The files are written in the order of the case, which need not be the search order: one case
  // writes b.KRN before A.krn.
  for (const auto& [path, lines] : c.files) folder.WriteStory(path, lines);
  auto form = Create();
  if (c.choice >= 0) ChooseTitle(*form, c.choice);

  EXPECT_EQ(ListedTitles(*form), c.titles);
  // An empty path must stay an empty string: PathOf would put the folder in front of it, and
  // StoryFile is expected to be empty when nothing is selected.
  const std::string selected = *c.selected ? folder.PathOf(c.selected) : std::string();
  EXPECT_EQ(story.StoryFile, selected);
  EXPECT_EQ(form->Memo1->toPlainText(), c.description);
  EXPECT_EQ(story.PageCount, c.pageCount);
}

// The empty line after the comment is part of the description, so a comment "a" is shown as "a\n".
Lines Story(const char* title, const char* comment, const char* pages) {
  return {"[TITLE]", title, "[COMMENT]", comment, "", "[PAGECOUNT]", pages};
}
Lines Untitled(const char* comment, const char* pages) {
  return {"[COMMENT]", comment, "", "[PAGECOUNT]", pages};
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, CatalogueCases,
    ::testing::Values(
        Catalogue{"NoStoryFiles", {}, -1, {}, "", "", 0},
        Catalogue{"TitlesInSearchOrderNotSorted",
                  {{"b.KRN", Story("Chat", "b", "2")},
                   {"A.krn", Story("Zebre", "a", "1")},
                   {"sous/c.KRN", Story("Ane", "c", "3")}},
                  -1,
                  {"Zebre", "Chat", "Ane"},
                  "A.krn",
                  "a\n",
                  1},
        Catalogue{"AllWithoutTitlesSelectsTheLast",
                  {{"a.KRN", Untitled("a", "1")}, {"b.KRN", Untitled("b", "2")}},
                  -1,
                  {},
                  "b.KRN",
                  "b\n",
                  2},
        Catalogue{"DuplicateTitleFirstEntrySelectsTheLaterFile",
                  {{"a.KRN", Story("Meme", "a", "1")}, {"b.KRN", Story("Meme", "b", "2")}},
                  0,
                  {"Meme", "Meme"},
                  "b.KRN",
                  "b\n",
                  2},
        Catalogue{"DuplicateTitleSecondEntrySelectsTheLaterFile",
                  {{"a.KRN", Story("Meme", "a", "1")}, {"b.KRN", Story("Meme", "b", "2")}},
                  1,
                  {"Meme", "Meme"},
                  "b.KRN",
                  "b\n",
                  2},
        Catalogue{"FirstOfTwoTitlesInOneFileSelectsNothing",
                  {{"a.KRN", {"[TITLE]", "Un", "[TITLE]", "Deux", "[PAGECOUNT]", "1"}},
                   {"b.KRN", Story("Trois", "b", "3")}},
                  -1,
                  {"Un", "Deux", "Trois"},
                  "",
                  "",
                  0},
        Catalogue{"LastOfTwoTitlesInOneFileSelectsIt",
                  {{"a.KRN", {"[TITLE]", "Un", "[TITLE]", "Deux", "[PAGECOUNT]", "1"}},
                   {"b.KRN", Story("Trois", "b", "3")}},
                  1,
                  {"Un", "Deux", "Trois"},
                  "a.KRN",
                  "",
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowCatalogue, NoStoryFilesLeavesEverythingEmpty) {
  auto form = Create();
  // -1 is QComboBox's index when no item is current.
  EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
  EXPECT_TRUE(form->ComboBox1->currentText().isEmpty());
  EXPECT_TRUE(form->Image1->pixmap().isNull());
  EXPECT_TRUE(story.StoryFolder.empty());
  EXPECT_EQ(story.PageNumber, 0);
}

TEST_F(MainWindowCatalogue, SectionsAStoryLacksKeepTheEarlierValues) {
  const QImage cover = PatternPicture(80, 80, 3);
  folder.WriteCover("a.bmp", cover);
  folder.WriteStory("a.KRN", {"[TITLE]", "Alpha", "[COMMENT]", "Premier", "Encore", "", "[PICTURE]",
                              "a.bmp", "[PAGECOUNT]", "4"});
  folder.WriteStory("b.KRN", {"[TITLE]", "Beta"});
  auto form = Create();
  // Any value but 1 would do: it shows that a story without a page count does not send the viewer
  // back to the first page.
  story.PageNumber = 3;

  ChooseTitle(*form, 1);

  // Only the file changes. The memo, cover and page count still come from Alpha, since b.KRN has
  // nothing but a title.
  EXPECT_EQ(story.StoryFile, folder.PathOf("b.KRN"));
  EXPECT_EQ(form->Memo1->toPlainText(), "Premier\nEncore\n");
  EXPECT_EQ(ShownCover(*form), cover);
  EXPECT_EQ(story.PageCount, 4);
  EXPECT_EQ(story.PageNumber, 3);
}

// A fault met by the pass stops it: the selection stays, even though a later file ("c.KRN")
// carries the chosen title too.
struct Fault {
  const char* name;
  // Runs once the window exists, so the list made at creation does not have the faulty file; only
  // the pass of the next choice meets it.
  std::function<void(const StoryFolder&)> make;
};
void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.name;
}

class PassStoppers : public MainWindowCatalogue, public ::testing::WithParamInterface<Fault> {};

// The fault is always in b.KRN, which the search reaches after a.KRN and before c.KRN. Choosing
// Beta must therefore stop before c.KRN, which would otherwise match and load.
TEST_P(PassStoppers, LeaveTheSelectionAsItWas) {
  folder.WriteCover("a.bmp", PatternPicture(80, 80, 8));
  folder.WriteStory("a.KRN", {"[TITLE]", "Alpha", "[PICTURE]", "a.bmp", "[PAGECOUNT]", "1"});
  folder.WriteCover("c.bmp", PatternPicture(80, 80, 4));
  folder.WriteStory("c.KRN", {"[TITLE]", "Beta", "[PICTURE]", "c.bmp", "[PAGECOUNT]", "3"});
  auto form = Create();
  ASSERT_EQ(ListedTitles(*form), (std::vector<QString>{"Alpha", "Beta"}));
  const QImage before = ShownCover(*form);
  ASSERT_EQ(before, PatternPicture(80, 80, 8));
  GetParam().make(folder);

  ChooseTitle(*form, 1);

  EXPECT_EQ(story.StoryFile, folder.PathOf("a.KRN"));
  EXPECT_EQ(story.StoryFolder, folder.Path());
  // The page count tells which file was loaded: 1 for a.KRN, 8 for the faulty b.KRN, 3 for c.KRN.
  EXPECT_EQ(story.PageCount, 1);
  EXPECT_EQ(ShownCover(*form), before);
}

Lines BetaWithCover(const char* cover) {
  return {"[TITLE]", "Beta", "[PICTURE]", cover, "[PAGECOUNT]", "8"};
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, PassStoppers,
    ::testing::Values(Fault{"EmptyPictureValue",
                            [](const StoryFolder& f) { f.WriteStory("b.KRN", BetaWithCover("")); }},
                      Fault{"MissingCover",
                            [](const StoryFolder& f) {
                              f.WriteStory("b.KRN", BetaWithCover("absent.bmp"));
                            }},
                      Fault{"PngNamedBmp",
                            [](const StoryFolder& f) {
                              // A fatal assertion needs a function that returns void, as this
                              // lambda does; it leaves the lambda only, and the test goes on.
                              ASSERT_TRUE(PatternPicture(80, 80, 6).save(
                                  QString::fromStdString(f.PathOf("png-named.bmp")), "PNG"));
                              f.WriteStory("b.KRN", BetaWithCover("png-named.bmp"));
                            }},
                      Fault{"TruncatedBmp",
                            [](const StoryFolder& f) {
                              const QByteArray bytes =
                                  f.WriteCover("truncated.bmp", PatternPicture(80, 80, 7));
                              // Half of a valid file keeps the BMP header but lacks pixel data, so
                              // the fault shows only while the picture is being decoded.
                              f.WriteBytes("truncated.bmp", bytes.left(bytes.size() / 2));
                              f.WriteStory("b.KRN", BetaWithCover("truncated.bmp"));
                            }},
                      Fault{"UnreadableStoryFileBeforeTheMatch",
                            [](const StoryFolder& f) { f.MakeUnreadable("b.KRN"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The list is filled once: a file that cannot be read cuts it short.
TEST_F(MainWindowCatalogue, UnreadableStoryFileEndsTheList) {
  // Alpha comes before the unreadable file, so it is both listed and loaded; Gamma comes after it
  // and is never reached.
  folder.WriteStory("a.KRN", Story("Alpha", "a", "1"));
  folder.MakeUnreadable("b.KRN");
  folder.WriteStory("c.KRN", Story("Gamma", "c", "3"));
  auto form = Create();
  EXPECT_EQ(ListedTitles(*form), std::vector<QString>{"Alpha"});
  EXPECT_EQ(story.StoryFile, folder.PathOf("a.KRN"));
}

// Between two files the pass lets events run, so the user can choose again in the middle of
// it: that choice runs a whole pass of its own, then the first pass goes on with the title now
// current.
TEST_F(MainWindowCatalogue, ChoiceMadeDuringAPassIsFollowed) {
  folder.WriteStory("a.KRN", Story("Alpha", "a", "1"));
  folder.WriteStory("b.KRN", Story("Beta", "b", "2"));
  folder.WriteStory("c.KRN", Story("Gamma", "c", "3"));
  auto form = Create();
  ASSERT_EQ(story.StoryFile, folder.PathOf("a.KRN"));
  bool chosenInside = false;
  // The timer is due at once but fires only when events run, which first happens inside the pass
  // started by ChooseTitle below. The form as context drops the call if the form is destroyed
  // first.
  QTimer::singleShot(0, form.get(), [&] {
    chosenInside = true;
    ChooseTitle(*form, 2);
    EXPECT_EQ(story.StoryFile, folder.PathOf("c.KRN"));
  });

  ChooseTitle(*form, 1);

  // No event loop is run between the choice and this check, so a true flag means the inner choice
  // took place during the outer pass.
  EXPECT_TRUE(chosenInside);
  EXPECT_EQ(form->ComboBox1->currentText(), "Gamma");
  EXPECT_EQ(story.StoryFile, folder.PathOf("c.KRN"));
  EXPECT_EQ(form->Memo1->toPlainText(), "c\n");
  // 3 pages, not Beta's 2: the outer pass did not load the title it had started with over the
  // inner choice.
  EXPECT_EQ(story.PageCount, 3);
}

// The description as the memo shows it, line after line: empty lines are lines of their own
// (leading ones too), the lines are decoded from Windows-1252, and the memo shows its first
// lines however many follow.
TEST_F(MainWindowCatalogue, DescriptionLinesAreShownAsTheyCome) {
  auto form = Create();
  QPlainTextEdit& memo = *form->Memo1;
  // An empty QTextDocument already has one block, so the first line must fill it and the next ones
  // add their own. The text alone cannot tell a cleared memo from one holding a single empty line:
  // two leading empty lines catch a mix-up, as five lines must give five blocks.
  for (const Lines& lines : {Lines{"", "", "\xc9t\xe9", "", "fin"}, Lines{""}, Lines{"x", ""}}) {
    form->ClearDescription();
    for (const std::string& line : lines) form->AppendDescriptionLine(line);
    QStringList shown;
    // Latin-1 will do here: it differs from Windows-1252 only in the bytes 0x80 to 0x9F, and none
    // of these lines has one.
    for (const std::string& line : lines) shown << QString::fromLatin1(line);
    EXPECT_EQ(memo.toPlainText(), shown.join('\n'));
    EXPECT_EQ(memo.document()->blockCount(), static_cast<int>(lines.size()));
    EXPECT_EQ(memo.textCursor().position(), 0);
  }
  form->ClearDescription();
  EXPECT_EQ(memo.toPlainText(), "");

  // Shown, and its events run below, so that the memo is laid out and its scroll bar has a real
  // range; in a hidden window a value of 0 would prove little.
  form->show();
  for (int i = 0; i < 200; ++i) form->AppendDescriptionLine("ligne " + std::to_string(i));
  QCoreApplication::processEvents();
  EXPECT_EQ(memo.document()->blockCount(), 200);
  EXPECT_EQ(memo.verticalScrollBar()->value(), 0);
  EXPECT_EQ(memo.textCursor().position(), 0);
}

}  // namespace
