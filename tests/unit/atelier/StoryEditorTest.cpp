// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "atelier/StoryEditor.h"
#include "tests/unit/atelier/AtelierFixture.h"

namespace {

using atelier::DraftPage;
using atelier::StoryDraft;
using atelier::StoryEditor;

// A story of three pages told apart by their first line.
StoryDraft ThreePages() {
  StoryDraft draft;
  draft.title = "Trois pages";
  draft.description = {"Une", "description"};
  for (const char* first : {"un", "deux", "trois"}) {
    DraftPage page;
    // The path is built from a std::string because two character pointers cannot be joined with +.
    page.picture.file = std::string("/images/") + first + ".png";
    page.lines = {first, "", ""};
    draft.pages.push_back(page);
  }
  return draft;
}

// Gives the order of the pages at a glance. It relies on the first line staying with its page when
// the pages are moved.
std::vector<std::string> FirstLines(const StoryDraft& draft) {
  std::vector<std::string> lines;
  for (const DraftPage& page : draft.pages) lines.push_back(page.lines[0]);
  return lines;
}

struct EditCase {
  const char* name;
  // Makes one edit and returns what the editor returned: true if the draft was changed.
  std::function<bool(StoryEditor&)> edit;
  std::function<void(StoryDraft&)> expected;  // the same change, made by hand
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class StoryEditorUndoTest : public testing::TestWithParam<EditCase> {};

// Whole drafts are compared, so an edit that also disturbed another page or field would fail, as
// would an undo that restored just a part.
TEST_P(StoryEditorUndoTest, EachEditIsUndoneAndRedoneWhole) {
  const StoryDraft before = ThreePages();
  StoryDraft after = before;
  GetParam().expected(after);
  // A case whose expected change does nothing would make the comparisons below pass without
  // proving anything, so it is stopped here.
  ASSERT_NE(after, before);

  StoryEditor editor(before);
  ASSERT_TRUE(GetParam().edit(editor));
  EXPECT_EQ(editor.Draft(), after);
  EXPECT_TRUE(editor.UndoStack().canUndo());
  EXPECT_FALSE(editor.UndoStack().undoText().isEmpty());

  // The second undo runs on a step that has been redone, which shows that redoing it kept what is
  // needed to take it back again.
  editor.Undo();
  EXPECT_EQ(editor.Draft(), before);
  editor.Redo();
  EXPECT_EQ(editor.Draft(), after);
  editor.Undo();
  EXPECT_EQ(editor.Draft(), before);
  // One undo has to empty the stack: an edit pushed as two steps would still leave something to
  // undo.
  EXPECT_FALSE(editor.UndoStack().canUndo());
}

// Called once by the edit and once by the expected change, so its content must be the same each
// time. Its picture is held as bytes, where the pages of ThreePages name a file.
DraftPage NewPage() {
  DraftPage page;
  page.picture.data = QByteArray("png bytes");
  page.lines = {"nouvelle", "page", ""};
  return page;
}

// Pages and lines are counted from 0. AddPage takes the index the new page will have, so with
// three pages 3 is valid and means the end.
INSTANTIATE_TEST_SUITE_P(
    Edits, StoryEditorUndoTest,
    testing::Values(
        EditCase{"SetTitle", [](StoryEditor& e) { return e.SetTitle("Autre titre"); },
                 [](StoryDraft& d) { d.title = "Autre titre"; }},
        EditCase{"SetDescription", [](StoryEditor& e) { return e.SetDescription({"Rien"}); },
                 [](StoryDraft& d) { d.description = {"Rien"}; }},
        EditCase{"SetCover",
                 [](StoryEditor& e) {
                   return e.SetCover({"/images/couverture.jpg", {}});
                 },
                 [](StoryDraft& d) { d.cover.file = "/images/couverture.jpg"; }},
        EditCase{"AddPageInside", [](StoryEditor& e) { return e.AddPage(1, NewPage()); },
                 [](StoryDraft& d) { d.pages.insert(d.pages.begin() + 1, NewPage()); }},
        EditCase{"AddPageAtTheEnd", [](StoryEditor& e) { return e.AddPage(3, NewPage()); },
                 [](StoryDraft& d) { d.pages.push_back(NewPage()); }},
        EditCase{"RemoveFirstPage", [](StoryEditor& e) { return e.RemovePage(0); },
                 [](StoryDraft& d) { d.pages.erase(d.pages.begin()); }},
        EditCase{"RemoveLastPage", [](StoryEditor& e) { return e.RemovePage(2); },
                 [](StoryDraft& d) { d.pages.pop_back(); }},
        EditCase{"MovePageForward", [](StoryEditor& e) { return e.MovePage(0, 2); },
                 [](StoryDraft& d) {
                   // Rotating by one turns un, deux, trois into deux, trois, un. The second
                   // argument of MovePage is thus the index the page has after the move, not the
                   // gap it is dropped into.
                   std::rotate(d.pages.begin(), d.pages.begin() + 1, d.pages.end());
                 }},
        EditCase{"MovePageBack", [](StoryEditor& e) { return e.MovePage(2, 0); },
                 [](StoryDraft& d) {
                   // Rotating by two brings the last page to the front and keeps the other two in
                   // order: trois, un, deux.
                   std::rotate(d.pages.begin(), d.pages.begin() + 2, d.pages.end());
                 }},
        EditCase{"SetLine", [](StoryEditor& e) { return e.SetLine(1, 2, "fin"); },
                 [](StoryDraft& d) { d.pages[1].lines[2] = "fin"; }},
        EditCase{"SetPicture",
                 [](StoryEditor& e) {
                   // The new source names a file and holds no bytes. The old one was of the same
                   // kind, so the expected change has to touch the file alone.
                   return e.SetPicture(2, {"/images/autre.bmp", {}});
                 },
                 [](StoryDraft& d) { d.pages[2].picture.file = "/images/autre.bmp"; }},
        EditCase{"SetNarration",
                 [](StoryEditor& e) {
                   return e.SetNarration(0, {"/sons/un.ogg", {}, {}});
                 },
                 [](StoryDraft& d) { d.pages[0].narration.file = "/sons/un.ogg"; }},
        EditCase{"SetLineEnds",
                 [](StoryEditor& e) {
                   // The page has no narration, yet the editor accepts the times and keeps them in
                   // the draft.
                   return e.SetLineEnds(0, {1.5, 3});
                 },
                 [](StoryDraft& d) {
                   d.pages[0].lineEnds = {1.5, 3};
                 }}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// The first two calls repeat the value already there; the later ones name a page or line outside 0
// to 2, or move a page onto itself. Each must return false and leave the stack alone.
TEST(StoryEditorTest, EditsThatChangeNothingOrNameNoPagePushNothing) {
  StoryEditor editor(ThreePages());
  EXPECT_FALSE(editor.SetTitle("Trois pages"));
  EXPECT_FALSE(editor.SetLine(0, 0, "un"));
  EXPECT_FALSE(editor.SetLine(3, 0, "hors"));
  EXPECT_FALSE(editor.SetLine(0, 3, "hors"));
  EXPECT_FALSE(editor.SetLine(0, -1, "hors"));
  // Index 3 would add at the end, so 4 is the first one refused.
  EXPECT_FALSE(editor.AddPage(4, NewPage()));
  EXPECT_FALSE(editor.RemovePage(3));
  // A destination must be the index of an existing page, so 3 is refused here although AddPage
  // accepts it.
  EXPECT_FALSE(editor.MovePage(1, 3));
  EXPECT_FALSE(editor.MovePage(1, 1));
  EXPECT_FALSE(editor.SetPicture(3, {}));
  EXPECT_EQ(editor.UndoStack().count(), 0);
  EXPECT_EQ(editor.Draft(), ThreePages());
}

TEST(StoryEditorTest, TypingALineIsUndoneAsOneEditButAnotherLineIsNot) {
  StoryEditor editor(ThreePages());
  // The four calls change the same line one after the other and must merge into one step. The next
  // call changes another line of the same page and starts a second step, which makes the count 2.
  for (const char* typed : {"d", "do", "dou", "doux"}) editor.SetLine(0, 1, typed);
  editor.SetLine(0, 2, "x");
  EXPECT_EQ(editor.UndoStack().count(), 2);
  editor.Undo();
  EXPECT_EQ(editor.Draft().pages[0].lines[1], "doux");
  EXPECT_EQ(editor.Draft().pages[0].lines[2], "");
  // The merged step goes back to the empty line from before the first letter, not to "dou".
  editor.Undo();
  EXPECT_EQ(editor.Draft(), ThreePages());
}

TEST(StoryEditorTest, TypingBackToWhatWasThereLeavesNothingToUndo) {
  StoryEditor editor(ThreePages());
  editor.SetTitle("Trois pages !");
  // This merges with the edit before it, and together they change nothing. The merged step must
  // then leave the stack, or the user would have an undo without effect.
  editor.SetTitle("Trois pages");
  EXPECT_FALSE(editor.UndoStack().canUndo());
  EXPECT_EQ(editor.Draft(), ThreePages());
}

TEST(StoryEditorTest, UndoneStepsFollowThePagesTheyWereMadeOn) {
  StoryEditor editor(ThreePages());
  editor.SetLine(2, 1, "sur trois");
  editor.MovePage(2, 0);
  // The move gives trois, un, deux, so index 1 is now un, and removing it leaves trois, deux.
  editor.RemovePage(1);
  EXPECT_EQ(FirstLines(editor.Draft()), (std::vector<std::string>{"trois", "deux"}));
  EXPECT_EQ(editor.Draft().pages[0].lines[1], "sur trois");
  // The first undo puts un back at index 1 and the second moves trois back to index 2. The text
  // typed on trois must travel with it; the third undo then clears it at the index where it was
  // typed.
  editor.Undo();
  editor.Undo();
  EXPECT_EQ(FirstLines(editor.Draft()), (std::vector<std::string>{"un", "deux", "trois"}));
  EXPECT_EQ(editor.Draft().pages[2].lines[1], "sur trois");
  editor.Undo();
  EXPECT_EQ(editor.Draft(), ThreePages());
  for (int i = 0; i < 3; ++i) editor.Redo();
  EXPECT_EQ(FirstLines(editor.Draft()), (std::vector<std::string>{"trois", "deux"}));
}

}  // namespace
