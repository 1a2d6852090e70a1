// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>
#include <string>

#include "atelier/window/AtelierWindow.h"
#include "atelier/window/ChildView.h"
#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "resources/Resources.h"
#include "story/CurrentStory.h"
#include "tests/support/CraftedImages.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/Viewer.h"

namespace {

// Checks the story maker's child view and its keyboard path. ShowAsTheChildSeesIt opens a modal
// viewer and returns once it is left, so the first test sets a timer beforehand and reads the
// viewer from inside that call. The second gives it a picture that cannot be read and expects the
// reason in `error`. The last walks a shown AtelierWindow with Tab. ThreePages numbers its texts
// from 1 while page indexes count from 0, so index 1 is "page 2", and it leaves the middle line
// empty.
atelier::StoryDraft ThreePages() {
  atelier::StoryDraft draft;
  draft.title = "Trois pages";
  for (int i = 1; i <= 3; ++i) {
    atelier::DraftPage page;
    page.picture.data = crafted::Encoded(crafted::Sample(320, 240), "png");
    page.lines[0] = "Ligne un de la page " + std::to_string(i);
    page.lines[2] = "Fin de la page " + std::to_string(i);
    draft.pages.push_back(page);
  }
  return draft;
}

TEST(ChildView, PlaysTheStoryBeingMadeInThePlayersViewerFromTheCurrentPage) {
  InitKorindaResources();
  TMediaPlayer player;
  FixedScreen screen(32, 1024, 768);
  QString shown[3];
  int pages = 0;
  bool viewerSeen = false;
  // Once the viewer is up: what it shows, then the reader leaves it.
  QTimer::singleShot(300, [&] {
    // With no viewer up, the callback leaves viewerSeen false, and the ASSERT after the call
    // reports it before the captions are compared.
    auto* viewer = qobject_cast<TForm2*>(QApplication::activeModalWidget());
    if (viewer == nullptr) return;
    viewerSeen = true;
    shown[0] = viewer->Line1->Caption();
    shown[2] = viewer->Line3->Caption();
    // The view was opened at index 1, so one turn forward leads from page 2 to page 3. shown[1]
    // therefore holds the first line after the turn, not the second line of a page.
    viewer->TurnPage(TDirection::Forward);
    shown[1] = viewer->Line1->Caption();
    // Despite its name, `pages` counts the caption labels inside the viewer, not the pages of the
    // story.
    pages = viewer->findChildren<TCaptionLabel*>().size();
    // Ends the modal viewer; without it ShowAsTheChildSeesIt would not return.
    viewer->LeaveViewer();
  });
  std::string error;
  ASSERT_TRUE(atelier::ShowAsTheChildSeesIt(ThreePages(), 1, player, screen, nullptr, error))
      << error;
  ASSERT_TRUE(viewerSeen);
  EXPECT_EQ(shown[0], QStringLiteral("Ligne un de la page 2"));
  EXPECT_EQ(shown[2], QStringLiteral("Fin de la page 2"));
  EXPECT_EQ(shown[1], QStringLiteral("Ligne un de la page 3"));
  EXPECT_EQ(pages, 3);
}

TEST(ChildView, AStoryThatCannotBeWrittenSaysWhy) {
  TMediaPlayer player;
  FixedScreen screen(32, 1024, 768);
  atelier::StoryDraft draft = ThreePages();
  // Only the third page is broken while the view is asked for at the first, so the failure must
  // come from preparing the whole story and not just the page shown.
  draft.pages[2].picture = atelier::PictureSource{"/nonexistent/dessin.png", {}};
  std::string error;
  EXPECT_FALSE(atelier::ShowAsTheChildSeesIt(draft, 0, player, screen, nullptr, error));
  EXPECT_NE(error.find("dessin.png"), std::string::npos) << error;
}

// Every control has its French name, and the keyboard alone reaches each one in turn.
TEST(AtelierKeyboard, TabReachesEveryNamedControl) {
  InitKorindaResources();
  TMediaPlayer player;
  FixedScreen screen(32, 1024, 768);
  AtelierWindow window(player, screen);
  window.NewStory({});
  window.Editor().AddPage(1, {});
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const std::set<QString> named{"Titre",
                                "Description",
                                "Pages",
                                "Nouvelle page",
                                "Supprimer la page",
                                "Image de la page",
                                "Ligne 1",
                                "Ligne 2",
                                "Ligne 3",
                                "Voir comme l'enfant",
                                "Enregistrer l'histoire"};
  std::set<QString> reached;
  window.TitleEdit()->setFocus();
  // Sixty steps bound the walk, so a control that is out of reach ends in a failed comparison and
  // not an endless loop. Controls outside the list are simply passed over.
  for (int i = 0; i < 60 && reached.size() < named.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (named.count(focus->accessibleName())) reached.insert(focus->accessibleName());
    // Tab goes to whichever control has the focus. One that kept the key for itself would hold the
    // walk there and leave `reached` short.
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(reached, named);
  // The voice's controls are named too (disabled here: the tests' sound has no microphone).
  std::set<QString> voice;
  for (QPushButton* button : window.findChildren<QPushButton*>())
    voice.insert(button->accessibleName());
  // Only the names are checked for these two, since Tab passes over disabled buttons.
  EXPECT_TRUE(voice.count(QStringLiteral("Enregistrer la voix")));
  EXPECT_TRUE(voice.count(QStringLiteral("Écouter")));
}

}  // namespace
