// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <string>
#include <vector>

#include "atelier/StoryText.h"
#include "atelier/window/AtelierWindow.h"
#include "atelier/window/PageStrip.h"
#include "atelier/window/VoicePanel.h"
#include "platform/Fonts.h"
#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "resources/Resources.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/TempDir.h"

namespace {

// Types `text` as a keyboard gives it, one key event a character (QTest::keyClicks takes
// ASCII only).
void Type(QWidget* widget, const QString& text) {
  // toUcs4 gives whole code points, so an emoji, which takes two UTF-16 units in a QString, still
  // arrives as one key event.
  for (const char32_t code : text.toUcs4()) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&code, 1));
    QApplication::sendEvent(widget, &press);
  }
}

// Drives a real AtelierWindow through its buttons, keys and line edits, then reads the result back
// from the draft in Editor(). The helpers hide how a button is found and how pages are compared.
// Tests that type or use shortcuts call ShowWindow first, since Qt gives keyboard focus to the
// active window.
class AtelierWindowTest : public ::testing::Test {
 protected:
  // This body runs after the members are built, so window_ already exists when the resources and
  // fonts are set up.
  AtelierWindowTest() {
    InitKorindaResources();
    UseProgramFonts();
  }

  // A picture file named `name` in the test's folder.
  std::string Picture(const std::string& name) {
    // The bytes are PNG whatever the name says, so "y.jpg" in the drop test is a PNG under a .jpg
    // name.
    return folder_.Write(name, crafted::Encoded(crafted::Sample(160, 120), "png").toStdString());
  }

  // Looks a button up by its accessible name, not its caption: changing the accessible name breaks
  // the callers even when the caption stays.
  QPushButton* Button(const QString& name) {
    for (QPushButton* button : window_.findChildren<QPushButton*>())
      if (button->accessibleName() == name) return button;
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
  }

  // The picture file of each page, in order ("" for a page without one).
  std::vector<std::string> Pages() {
    // Read from the draft and not from the strip, which is why the tests check the strip's count()
    // separately.
    std::vector<std::string> files;
    for (const atelier::DraftPage& page : window_.Editor().Draft().pages)
      files.push_back(page.picture.file);
    return files;
  }

