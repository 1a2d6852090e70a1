// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <ostream>

#include "platform/UserSettings.h"

namespace {

// The settings file of the user, in a configuration folder of the test's own.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running; without a folder, the path set next
    // would be empty.
    ASSERT_TRUE(config.isValid());
    // The path is static to QSettings and doesn't reach objects that already exist, so it must be
    // set before a test calls UserConfigurationSettings().
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  }
  QString File() const { return config.filePath(QStringLiteral("korinda/korinda.conf")); }
  // The folder is made first because QFile creates no missing parents. The file closes on return,
  // so its bytes are on disk before the settings are read.
  void Write(const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("korinda"))));
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QTemporaryDir config;
};

struct VoiceCase {
  const char* name;
  const char* file;  // null: no file
  bool voice;
};

void PrintTo(const VoiceCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class VoiceSetting : public SettingsFile, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(VoiceSetting, IsOnUnlessTheFileSaysFalse) {
  const VoiceCase& c = GetParam();
  if (c.file) Write(c.file);
  const QByteArray before = c.file ? QByteArray(c.file) : QByteArray();
  EXPECT_EQ(UserConfigurationSettings()->Voice(), c.voice);
  // Reading writes nothing: no file is made, the one there is left as it was.
  QFile file(File());
  EXPECT_EQ(file.exists(), c.file != nullptr);
  if (c.file) {
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
  }
}

// Only a readable voix=false turns the voice off. "Damaged" holds that line too, but under a
// header with no closing bracket, and must still give true.
INSTANTIATE_TEST_SUITE_P(
    Files, VoiceSetting,
    ::testing::Values(VoiceCase{"NoFile", nullptr, true},
                      VoiceCase{"NotSaid", "[General]\nlectureContinue=true\n", true},
                      VoiceCase{"False", "[General]\nvoix=false\n", false},
                      VoiceCase{"FalseBesideLectureContinue",
                                "[General]\nlectureContinue=true\nvoix=false\n", false},
                      VoiceCase{"True", "[General]\nvoix=true\n", true},
                      VoiceCase{"SomethingElse", "[General]\nvoix=peut-etre\n", true},
                      VoiceCase{"Damaged", "[General\nvoix=false\n\xff\xfe", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The voice's key leaves « Lecture continue » as it was, both ways.
TEST_F(SettingsFile, TheVoiceAndLectureContinueAreReadApart) {
  // The file starts with false because a missing key reads as true: if the write below dropped
  // voix, the last check would fail.
  Write("[General]\nvoix=false\n");
  const auto settings = UserConfigurationSettings();
  EXPECT_FALSE(settings->LectureContinue());
  settings->SetLectureContinue(true);
  EXPECT_TRUE(settings->LectureContinue());
  EXPECT_FALSE(settings->Voice()) << "writing « Lecture continue » keeps voix=false";
}

}  // namespace
