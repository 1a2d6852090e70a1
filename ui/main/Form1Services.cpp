// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/Form1Services.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <cstdlib>
#include <iostream>

#include "aboutbox/VostrelWindows.h"
#include "platform/Desktop.h"
#include "platform/FolderWatcher.h"
#include "platform/MediaPlayer.h"
#include "platform/StoryRoots.h"
#include "platform/UserSettings.h"
#include "platform/files/FilePaths.h"

TForm1Services::TForm1Services()
    : waveOutDeviceCount(WaveOutDeviceCount),
      programFolder(ExecutableFolder),
      storyRoots([](const std::string& programFolder) {
        return PlayerStoryRoots(programFolder, {}, std::cerr, "korinda");
      }),
      folderIsRemote(OnNetworkFileSystem),
      executablePath(ExecutablePath),
      refuseDisplay(ShowDisplayRefusalAndExit),
      openWebAddress(ShellOpen),
      aboutBox(Fenetre_Apropos),
      showHelp(ShowHelpContext),
      settings(UserConfigurationSettings()) {}

void ShowDisplayRefusalAndExit(const QString& message) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), message,
                  QMessageBox::Ok);
  // The caption of the one button is fixed, whatever translations are installed.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  // Shown while the splash screen is still up: above it, not hidden under it.
  PlaceMessageBox(box);
  box.exec();
  // The windows are never shown: the program ends here, as a normal end.
  std::exit(0);
}
