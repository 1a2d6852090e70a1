// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserSettings.h"

#include <QSettings>

namespace {

const char* const kLectureContinueKey = "lectureContinue";
const char* const kVoiceKey = "voix";

class ConfigurationFile : public UserSettings {
 public:
  bool LectureContinue() override {
    QSettings settings = Open();
    if (settings.status() != QSettings::NoError) return false;
    return settings.value(kLectureContinueKey).toString() == QStringLiteral("true");
  }

  void SetLectureContinue(bool on) override {
    QSettings settings = Open();
    settings.setValue(kLectureContinueKey, on);
    settings.sync();
  }

  // Only a plain "false" turns the voice off: a file that cannot be read leaves it on.
  bool Voice() override {
    QSettings settings = Open();
    if (settings.status() != QSettings::NoError) return true;
    return settings.value(kVoiceKey).toString() != QStringLiteral("false");
  }

 private:
  // Opened for each use: nothing is held, nothing written unless a value is set.
  static QSettings Open() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("korinda"),
                     QStringLiteral("korinda"));
  }
};

}  // namespace

std::shared_ptr<UserSettings> UserConfigurationSettings() {
  return std::make_shared<ConfigurationFile>();
}
