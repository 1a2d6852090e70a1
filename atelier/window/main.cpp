// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramIcon.h"
#include "app/ToolkitStart.h"
#include "atelier/window/AtelierCommandLine.h"
#include "atelier/window/AtelierWindow.h"
#include "atelier/window/FrenchDialogs.h"
#include "platform/Fonts.h"
#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "resources/Resources.h"

using atelier::AtelierCommandLine;

// Starts the story maker: answers help, version and usage errors without a display, then builds
// the application, its icon, dialogs, resources and fonts, and opens the window. The command line
// is read twice, before and after QApplication exists. The exit code is that of the event loop, or
// kBadUsageExit for a wrong command line.
int main(int argc, char** argv) {
  // The usage, the version and a wrong command line need no display.
  bool platformNamed = false;
  const AtelierCommandLine early = atelier::ParseAtelierCommandLine(
      WithoutToolkitOptions({argv + 1, argv + argc}, &platformNamed));
  switch (early.action) {
    case AtelierCommandLine::Action::Help:
      std::cout << atelier::kAtelierUsage;
      return 0;
    case AtelierCommandLine::Action::Version:
      std::cout << atelier::AtelierVersionLine();
      return 0;
    case AtelierCommandLine::Action::Wrong:
      std::cerr << early.wrong << '\n';
      return kBadUsageExit;
    case AtelierCommandLine::Action::Run:
      break;
  }
  const std::string platform = ChosenPlatform(DesktopSessionFromEnvironment(), platformNamed);
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  // An optional lets the application be built inside the block where startMessages lives and still
  // outlast it.
  std::optional<QApplication> app;
  {
    const ToolkitStartMessages startMessages;
    app.emplace(argc, argv);
  }
  // QApplication has read the variable by now; removing it keeps it from programs started later.
  if (!platform.empty()) unsetenv("QT_QPA_PLATFORM");
  // QApplication has taken its own options out of argv, so this second reading sees only the
  // program's.
  const AtelierCommandLine commandLine = atelier::ParseAtelierCommandLine({argv + 1, argv + argc});
  QGuiApplication::setDesktopFileName(QStringLiteral("korinda-atelier"));
  QApplication::setApplicationName(QStringLiteral("korinda-atelier"));
  // Its icon from the files the package installed, without a look through the icon theme.
  const QIcon icon = ProgramIcon(InstalledIconFolder(QCoreApplication::applicationDirPath()),
                                 QStringLiteral("korinda-atelier"));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  UseFrenchStandardDialogs(*app);
  InitKorindaResources();
  // The lines are shown in the viewer's fonts.
  UseProgramFonts();

  // Declared before the window, which uses both, so they are destroyed after it.
  TMediaPlayer player;
  QtScreen screen;
  AtelierWindow window(player, screen);
  // A story named on the command line comes before pictures; with neither, the window opens as
  // constructed.
  if (!commandLine.story.empty())
    window.OpenStory(commandLine.story);
  else if (!commandLine.pictures.empty())
    window.NewStory(commandLine.pictures);
  window.resize(1000, 720);
  window.show();
  return QApplication::exec();
}
