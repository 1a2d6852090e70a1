// SPDX-License-Identifier: GPL-3.0-or-later
// « Lecture continue » on the main window, and the choice remembered in the user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "MainWindowTestSupport.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "ui/main/Principal.h"

namespace {

// Checks how the check box, the stored choice and the signal that reports changes stay in step.
// The first tests use settings in memory that count their writes, which tells a change by the user
// from one made by code. Later tests use the real settings file, redirected to a temporary folder,
// and build one window after another to imitate restarts. The last group starts the window over
// damaged or missing content and expects the default without any message.
class LectureBox : public ::testing::Test {
 protected:
  std::unique_ptr<TForm1> NewForm(std::shared_ptr<UserSettings> settings) {
    return std::make_unique<TForm1>(story, screen,
                                    RecordingServices(log, folder.Path(), 1, std::move(settings)));
  }

  StoryFolder folder;
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen{32, 1024, 768};
};

TEST_F(LectureBox, IsAnUncheckedBoxNamedForScreenReaders) {
  // With null settings the recording services fall back to fresh in-memory ones, whose choice is
  // off.
  const auto form = NewForm(nullptr);
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_EQ(form->CheckBox1->accessibleName(), QStringLiteral("Lecture continue"));
  // The caption may carry an & for its shortcut key and a line break to fit, so both are evened
  // out before comparing.
  EXPECT_EQ(form->CheckBox1->text().remove(QLatin1Char('&')).simplified(),
            QStringLiteral("Lecture continue"));
  EXPECT_EQ(form->size(), QSize(442, 215));
}

TEST_F(LectureBox, OnlyTheUsersOwnChangeIsRemembered) {
  auto settings = std::make_shared<MemorySettings>();
  settings->lectureContinue = true;
  const auto form = NewForm(settings);
  EXPECT_TRUE(form->CheckBox1->isChecked()) << "read at start";
  form->show();
  // The click is aimed near the left edge at mid-height, at the box itself, since a check box does
  // not react over its whole rectangle.
  QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {}, QPoint(8, 17));
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_FALSE(settings->lectureContinue);
  EXPECT_EQ(settings->writes, 1);
  EXPECT_FALSE(form->LectureContinueChecked());
  // From the keyboard: Alt+C, wherever the focus is.
  QApplication::setActiveWindow(form.get());
  form->ComboBox1->setFocus();
  QTest::keyClick(form->ComboBox1, Qt::Key_C, Qt::AltModifier);
  // The click comes at the end of the button's short press animation.
  EXPECT_TRUE(QTest::qWaitFor([&] { return settings->writes == 2; }, 5000));
  EXPECT_TRUE(settings->lectureContinue);
  EXPECT_EQ(settings->writes, 2);
  // A change made from code, as the command line's, is not the user's.
  form->CheckBox1->setChecked(false);
  // The box was just cleared, so this call really changes it, and the count must still stay at 2.
  form->CheckLectureContinueForThisRun();
  EXPECT_EQ(settings->writes, 2);
  form->hide();
}

TEST_F(LectureBox, TheCommandLineChecksItForThisRunOnly) {
  auto settings = std::make_shared<MemorySettings>();
  const auto form = NewForm(settings);
  std::vector<bool> told;
  // Connected before the change, since a signal is not kept for later listeners.
  QObject::connect(form.get(), &TForm1::LectureContinueChanged,
                   [&](bool on) { told.push_back(on); });
  form->CheckLectureContinueForThisRun();
  EXPECT_TRUE(form->CheckBox1->isChecked());
  EXPECT_TRUE(form->LectureContinueChecked());
  EXPECT_EQ(told, std::vector<bool>{true}) << "the viewer follows the box";
  EXPECT_FALSE(settings->lectureContinue);
  EXPECT_EQ(settings->writes, 0);
}

// The real settings file, in a configuration folder of the test's own.
class LectureSettingsFile : public LectureBox {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config.isValid());
    // This redirects the native user settings for the whole process, so it has to come before a
    // test creates its settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    Application::SetErrorReporter([this](const QString& message) { errors << message; });
  }
  // The reporter captures this fixture, so it is cleared before the fixture is destroyed.
  void TearDown() override { Application::SetErrorReporter({}); }
  QString File() const { return config.filePath(QStringLiteral("korinda/korinda.conf")); }
  void WriteFile(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(File()).path());
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The window is a temporary, built from the file and destroyed at the end of the statement, so
  // each call acts as a separate start.
  bool StartsChecked() { return NewForm(UserConfigurationSettings())->CheckBox1->isChecked(); }

  QTemporaryDir config;
  QStringList errors;
};

TEST_F(LectureSettingsFile, ACheckedBoxIsStillCheckedAtTheNextStart) {
  {
    // The inner block destroys the window and its settings before the file is looked at, as ending
    // the program would.
    const auto form = NewForm(UserConfigurationSettings());
    EXPECT_FALSE(form->CheckBox1->isChecked());
    form->show();
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {}, QPoint(8, 17));
    form->hide();
  }
  EXPECT_TRUE(QFileInfo::exists(File()));
  EXPECT_TRUE(StartsChecked());
  {
    const auto form = NewForm(UserConfigurationSettings());
    // Unlike setChecked, click() acts as a press by the user, so the new state is stored.
    form->CheckBox1->click();
  }
  EXPECT_FALSE(StartsChecked());
}

TEST_F(LectureSettingsFile, NothingIsWrittenUnlessTheUserChangesTheBox) {
  {
    const auto form = NewForm(UserConfigurationSettings());
    form->CheckLectureContinueForThisRun();
  }
  // The folder is tested, not just the file, so even creating an empty folder would fail here.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(File()).path()));
}

// Settings that cannot be read are the default, silently.
struct UnreadableCase {
  const char* name;
  QByteArray content;  // empty: a folder stands where the file should be
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableSettings : public LectureSettingsFile,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSettings, GiveAnUncheckedBoxAndNoMessage) {
  // A folder at the file's own path exists but cannot be read as a file.
  if (GetParam().content.isEmpty())
    QDir().mkpath(File());
  else
    WriteFile(GetParam().content);
  EXPECT_FALSE(StartsChecked());
  EXPECT_TRUE(errors.isEmpty());
  // The reporter would miss a box opened directly, so the open top-level windows are searched as
  // well.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<QMessageBox*>(window), nullptr);
}

// The garbage has its length given because it starts with a zero byte, where a plain C string
// would end. In the last case a valid true comes before the damage, and the box must still start
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSettings,
    ::testing::Values(UnreadableCase{"AFolderInItsPlace", {}},
                      UnreadableCase{"NotABoolean", "[General]\nlectureContinue=banane\n"},
                      UnreadableCase{"Garbage", QByteArray("\x00\xff[[=\n\x01lecture", 15)},
                      UnreadableCase{"DamagedAfterTheValue",
                                     "[General]\nlectureContinue=true\n[bro\"ken\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
