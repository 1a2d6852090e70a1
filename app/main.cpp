// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramIcon.h"
#include "app/Splash.h"
#include "app/ToolkitStart.h"
#include "platform/Application.h"
#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/StoryRoots.h"
#include "platform/UserSettings.h"
#include "platform/speech/EspeakVoice.h"
#include "resources/Resources.h"
#include "story/CurrentStory.h"
#include "ui/main/Principal.h"
#include "ui/viewer/Viewer.h"

namespace {

// The program's two windows. The viewer plays through the main window's narration player,
// so it is declared second and destroyed first.
struct ProgramWindows {
  std::unique_ptr<TForm1> main;
  std::unique_ptr<TForm2> viewer;
};

// Creating the main window checks the display (and may end the process there) and runs
// the whole story search; creating the viewer loads its controls only.
ProgramWindows CreateWindows(CurrentStory& story, Screen& screen, TForm1Services services) {
  Application::SetHelpFile(Settings::kHelpFile);
  Application::SetTitle(QString::fromUtf8(Settings::kApplicationTitle));
  ProgramWindows windows;
  windows.main = std::make_unique<TForm1>(story, screen, std::move(services));
  windows.viewer = std::make_unique<TForm2>(story, windows.main->Player(), screen);
  windows.main->SetViewer(windows.viewer.get());
  // « Lecture continue » on the main window drives the viewer's automatic page turn.
  TForm2* viewer = windows.viewer.get();
  viewer->SetAutoTurn(windows.main->LectureContinueChecked());
  QObject::connect(windows.main.get(), &TForm1::LectureContinueChanged, viewer,
                   &TForm2::SetAutoTurn);
  // The first page of the chosen story is decoded while the reader has not yet pressed
  // « Lecture »: the main window's own handler of the choice runs first.
  viewer->DecodePageAhead();
  QObject::connect(windows.main.get(), &TForm1::StoryChosen, viewer,
                   [viewer] { viewer->DecodePageAhead(); });
  return windows;
}

// The splash stays on screen while the windows are created and is gone, also when their
// creation fails, before the main window is first shown.
ProgramWindows CreateWindowsUnderSplash(CurrentStory& story, Screen& screen,
                                        TForm1Services services) {
  const std::unique_ptr<TSplashForm> splash(ShowSplash(screen));
  return CreateWindows(story, screen, std::move(services));
}

// The folders named on the command line are searched after the program's folder, the user's
// story folder and those of KORINDA_HISTOIRES. One that does not exist is reported on
// standard error and passed over.
TForm1Services ServicesForFolders(const std::vector<std::string>& named) {
  TForm1Services services;
  services.storyRoots = [named](const std::string& programFolder) {
    return PlayerStoryRoots(programFolder, named, std::cerr, "korinda");
  };
  return services;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures (a page is 1.9 MB) get memory of their own from the system, given back as soon
  // as they are freed. Left to itself the allocator raises this bound to the size of the
  // largest block freed, and the next pictures then come from its heap, which keeps what they
  // freed: each page turned and each transition frame would add to what the program holds.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // The usage and the version need no display: they are answered before Qt opens one.
  switch (AskedForInformation({argv + 1, argv + argc})) {
    case CommandLine::Action::Help:
      std::cout << kKorindaUsage;
      return 0;
    case CommandLine::Action::Version:
      std::cout << KorindaVersionLine();
      return 0;
    default:
      break;
  }
  // The command line is read before the display is opened, so that a wrong one is said the
  // same way with a display or without.
  bool platformNamed = false;
  const CommandLine early =
      ParseCommandLine(WithoutToolkitOptions({argv + 1, argv + argc}, &platformNamed));
  if (early.action == CommandLine::Action::Wrong) {
    std::cerr << early.wrong << '\n';
    return kBadUsageExit;
  }
  const std::string platform = ChosenPlatform(DesktopSessionFromEnvironment(), platformNamed);
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  std::optional<QApplication> app;
  {
    const ToolkitStartMessages startMessages;
    app.emplace(argc, argv);
  }
  // The programs started from here on (the web browser of the link button) choose their own.
  if (!platform.empty()) unsetenv("QT_QPA_PLATFORM");
  // Qt has taken its own options out of the command line; the program's own and the story
  // folders remain.
  const CommandLine commandLine = ParseCommandLine({argv + 1, argv + argc});
  if (commandLine.action == CommandLine::Action::Wrong) {
    std::cerr << commandLine.wrong << '\n';
    return kBadUsageExit;
  }
  // The menu entry and the icon that the .deb installs (korinda.desktop, the hicolor theme),
  // the icon from its own files; a copy run from elsewhere finds none and keeps the default.
  QGuiApplication::setDesktopFileName(QStringLiteral("korinda"));
  const QIcon icon = ProgramIcon(InstalledIconFolder(QCoreApplication::applicationDirPath()),
                                 QStringLiteral("korinda"));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  // Taken before any window exists: a second copy ends here, silently and with no window.
  if (CreateInstanceLock(Settings::kInstanceMutexName) == InstanceLock::AlreadyExists) return 0;
  InitKorindaResources();
  // The sound library loads and counts the devices on a thread while the splash shows, once
  // the splash's animation handles its first events (its first frames are on screen then).
  QTimer::singleShot(0, [] { StartCountingSoundDevices(); });

  CurrentStory story;
  QtScreen screen;
  ProgramWindows windows;
  TForm1Services services = ServicesForFolders(commandLine.folders);
  // The voice for pages without narration: on unless the settings or the command line say
  // otherwise; the synthesiser itself is loaded on the first page it reads.
  const bool voice = !commandLine.voiceOff && (!services.settings || services.settings->Voice());
  try {
    windows = CreateWindowsUnderSplash(story, screen, std::move(services));
  } catch (const std::exception& error) {
    // Nothing can run without the windows: report why, then end.
    Application::ShowException(error);
    return 1;
  }

  // The main window is the one window that ends the program when it closes; the viewer is
  // hidden by then, and the help window does not count.
  QApplication::setQuitOnLastWindowClosed(true);
  if (commandLine.lectureContinue) windows.main->CheckLectureContinueForThisRun();
  if (voice) windows.viewer->SetVoice([]() -> SpeechVoice* { return &FrenchVoice(); });
  windows.main->show();
  QApplication::exec();
  return 0;
}
