// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QPalette>
#include <QTest>

#include "ViewerTestSupport.h"
#include "platform/PicShow.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/ImageControl.h"

namespace {

using ViewerErrors = ViewerTest;

// The load fails before any page is shown, so the controls keep their stored state: Line1 still
// carries its initial caption and no narration is opened.
TEST_F(ViewerErrors, MissingStoryFileIsReportedAndLeavesEverythingAsItWas) {
  story.StoryFile = files.Path("disparue.krn");
  ShowViewer();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_FALSE(errors[0].isEmpty());
  EXPECT_EQ(form->Line1->Caption(), "Line1");
  EXPECT_TRUE(IsShown(form->Line1));
  EXPECT_TRUE(player.calls.empty());
  // The window stays open and answers the keys.
  EXPECT_TRUE(form->isVisible());
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isHidden());
  EXPECT_EQ(form->result(), TForm2::kLeaveResult);
}

// The turn stops the narration and moves PageNumber to 2 before the picture fails to load, and the
// failure undoes neither. The story then stands on page 2 while the window still shows page 1's
// text and picture, and the player still holds page 1's file name.
TEST_F(ViewerErrors, PictureThatCannotBeLoadedEndsTheTurnBeforeAnythingShows) {
  files.WriteBytes("page2.png", "ceci n'est pas une image");
  ShowViewer();
  MakeTransitionsQuick();
  player.calls.clear();
  QTest::keyClick(form.get(), Qt::Key_Right);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(story.PageNumber, 2);
  EXPECT_EQ(form->Line1->Caption().left(6), "Page 1");
  EXPECT_TRUE(IsShown(form->Line1));
  EXPECT_TRUE(IsShown(form->Droite));
  EXPECT_EQ(player.FileName(), Sound(1));
  EXPECT_EQ(form->Pic->TransitionProgress(), 0);  // no transition ran
  EXPECT_EQ(PicPixel(400, 300), kPage1Color);
  EXPECT_EQ(player.calls, std::vector<std::string>{"Stop"});
  // Turning back still works.
  QTest::keyClick(form.get(), Qt::Key_Left);
  // Had the failed turn left PageNumber at 1, Left would only have stopped the narration, and no
  // transition would have reached 100.
  EXPECT_EQ(story.PageNumber, 1);
  EXPECT_EQ(form->Pic->TransitionProgress(), 100);
  EXPECT_EQ(errors.size(), 1);
}

TEST_F(ViewerErrors, ActivationWithAMissingPictureLeavesTheControlsHidden) {
  auto pages = StandardPages();
  pages[0].picture = "introuvable.bmp";
  files.WriteStory(pages);
  ShowViewer();
  ASSERT_EQ(errors.size(), 1);
  // With no picture loaded, the picture area shows its plain background, the palette's button
  // colour.
  EXPECT_EQ(PicPixel(400, 300), QApplication::palette().color(QPalette::Button));
  for (const QWidget* control : std::initializer_list<const QWidget*>{
           form->Line1, form->Line2, form->Line3, form->Quitter, form->Gauche, form->Droite})
    EXPECT_FALSE(IsShown(control));
  // Page 1 still names a sound, but the activation gives up at the picture and does not ask for
  // it.
  EXPECT_TRUE(player.calls.empty());
  // The keys still work: the next page shows by its transition.
  MakeTransitionsQuick();
  QTest::keyClick(form.get(), Qt::Key_Right);
  EXPECT_EQ(story.PageNumber, 2);
  EXPECT_EQ(PicPixel(400, 300), kPage2Color);
  EXPECT_TRUE(IsShown(form->Line1));
  EXPECT_EQ(player.calls, (std::vector<std::string>{"Stop", "Open " + Sound(2), "Play"}));
}

TEST_F(ViewerErrors, NarrationThatCannotBeOpenedIsReportedEachTimeItIsAskedFor) {
  player.failOpen = true;
  ShowViewer();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("page1.wav")) << errors[0].toStdString();
  EXPECT_TRUE(IsShown(form->Line1));
  EXPECT_TRUE(IsShown(form->Droite));
  // Open without Play: the failed open ends the narration step, while the text and the arrows are
  // shown all the same.
  EXPECT_EQ(player.calls, std::vector<std::string>{"Open " + Sound(1)});

  QTest::keyClick(form.get(), Qt::Key_Space);
  // Space tries the same file again and so reports it again; an earlier failure is not remembered.
  EXPECT_EQ(errors.size(), 2);

  MakeTransitionsQuick();
  player.calls.clear();
  QTest::keyClick(form.get(), Qt::Key_Right);
  EXPECT_EQ(errors.size(), 3);
  EXPECT_EQ(story.PageNumber, 2);
  EXPECT_EQ(PicPixel(400, 300), kPage2Color);
  EXPECT_TRUE(IsShown(form->Gauche));
  EXPECT_EQ(player.calls, (std::vector<std::string>{"Stop", "Open " + Sound(2)}));
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
