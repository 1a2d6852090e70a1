// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Application.h"
#include "platform/Desktop.h"
#include "platform/HelpWindow.h"
#include "platform/Settings.h"

namespace {

// Checks the help window from the caller's side: which topic of a help file is shown, when nothing
// is shown, and how the window behaves beside the program's others. HelpWindows finds the windows
// that exist, hidden or not, among Qt's top-level widgets, while HelpShown asks whether one is
// visible. Most tests open help through ShowHelpContext or ShowHelpFileTopic, then read the shared
// window from HelpWindow::Current().
QList<QWidget*> HelpWindows() {
  QList<QWidget*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "HelpWindow") found.append(widget);
  return found;
}

// Closing a window hides it but need not destroy it, so this looks at visibility and not at
// existence.
bool HelpShown() {
  const QList<QWidget*> windows = HelpWindows();
  return std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); });
}

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return file.fileName();
}

// Each test starts with the title "KORINDA", which one of them changes, and with no help window
// left from the test before. Deleting a null Current() does nothing, so tests that never open help
// need no special case.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::SetTitle("KORINDA"); }
  void TearDown() override { delete HelpWindow::Current(); }
};

}  // namespace

TEST_F(HelpTest, ShippedFileShowsTheUsageTopicBesideTheExecutable) {
  ShowHelpContext(Settings::kHelpFile, Settings::kHelpContext);
  ASSERT_EQ(HelpWindows().size(), 1);
  HelpWindow* window = HelpWindow::Current();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "KORINDA");
  // The plain text leaves the markup out, so the expected words are matched as a reader would see
  // them.
  const QString text = window->toPlainText();
  for (const char* expected :
       {"Lecture", "flèche droite", "flèche gauche", "barre d'espace", "ligne du texte", "Échap",
        "clé", "reprend à la page", ".KRN", "dossier du programme", "Documents/Histoires Korinda"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  EXPECT_FALSE(text.contains("Format")) << "the file's own notes are not part of the topic";
}

TEST_F(HelpTest, MissingFileOrUnknownTopicShowsNothing) {
  const struct {
    const char* file;
    int context;
  } cases[] = {{"Absent.hlp", 1}, {"Korinda.hlp", 2}, {"Korinda.hlp", 0}, {"Korinda.hlp", -1}};
  // This asks for no help window at all, not even a hidden one, which is stricter than the
  // HelpShown check used for unreadable files.
  for (const auto& c : cases) {
    EXPECT_NO_THROW(ShowHelpContext(c.file, c.context));
    EXPECT_TRUE(HelpWindows().isEmpty()) << c.file << " " << c.context;
  }
}

TEST_F(HelpTest, UnreadableOrTopiclessFilesShowNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.hlp"));
  // Topic 1 is asked of each: a directory, an empty file, a page without anchors, raw bytes, and
  // an anchor whose name is not the number. The raw bytes need the explicit length 8 because they
  // begin with a NUL; it keeps three bytes and "<a na", so the tag is cut off in the middle of a
  // word.
  const QString files[] = {
      dir.filePath("folder.hlp"),
      Write(dir, "empty.hlp", ""),
      Write(dir, "no-topics.hlp", "<html><body><p>Texte sans sujet.</p></body></html>"),
      Write(dir, "bytes.hlp", QByteArray("\x00\xFF\xFE<a name=\"", 8)),
      Write(dir, "other-anchor.hlp", "<html><body><a name=\"un\"></a>Texte</body></html>"),
  };
  for (const QString& path : files) {
    EXPECT_NO_THROW(ShowHelpFileTopic(path.toStdString(), 1));
    EXPECT_FALSE(HelpShown()) << path.toStdString();
  }
}

// A topic runs from the anchor bearing its number to the next numbered anchor. The anchor "image"
// does not end topic 2, so "Suite du deuxième" still belongs to it. Topic 3 shows that capitals
// and spaces in the tag are accepted and that text after the body's end is left out.
TEST_F(HelpTest, ShowsOnlyTheRequestedTopic) {
  QTemporaryDir dir;
  const QString path = Write(dir, "topics.hlp",
                             "<html><head><style>p { color: red; }</style></head><body>\n"
                             "<a name=\"1\"></a><p>Premier sujet.</p>\n"
                             "<a name=\"2\"></a><p>Deuxième sujet.</p><a name=\"image\"></a>"
                             "<p>Suite du deuxième.</p>\n"
                             "<A NAME = \"3\" ></A><p>Troisième sujet.</p>\n"
                             "</body><p>Après la fin.</p></html>");
  const struct {
    int context;
    const char* shown;
    const char* hidden;
  } cases[] = {{1, "Premier", "Deuxième"},
               {2, "Suite du deuxième", "Premier"},
               {2, "Deuxième", "Troisième"},
               {3, "Troisième", "Deuxième"},
               {3, "Troisième", "Après la fin"}};
  // The cases share one window, so each call must replace the previous topic's text and not add to
  // it.
  for (const auto& c : cases) {
    ShowHelpFileTopic(path.toStdString(), c.context);
    ASSERT_TRUE(HelpWindow::Current());
    const QString text = HelpWindow::Current()->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.shown))) << c.context << " " << c.shown;
    EXPECT_FALSE(text.contains(QString::fromUtf8(c.hidden))) << c.context << " " << c.hidden;
  }
}

