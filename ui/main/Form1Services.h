// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class UserSettings;

// What the main window asks of the system, each replaceable (tests record the calls instead).
// The defaults are the real services.
struct TForm1Services {
  using AboutBoxCall =
      std::function<void(const char* product, const char* version, const char* years,
                         const char* helpFile, const char* exePath)>;

  // Number of sound output devices.
  std::function<int()> waveOutDeviceCount;
  // Folder of the running executable, ending in '/'.
  std::function<std::string()> programFolder;
  // The roots of the story search, in order, from the program folder: by default that folder,
  // the user's story folder and the folders of KORINDA_HISTOIRES (start-up adds those of the
  // command line).
  std::function<std::vector<std::string>(const std::string& programFolder)> storyRoots;
  // Whether a story folder lies on a network file system, where it cannot be watched and is
  // looked at again when the user comes back to the window.
  std::function<bool(const std::string& folder)> folderIsRemote;
  // Full path of the running executable.
  std::function<std::string()> executablePath;
  // Tells the user that the display is too poor; the default ends the process (exit code 0)
  // once the message is dismissed.
  std::function<void(const QString& message)> refuseDisplay;
  // Opens a web address with the desktop's default handler.
  std::function<void(const std::string& address)> openWebAddress;
  // The maker's About box.
  AboutBoxCall aboutBox;
  // Shows topic `context` of a help file.
  std::function<void(const std::string& helpFile, int context)> showHelp;
  // The user's remembered choices (« Lecture continue »).
  std::shared_ptr<UserSettings> settings;

  TForm1Services();
};

// The default display refusal: an information box with the message and one "OK" button,
// then the end of the process with exit code 0. Never returns.
[[noreturn]] void ShowDisplayRefusalAndExit(const QString& message);
