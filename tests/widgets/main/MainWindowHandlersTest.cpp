// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's buttons and keys do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MainWindowTestSupport.h"
#include "controls/OutlookBtn.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "ui/main/Principal.h"

namespace {

// Stands in for the viewer: plays the part of a reader who turns to page 2 and leaves.
class FakeViewer : public QDialog {
 public:
  explicit FakeViewer(CurrentStory& story) : story_(story) {}
  int shown = 0;

 protected:
  // The dialog is closed from a zero timer, so it ends only when the event loop next runs, after
  // the show event has been fully handled. The page number is set before that, so it is already 2
  // when the window gets control back.
  void showEvent(QShowEvent* event) override {
    ++shown;
    story_.PageNumber = 2;
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    QDialog::showEvent(event);
  }

 private:
  CurrentStory& story_;
};

class MainWindowHandlers : public ::testing::Test {
 protected:
  // The story has to be on disk before the window is made, because the constructor is what lists
  // the folder.
  void SetUp() override {
    folder.WriteStory("a.KRN", {"[TITLE]", "Alpha", "[COMMENT]", "Avant", "", "[PAGECOUNT]", "4"});
    form = std::make_unique<TForm1>(story, screen, RecordingServices(log, folder.Path()));
  }

  StoryFolder folder;
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen{32, 1024, 768};
  // Declared last, so it is destroyed first: the window's services write to the log by reference,
  // and the window is given the story and the screen.
  std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowHandlers, LectureShowsTheViewerAndRunsNoPass) {
  FakeViewer viewer(story);
  form->SetViewer(&viewer);
  // Were a pass to run, it would load this new summary.
  folder.WriteStory("a.KRN", {"[TITLE]", "Alpha", "[COMMENT]", "Apres", "", "[PAGECOUNT]", "9"});

  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

  EXPECT_EQ(viewer.shown, 1);
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(story.PageNumber, 2);
  EXPECT_EQ(story.PageCount, 4);
  // The old summary is still shown: the line "Avant" and one line end. A new pass would have given
  // "Apres" and 9 pages.
  EXPECT_EQ(form->Memo1->toPlainText(), "Avant\n");
  EXPECT_EQ(form->ComboBox1->currentText(), "Alpha");
}

// As on every desktop, Enter presses the button that has the keyboard focus: a child tabs to
// "Lecture" and presses Enter.
TEST_F(MainWindowHandlers, EnterPressesTheFocusedButton) {
  FakeViewer viewer(story);
  form->SetViewer(&viewer);
  form->show();
  // Keyboard focus goes to a widget only in the active window, so the window is activated before
  // the setFocus calls below.
  QApplication::setActiveWindow(form.get());
  // Qt has two codes here, Key_Return for the main key and Key_Enter for the keypad. Each must
  // open the viewer once, hence the count of 2.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    form->BitBtn1->setFocus();
    QTest::keyClick(form->BitBtn1, key);
  }
  EXPECT_EQ(viewer.shown, 2);

  form->Button4->setFocus();
  QTest::keyClick(form->Button4, Qt::Key_Return);
  EXPECT_EQ(log.helpCalls.size(), 1u);

  // The quit button comes last because pressing it closes the window the other buttons need.
  form->Button1->setFocus();
  QTest::keyClick(form->Button1, Qt::Key_Return);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowHandlers, AboutBoxGetsTheFiveTexts) {
  QTest::mouseClick(form->Button2, Qt::LeftButton);
  ASSERT_EQ(log.aboutCalls.size(), 1u);
  // The order is product, version, years, help file, executable path, as the recording service
  // stores them.
  EXPECT_EQ(log.aboutCalls[0], (std::vector<std::string>{"KORINDA", "4.0", Settings::kYears,
                                                         "Korinda.hlp", "/opt/korinda/korinda"}));
}

// The library shows Windows-1252 texts; the path on disk is UTF-8, here decomposed as a
// copy from a Mac leaves it.
TEST_F(MainWindowHandlers, AboutBoxGetsTheProgramPathInWindows1252) {
  // Services are handed over at construction, so a changed path needs a second window. It shares
  // the log with the first, which stays idle.
  TForm1Services services = RecordingServices(log, folder.Path());
  services.executablePath = [] {
    // The bytes CC 81 are a combining acute accent after a plain e. The literal is cut before
    // "chargements" because its c is a hex digit and would be taken into the \x81 escape.
    return std::string("/home/L\xC3\xA9o/Te\xCC\x81le\xCC\x81") + "chargements/korinda";
  };
  TForm1 accented(story, screen, services);
  QTest::mouseClick(accented.Button2, Qt::LeftButton);
  ASSERT_EQ(log.aboutCalls.size(), 1u);
  // Both forms of the accented letter, the composed C3 A9 and the e followed by CC 81, must come
  // out as the single byte E9.
  EXPECT_EQ(log.aboutCalls[0][4],
            "/home/L\xE9o/T\xE9l\xE9"
            "chargements/korinda");
}

TEST_F(MainWindowHandlers, HelpButtonSetsTheHelpFileAgainAndAsksTopicOne) {
  // A wrong name is put in first, so the right one afterwards can only come from the click.
  Application::SetHelpFile("autre.hlp");
  QTest::mouseClick(form->Button4, Qt::LeftButton);
  EXPECT_EQ(Application::HelpFile(), "Korinda.hlp");
  EXPECT_EQ(log.helpCalls, (std::vector<std::pair<std::string, int>>{{"Korinda.hlp", 1}}));

  // The second round shows that the name is set at every click, not just at the first.
  Application::SetHelpFile("autre.hlp");
  QTest::mouseClick(form->Button4, Qt::LeftButton);
  EXPECT_EQ(Application::HelpFile(), "Korinda.hlp");
  EXPECT_EQ(log.helpCalls.size(), 2u);
}

TEST_F(MainWindowHandlers, HelpKeyAnywhereInTheWindowAsksTopicOne) {
  form->show();
  QApplication::setActiveWindow(form.get());
  // The key is sent to two different children, and one help call for each shows that the answer
  // does not depend on which control has the focus.
  for (QWidget* target : {static_cast<QWidget*>(form->ComboBox1), form->Memo1->viewport()}) {
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F1);
  }
  EXPECT_EQ(log.helpCalls,
            (std::vector<std::pair<std::string, int>>{{"Korinda.hlp", 1}, {"Korinda.hlp", 1}}));
  form->hide();
}

TEST_F(MainWindowHandlers, LinkButtonOpensTheMakersAddress) {
  QTest::mouseClick(form->OutlookBtn1, Qt::LeftButton, {}, QPoint(25, 25));
  EXPECT_EQ(log.webAddresses, std::vector<std::string>{Settings::kMakerWebAddress});
}

TEST_F(MainWindowHandlers, QuitClosesTheWindow) {
  form->show();
  ASSERT_TRUE(form->isVisible());
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
  // With this attribute, closing the last such window lets Qt end the application, so closing is
  // enough to quit.
  EXPECT_TRUE(form->testAttribute(Qt::WA_QuitOnClose));
}

}  // namespace
