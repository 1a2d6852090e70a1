// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// The user's remembered choices. The program reads them once at start and writes one only
// when the user changes it.
class UserSettings {
 public:
  virtual ~UserSettings() = default;
  // « Lecture continue »: false when it was never chosen, or when the settings cannot be
  // read (a missing, unreadable or damaged file, a value that is not "true" or "false").
  virtual bool LectureContinue() = 0;
  // Failures are silent: the choice then lasts for this run only.
  virtual void SetLectureContinue(bool on) = 0;
  // Whether a voice reads aloud the pages that have no narration of their own: true unless
  // the file says "voix=false". No window changes it: the program never writes it.
  virtual bool Voice() = 0;
};

// The settings file in the user's configuration folder: $XDG_CONFIG_HOME/korinda/korinda.conf,
// ~/.config/korinda/korinda.conf without it.
std::shared_ptr<UserSettings> UserConfigurationSettings();