TEST_F(HelpTest, AskingAgainReusesTheOneWindowAndShowsItAgain) {
  ShowHelpContext(Settings::kHelpFile, 1);
  HelpWindow* first = HelpWindow::Current();
  ASSERT_TRUE(first);
  ShowHelpContext(Settings::kHelpFile, 1);
  EXPECT_EQ(HelpWindow::Current(), first);
  first->close();  // as the user does with the title bar
  ASSERT_FALSE(HelpShown());
  ShowHelpContext(Settings::kHelpFile, 1);
  // After the close there must still be one window in all: a second one beside the hidden first
  // would fail here.
  EXPECT_EQ(HelpWindows().size(), 1);
  EXPECT_TRUE(HelpShown());
}

// The help window is still open when the main one closes, so it must not count as a window that
// keeps Qt's event loop alive.
TEST_F(HelpTest, OpenHelpDoesNotKeepTheProgramRunning) {
  QWidget mainWindow;
  mainWindow.show();
  ShowHelpContext(Settings::kHelpFile, 1);
  ASSERT_TRUE(HelpShown());
  // Closing the main window must end the event loop; should it not, the loop is ended with
  // another code so that the test fails instead of hanging.
  QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  // Ten seconds at most; the exit code 1 then fails the comparison with 0 below.
  guard.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(HelpTest, HelpKeyInAWindowShowsTheTopic) {
  QWidget window;
  auto* field = new QLineEdit(&window);  // the key reaches the window through a focused control
  new QVBoxLayout(&window);
  window.layout()->addWidget(field);
  InstallHelpKey(&window, Settings::kHelpFile, 1);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  field->setFocus();
  // An ordinary key first, while no help is up: after F1 the window stays visible and could no
  // longer tell the two keys apart.
  QTest::keyClick(field, Qt::Key_A);
  EXPECT_FALSE(HelpShown());
  QTest::keyClick(field, Qt::Key_F1);
  EXPECT_TRUE(HelpShown());
}

// An application-modal window blocks input to the others, so help must become the active modal
// window itself to be usable above it. Closing help has to hand the input back to the viewer.
TEST_F(HelpTest, OverAModalWindowHelpTakesTheInputUntilClosed) {
  QDialog viewer;
  viewer.setWindowModality(Qt::ApplicationModal);
  viewer.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &viewer);
  ShowHelpContext(Settings::kHelpFile, 1);
  HelpWindow* help = HelpWindow::Current();
  ASSERT_TRUE(help);
  EXPECT_EQ(QApplication::activeModalWidget(), help);
  ShowHelpContext(Settings::kHelpFile, 1);  // asked again from inside: still on top
  EXPECT_EQ(QApplication::activeModalWidget(), help);
  help->close();
  EXPECT_EQ(QApplication::activeModalWidget(), &viewer);
  viewer.close();

  // Without a modal window, help leaves the other windows usable.
  ShowHelpContext(Settings::kHelpFile, 1);
  // The same window was modal a moment ago, so it has to lose that state when it is shown with no
  // modal window around. `help` is used again here, so the window must also outlive its close().
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(help->isVisible());
}

// The title is taken again at each request, so a window that is already open changes too.
TEST_F(HelpTest, WindowTitleFollowsTheApplicationTitle) {
  ShowHelpContext(Settings::kHelpFile, 1);
  ASSERT_TRUE(HelpWindow::Current());
  EXPECT_EQ(HelpWindow::Current()->windowTitle(), "KORINDA");
  Application::SetTitle("Histoires");
  ShowHelpContext(Settings::kHelpFile, 1);
  EXPECT_EQ(HelpWindow::Current()->windowTitle(), "Histoires");
}
