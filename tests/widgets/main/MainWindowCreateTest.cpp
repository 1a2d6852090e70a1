// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's creation decides before it lists anything: the display check and the
// sound flags.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "MainWindowTestSupport.h"
#include "platform/Screen.h"
#include "ui/main/Principal.h"

namespace {

// Constructs the main window over a fixed fake screen and recorded services, then checks what the
// constructor left in the story state, the service log and the controls. One parameterised test
// varies the display's depth and size, another the number of sound output devices. The last test
// runs the real refusal in a child process, because that function ends the process it runs in. The
// text below serves the first and last tests, so the recorded message and the box are held to the
// same wording.
const QString kRefusal = QString::fromUtf8(
    "Attention ! Ce programme ne s'exécute\r"
    "qu'en mode 24 BIT ( 16M couleurs ) et dans\r"
    "une résolution écran de 800 X 600 minimum.");

struct Display {
  const char* name;
  int bits, width, height;
  bool refused;
};
void PrintTo(const Display& d, std::ostream* os) {
  *os << d.name;
}

class DisplayCheck : public ::testing::TestWithParam<Display> {};

TEST_P(DisplayCheck, RefusesPoorDisplaysBeforeAnythingElse) {
  const Display& d = GetParam();
  StoryFolder folder;
  // The story is on disk in every case, so an empty list after a refusal means the folder was not
  // read, not that it held nothing.
  folder.WriteStory("conte.KRN", {"[TITLE]", "Le chat", "[PAGECOUNT]", "3"});
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen(d.bits, d.width, d.height);
  TForm1 form(story, screen, RecordingServices(log, folder.Path(), 1));

  if (d.refused) {
    // The recorded refusal returns instead of ending the process, so the window object survives
    // and its untouched state can be examined.
    EXPECT_EQ(log.refusals, std::vector<QString>{kRefusal});
    // No later step ran: no sound flags, no program folder, no catalogue pass.
    EXPECT_FALSE(story.SoundDevicePresent);
    EXPECT_FALSE(story.PageHasSound);
    EXPECT_TRUE(story.ProgramFolder.empty());
    EXPECT_EQ(form.ComboBox1->count(), 0);
    EXPECT_EQ(story.PageCount, 0);
    EXPECT_NE(form.Memo1->palette().color(QPalette::Base), QColor(80, 80, 80));
  } else {
    EXPECT_TRUE(log.refusals.empty());
    EXPECT_EQ(story.ProgramFolder, folder.Path());
    EXPECT_EQ(ListedTitles(form), std::vector<QString>{"Le chat"});
    EXPECT_EQ(story.PageCount, 3);
  }
}

// At depth 32, 640 x 480 is refused and 641 x 480 accepted, which fixes the width boundary. The 16
// and 8 bit cases have ample size, so they are refused on depth alone.
INSTANTIATE_TEST_SUITE_P(MainWindow, DisplayCheck,
                         ::testing::Values(Display{"Bits16At1024x768", 16, 1024, 768, true},
                                           Display{"Bits24At800x600", 24, 800, 600, false},
                                           Display{"Bits32At800x600", 32, 800, 600, false},
                                           Display{"Bits32At640Wide", 32, 640, 480, true},
                                           Display{"Bits32At641Wide", 32, 641, 480, false},
                                           Display{"Bits32At700Wide", 32, 700, 500, false},
                                           Display{"Bits8At1024x768", 8, 1024, 768, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Sound {
  int devices;
  bool present;
};
void PrintTo(const Sound& s, std::ostream* os) {
  *os << s.devices << " devices";
}

class SoundFlags : public ::testing::TestWithParam<Sound> {};

TEST_P(SoundFlags, FollowTheNumberOfOutputDevices) {
  StoryFolder folder;
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen(32, 1024, 768);
  TForm1 form(story, screen, RecordingServices(log, folder.Path(), GetParam().devices));
  EXPECT_EQ(story.SoundDevicePresent, GetParam().present);
  EXPECT_EQ(story.PageHasSound, GetParam().present);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, SoundFlags,
                         ::testing::Values(Sound{0, false}, Sound{1, true}, Sound{3, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.devices) + "Devices";
                         });

// The real refusal shows an information box and ends the process with exit code 0 once it is
// dismissed. It runs in a child process; the box is checked, then dismissed with its button.
void RefuseAndDismiss() {
  // The real refusal blocks in the box's own event loop, so the check is queued beforehand and
  // runs from inside that loop.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Exit codes 2 (no box) and 3 (wrong box) differ from the expected 0, so a failure in the
    // child tells which check missed.
    if (!box) std::_Exit(2);
    const auto buttons = box->buttons();
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    // The height condition asks for room for three lines of text, which shows that the bare CRs in
    // the message really break the lines.
    const bool right = box->windowTitle() == "Information" &&
                       box->icon() == QMessageBox::Information && box->text() == kRefusal &&
                       buttons.size() == 1 && buttons.front()->text() == "OK" && label &&
                       label->sizeHint().height() >= 3 * label->fontMetrics().height();
    if (!right) std::_Exit(3);
    buttons.front()->click();
  });
  ShowDisplayRefusalAndExit(kRefusal);
}

TEST(DisplayRefusalDeathTest, ShowsInformationBoxThenEndsWithExitCodeZero) {
  // The threadsafe style runs the test binary again for the child instead of carrying on from a
  // bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RefuseAndDismiss(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
