// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <ostream>

#include "ViewerTestSupport.h"
#include "platform/PicShow.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"

namespace {

// Drives the story viewer from page to page and checks the painted picture, the captions and the
// player's call log. A test first adjusts the records, the files on disk or the shared `story`,
// then shows the form, because the story file must be in place before a page is loaded. Tests that
// turn pages shorten the transition once the form exists, and some clear the log so that a
// comparison covers just the later action. Expected first lines are decoded from UTF-8 while the
// records store é as one byte, so comparing them also checks the decoding.
QString PageLine1(int page) {
  return QString::fromUtf8("Page %1 : il était une fois").arg(page);
}

// Samples the four corners and the middle of an 800 by 600 grab. A grab smaller than that fails
// too, since Qt returns an invalid colour for a point outside the image.
void ExpectWholePicture(const QImage& picture, const QColor& color) {
  for (QPoint at :
       {QPoint(0, 0), QPoint(799, 0), QPoint(400, 300), QPoint(0, 599), QPoint(799, 599)})
    EXPECT_EQ(picture.pixelColor(at), color) << at.x() << "," << at.y();
}

using ViewerPages = ViewerTest;

TEST_F(ViewerPages, ActivationShowsThePageAtOnceWithItsTextsAndNarration) {
  ShowViewer();
  ExpectWholePicture(form->Pic->grab().toImage(), kPage1Color);
  EXPECT_EQ(form->Line1->Caption(), PageLine1(1));
  EXPECT_EQ(form->Line2->Caption(), "ligne 2 page 1");
  EXPECT_EQ(form->Line3->Caption(), "ligne 3 page 1");
  for (const QWidget* line : {form->Line1, form->Line2, form->Line3})
    EXPECT_EQ(line->width(), line->sizeHint().width());
  EXPECT_TRUE(story.PageHasSound);
  EXPECT_EQ(player.calls, OpenPlay(1));
  // The activation runs no transition.
  EXPECT_EQ(form->Pic->TransitionProgress(), 0);
  EXPECT_EQ(form->Pic->Style(), 6);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(ViewerPages, LoadPagePreparesThePageButLeavesTheScreenAlone) {
  ShowViewer();
  // The form sees this change without being told, so `story` is state shared between the test and
  // the viewer.
  story.PageNumber = 2;
  form->LoadPage();
  for (const QWidget* control : std::initializer_list<const QWidget*>{
           form->Line1, form->Line2, form->Line3, form->Quitter, form->Gauche, form->Droite})
    EXPECT_FALSE(IsShown(control));
  // `Picture()` is the image loaded for the next transition, while the grab below is what is
  // painted. They differ here because LoadPage starts no transition.
  EXPECT_EQ(form->Pic->Picture().pixelColor(10, 10), kPage2Color);
  EXPECT_EQ(PicPixel(400, 300), kPage1Color);
  EXPECT_EQ(form->Line1->Caption(), PageLine1(2));
  EXPECT_EQ(player.FileName(), Sound(2));
  EXPECT_EQ(player.calls, OpenPlay(1));  // nothing opened, played or stopped
}

struct ArrowCase {
  int page, count;
  bool gauche, droite;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
  *os << "page " << c.page << " of " << c.count;
}

class ViewerArrows : public ViewerTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ViewerArrows, ShowOnlyWhereThereIsAPageToTurnTo) {
  // Page and count are set before the form is built. The count is independent of the story file,
  // which still holds three records, so page 1 of 0 can be tried as well.
  story.PageNumber = GetParam().page;
  story.PageCount = GetParam().count;
  ShowViewer();
  EXPECT_EQ(IsShown(form->Gauche), GetParam().gauche);
  EXPECT_EQ(IsShown(form->Droite), GetParam().droite);
  for (const QWidget* control :
       std::initializer_list<const QWidget*>{form->Line1, form->Line2, form->Line3, form->Quitter})
    EXPECT_TRUE(IsShown(control));
}

// The left arrow needs a page above 1 and the right arrow a page below the count. Page 2 of 3 has
// both, and page 1 of 1 has neither.
INSTANTIATE_TEST_SUITE_P(Pages, ViewerArrows,
                         ::testing::Values(ArrowCase{1, 3, false, true},
                                           ArrowCase{2, 3, true, true},
                                           ArrowCase{3, 3, true, false},
                                           ArrowCase{1, 1, false, false},
                                           ArrowCase{1, 0, false, false}));

TEST_F(ViewerPages, MissingPictureOnATurnShowsThePreviousPictureWithTheNewTexts) {
  auto pages = StandardPages();
  // The standard page2.png is still on disk, but the record no longer names it, so the turn finds
  // no new picture and page 1's stays.
  pages[1].picture = "absente.bmp";
  files.WriteStory(pages);
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  form->TurnPage(TDirection::Forward);
  ExpectWholePicture(form->Pic->grab().toImage(), kPage1Color);
  EXPECT_EQ(form->Line1->Caption(), PageLine1(2));
  EXPECT_EQ(player.calls, (std::vector<std::string>{"Stop", "Open " + Sound(2), "Play"}));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ViewerPages, PageWithoutItsSoundFileNeverTouchesThePlayer) {
  auto pages = StandardPages();
  pages[1].sound = "absent.wav";
  files.WriteStory(pages);
  story.PageNumber = 2;
  // A leftover name shows whether the viewer assigns one: it must survive the opening of a page
  // that has no sound file.
  player.SetFileName("ancien.wav");
  ShowViewer();
  // `StoryFiles::Story` starts this flag at true, so false can come only from the viewer's own
  // check.
  EXPECT_FALSE(story.PageHasSound);
  EXPECT_EQ(player.FileName(), "ancien.wav");
  QTest::keyClick(form.get(), Qt::Key_Space);
  form->Line2Click();
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_EQ(form->result(), TForm2::kLeaveResult);
}

// The flag follows the page's sound file and not the device. It stays true here although no
// gesture or page turn may reach the player.
TEST_F(ViewerPages, WithoutASoundDeviceNarrationIsSilentButStillDecided) {
  story.SoundDevicePresent = false;
  ShowViewer();
  MakeTransitionsQuick();
  EXPECT_TRUE(story.PageHasSound);
  QTest::keyClick(form.get(), Qt::Key_Space);
  QTest::keyClick(form.get(), Qt::Key_Right);
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(story.PageNumber, 2);
  EXPECT_TRUE(player.calls.empty());
}

TEST_F(ViewerPages, PageWithoutARecordShowsThePreviousRecordAgain) {
  auto pages = StandardPages();
  // Dropping the last record leaves `story.PageCount` at 3. The turn to page 3 is therefore
  // allowed, finds nothing to load and keeps page 2's picture, texts and sound, which is opened
  // and played again.
  pages.pop_back();
  files.WriteStory(pages);  // records for pages 1 and 2; the viewer is told there are 3
  story.PageNumber = 2;
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  QTest::keyClick(form.get(), Qt::Key_Right);
  EXPECT_EQ(story.PageNumber, 3);
  ExpectWholePicture(form->Pic->grab().toImage(), kPage2Color);
  EXPECT_EQ(form->Line1->Caption(), PageLine1(2));
  EXPECT_EQ(player.calls, (std::vector<std::string>{"Stop", "Open " + Sound(2), "Play"}));
  EXPECT_FALSE(IsShown(form->Droite));
}

TEST_F(ViewerPages, EmptyTextLineGivesAnEmptyLabel) {
  auto pages = StandardPages();
  pages[0].line2 = "";
  files.WriteStory(pages);
  ShowViewer();
  EXPECT_EQ(form->Line2->Caption(), QString());
  EXPECT_EQ(form->Line2->width(), 0);
  // The third line is checked as well because an empty field still occupies its line in the
  // record; if it were skipped, later fields would move up.
  EXPECT_EQ(form->Line3->Caption(), "ligne 3 page 1");
}

struct PathCase {
  const char* name;
  std::string picture, sound;  // as written in the record of page 2
  std::string pictureOnDisk, soundOnDisk;
  bool absolute;  // the record names the files by their full paths instead
  // Applies to the picture and the sound together: both are found or neither is.
  bool found;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class ViewerPaths : public ViewerTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ViewerPaths, PictureAndSoundAreLookedForBelowTheStoryFolder) {
  const PathCase& c = GetParam();
  auto pages = StandardPages();
  pages[1].picture = c.absolute ? files.Path(c.pictureOnDisk) : c.picture;
  pages[1].sound = c.absolute ? files.Path(c.soundOnDisk) : c.sound;
  files.WriteStory(pages);
  // Page 3's colour tells this file apart from the standard page 2 picture and from page 1, which
  // stays on screen when the lookup fails.
  files.WritePicture(c.pictureOnDisk, kPage3Color);
  files.WriteSound(c.soundOnDisk);
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  form->TurnPage(TDirection::Forward);
  EXPECT_EQ(PicPixel(400, 300), c.found ? kPage3Color : kPage1Color);
  EXPECT_EQ(story.PageHasSound, c.found);
  if (c.found) {
    // The player gets the path as formed; it resolves it itself.
    EXPECT_EQ(player.calls,
              (std::vector<std::string>{"Stop", "Open " + files.Path(c.sound), "Play"}));
  } else {
    // The turn stops the old narration even when the new page has none to open.
    EXPECT_EQ(player.calls, std::vector<std::string>{"Stop"});
  }
}

// An absolute path is appended to the story folder like any other, so it names nothing.
INSTANTIATE_TEST_SUITE_P(
    Records, ViewerPaths,
    ::testing::Values(PathCase{"WindowsSubFolder", "images\\PAGE2.BMP", "Sons\\Page2.WAV",
                               "images/page2.bmp", "sons/page2.wav", false, true},
                      PathCase{"PlainSubFolder", "images/page2.png", "sons/page2.wav",
                               "images/page2.png", "sons/page2.wav", false, true},
                      PathCase{"Absolute", "", "", "ailleurs/page.png", "ailleurs/son.wav", true,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerPages, ReopeningShowsThePageWhereTheViewerWasLeft) {
  ShowViewer();
  MakeTransitionsQuick();
  QTest::keyClick(form.get(), Qt::Key_Right);
  QTest::keyClick(form.get(), Qt::Key_Escape);
  // Escape hides the form without destroying it, so the next ShowViewer shows the same object
  // again and the page number kept in `story` decides what appears.
  ASSERT_TRUE(form->isHidden());
  player.calls.clear();
  ShowViewer();
  EXPECT_EQ(story.PageNumber, 2);
  ExpectWholePicture(form->Pic->grab().toImage(), kPage2Color);
  EXPECT_EQ(form->Line1->Caption(), PageLine1(2));
  EXPECT_TRUE(IsShown(form->Gauche));
  EXPECT_EQ(player.calls, OpenPlay(2));
}

}  // namespace