  // The keys go to the window itself and not to a line edit, because QLineEdit has an undo of its
  // own on the same keys.
  void Undo() { QTest::keyClick(&window_, Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { QTest::keyClick(&window_, Qt::Key_Y, Qt::ControlModifier); }

  void ShowWindow() {
    window_.show();
    QApplication::setActiveWindow(&window_);
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  TempDir folder_{"korinda-atelier-window"};
  TMediaPlayer player_;
  FixedScreen screen_{32, 1024, 768};
  // Built from player_ and screen_, so it must stay declared after them: it is then made last and
  // destroyed first.
  AtelierWindow window_{player_, screen_};
};

// Makes four edits (add, move by key, move by drag, remove), checking the order after each, then
// walks all four back and forward again. The strip's count is checked at both ends, so a strip
// that missed an undo would show.
TEST_F(AtelierWindowTest, PagesAreAddedMovedRemovedAndEveryStepUndoneAndRedone) {
  ShowWindow();
  const std::string a = Picture("a.png"), b = Picture("b.png"), c = Picture("c.png");
  window_.NewStory({a, b, c});
  ASSERT_EQ(Pages(), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(window_.Strip()->count(), 3);

  // The new page goes after the chosen one: with page 0 chosen it lands at index 1 and becomes the
  // chosen page.
  window_.ChoosePage(0);
  Button(QStringLiteral("Nouvelle page"))->click();
  EXPECT_EQ(Pages(), (std::vector<std::string>{a, "", b, c}));
  EXPECT_EQ(window_.ChosenPage(), 1);

  // Moved with the keyboard, then by a drag in the strip.
  window_.ChoosePage(0);
  // Page 0 changes places with the empty page at 1, and the choice follows the moved page to index
  // 1.
  QTest::keyClick(window_.Strip(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(Pages(), (std::vector<std::string>{"", a, b, c}));
  EXPECT_EQ(window_.ChosenPage(), 1);
  // Emitting the signal by hand stands in for the mouse drag. The arguments are from and to: the
  // page at 3, c, goes to 0 and the others shift down by one.
  emit window_.Strip()->PageMoveAsked(3, 0);
  EXPECT_EQ(Pages(), (std::vector<std::string>{c, "", a, b}));

  window_.ChoosePage(1);
  Button(QStringLiteral("Supprimer la page"))->click();
  const std::vector<std::string> last{c, a, b};
  EXPECT_EQ(Pages(), last);
  EXPECT_EQ(window_.Strip()->count(), 3);

  // Four undos for four edits. The ChoosePage calls in between must not count as steps, or these
  // would stop short of {a, b, c}.
  for (int i = 0; i < 4; ++i) Undo();
  EXPECT_EQ(Pages(), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(window_.Strip()->count(), 3);
  for (int i = 0; i < 4; ++i) Redo();
  EXPECT_EQ(Pages(), last);
  EXPECT_EQ(window_.Strip()->count(), 3);
}

// A story started without pictures has one empty page, and pressing the button must leave it
// there.
TEST_F(AtelierWindowTest, TheLastPageCannotBeRemoved) {
  window_.NewStory({});
  Button(QStringLiteral("Supprimer la page"))->click();
  EXPECT_EQ(window_.Editor().Draft().pages.size(), 1u);
}

TEST_F(AtelierWindowTest, PicturesDroppedOnTheStripBecomePagesWhereTheyFall) {
  ShowWindow();
  const std::string a = Picture("a.png"), b = Picture("b.png");
  const std::string x = Picture("x.png"), y = Picture("y.jpg");
  const std::string notes = folder_.Write("notes.txt", "rien");
  window_.NewStory({a, b});
  PageStrip* strip = window_.Strip();
  // visualItemRect answers in the viewport's coordinates, so the drag events below are sent to the
  // viewport and not to the strip.
  const QRect second = strip->visualItemRect(strip->item(1));
  QMimeData data;
  // A text file sits between the two pictures: it must be left out without stopping the drop, and
  // x and y must keep their order.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(x)),
                QUrl::fromLocalFile(QString::fromStdString(notes)),
                QUrl::fromLocalFile(QString::fromStdString(y))});
  // On the left half of page 2: before it.
  const QPoint at(second.left() + 5, second.center().y());
  // Qt sends a drag enter before a drop, and the target has to accept it for the drop to follow.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip->viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip->viewport(), &drop);
  EXPECT_EQ(Pages(), (std::vector<std::string>{a, x, y, b}));
  // One edit: undone at once.
  Undo();
  EXPECT_EQ(Pages(), (std::vector<std::string>{a, b}));
}

TEST_F(AtelierWindowTest, ALineTooWideIsMarkedWithItsReason) {
  ShowWindow();
  window_.NewStory({Picture("a.png")});
  // Indexes count from 0, so this is the page's second line, whose room ends at the arrow to the
  // next page. That is why the reason must mention "flèche".
  QLineEdit* line = window_.LineEdit(1);
  QLabel* fault = window_.LineFault(1);
  Type(line, QStringLiteral("Le petit chat"));
  EXPECT_TRUE(fault->isHidden());
  Type(line, QStringLiteral(" dort au soleil sur le mur du jardin, et il rêve de souris "
                            "grises qui dansent toute la nuit sous la lune"));
  EXPECT_FALSE(fault->isHidden());
  EXPECT_NE(fault->text().indexOf(QStringLiteral("flèche")), -1) << fault->text().toStdString();
  // The reason also quotes the end of the typed text, the part that would not show.
  EXPECT_NE(fault->text().indexOf(QStringLiteral("la lune")), -1) << fault->text().toStdString();
  // Shortened again: the mark goes.
  line->selectAll();
  // The first key replaces the whole selection, and the rest is added after it.
  Type(line, QStringLiteral("Le petit chat dort."));
  EXPECT_TRUE(fault->isHidden());
}

// One row of the typing test: `typed` is entered after "Zoé ", and `kept` is the whole line
// expected, prefix included. `inMessage` is read only when `refused` is true. `name` becomes part
// of the test's name, where GoogleTest wants letters and digits.
struct TypedCase {
  const char* name;
  QString typed;
  QString kept;  // what the line holds afterwards
  bool refused;  // a French message names the refusal
  QString inMessage;
};

class TypedCharacters : public AtelierWindowTest,
                        public ::testing::WithParamInterface<TypedCase> {};

// The prefix typed first shows that a refusal drops only the new character and keeps what was
// there. Both the line edit and the draft are compared, so the two cannot drift apart. An accepted
// character must also leave no message behind.
TEST_P(TypedCharacters, WhatTheStoryFileCannotHoldIsRefusedAsItIsTyped) {
  ShowWindow();
  window_.NewStory({Picture("a.png")});
  QLineEdit* line = window_.LineEdit(0);
  Type(line, QStringLiteral("Zoé "));
  Type(line, GetParam().typed);
  EXPECT_EQ(line->text(), GetParam().kept);
  EXPECT_EQ(atelier::StoryLineText(window_.Editor().Draft().pages[0].lines[0]), GetParam().kept);
  if (GetParam().refused) {
    EXPECT_NE(window_.LastMessage().indexOf(GetParam().inMessage), -1)
        << window_.LastMessage().toStdString();
  } else {
    EXPECT_TRUE(window_.LastMessage().isEmpty()) << window_.LastMessage().toStdString();
  }
}

// ô, € and œ each have a one-byte code in Windows-1252; Ω, the emoji and 猫 have none.
INSTANTIATE_TEST_SUITE_P(
    Line, TypedCharacters,
    ::testing::Values(TypedCase{"Accent", QStringLiteral("ô"), QStringLiteral("Zoé ô"), false, {}},
                      TypedCase{"Euro", QStringLiteral("€"), QStringLiteral("Zoé €"), false, {}},
                      TypedCase{
                          "Ligature", QStringLiteral("œ"), QStringLiteral("Zoé œ"), false, {}},
                      TypedCase{"Greek", QStringLiteral("Ω"), QStringLiteral("Zoé "), true,
                                QStringLiteral("« Ω »")},
                      TypedCase{"Emoji", QStringLiteral("😀"), QStringLiteral("Zoé "), true,
                                QStringLiteral("« 😀 »")},
                      TypedCase{"Japanese", QStringLiteral("猫"), QStringLiteral("Zoé "), true,
                                QStringLiteral("« 猫 »")}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing goes character by character, so only the closing bracket that would complete the header
// is refused: the seven keys of "[TITLE]" leave the six characters "[TITLE". The same holds for
// "[ITEM_2]" in a page's line.
TEST_F(AtelierWindowTest, AHeaderIsRefusedInATitleAndALine) {
  ShowWindow();
  window_.NewStory({Picture("a.png")});
  Type(window_.TitleEdit(), QStringLiteral("[TITLE]"));
  EXPECT_EQ(window_.TitleEdit()->text(), QStringLiteral("[TITLE"));
  EXPECT_NE(window_.LastMessage().indexOf(QStringLiteral("crochets")), -1);
  Type(window_.LineEdit(2), QStringLiteral("[ITEM_2]"));
  EXPECT_EQ(window_.LineEdit(2)->text(), QStringLiteral("[ITEM_2"));
}

// Seventeen key events must merge into one undo step, so a single Undo empties the line and a
// single Redo brings it all back. The line edit is checked too, as it has to follow the draft.
TEST_F(AtelierWindowTest, TypingALineIsUndoneAsAWhole) {
  ShowWindow();
  window_.NewStory({Picture("a.png"), Picture("b.png")});
  window_.ChoosePage(1);
  Type(window_.LineEdit(0), QStringLiteral("Il était une fois"));
  // The draft holds é as the single byte E9, not as UTF-8. The escape ends at the "t", which is no
  // hex digit; before a letter from a to f the literal would have to be split.
  EXPECT_EQ(window_.Editor().Draft().pages[1].lines[0], "Il \xe9tait une fois");
  Undo();
  EXPECT_EQ(window_.Editor().Draft().pages[1].lines[0], "");
  EXPECT_EQ(window_.LineEdit(0)->text(), QString());
  Redo();
  EXPECT_EQ(window_.LineEdit(0)->text(), QStringLiteral("Il était une fois"));
}

// The tests run with SDL's dummy driver, which has no microphone.
TEST(VoicePanelWithoutMicrophone, RecordingIsOffAndSaysWhy) {
  TMediaPlayer player;
  VoicePanel panel(player);
  // An empty narration: the page has no voice yet.
  panel.ShowPage({}, 1);
  EXPECT_FALSE(panel.RecordButton()->isEnabled());
  // Any label of the panel may carry the explanation, so the test does not depend on which one
  // does.
  bool said = false;
  for (QLabel* label : panel.findChildren<QLabel*>())
    said = said || label->text().contains(QStringLiteral("micro"), Qt::CaseInsensitive);
  EXPECT_TRUE(said);
}

}  // namespace
