// SPDX-License-Identifier: GPL-3.0-or-later
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QPalette>
#include <QPlainTextEdit>
#include <QString>

#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/files/Windows1252.h"
#include "ui/main/Principal.h"
#include "ui/main/PrincipalText.h"

using namespace Principal;

// The main window's event handlers; the window enters each through Application::Guarded.

void TForm1::Button1Click() {
  close();
}

void TForm1::FormCreate() {
  // A refused display ends the creation here: the title list stays empty, storyRoots_ holds
  // nothing and the folders are not watched.
  if (!DisplayIsGoodEnough()) {
    services_.refuseDisplay(QString::fromUtf8(kDisplayRefusal));
    return;
  }
  story_.SoundDevicePresent = services_.waveOutDeviceCount() >= 1;
  // The flag is only ever raised here; without a sound device it keeps the value it had.
  if (story_.SoundDevicePresent) story_.PageHasSound = true;
  SetColour(Memo1, QPalette::Base, QColor(80, 80, 80));
  // The order matters from here on: the roots are derived from the program folder, and both
  // catalogue passes search those roots.
  story_.ProgramFolder = services_.programFolder();
  storyRoots_ = services_.storyRoots(story_.ProgramFolder);
  CollectTitles(*this, storyRoots_, kStoryMask, learned_);
  ComboBox1->setCurrentIndex(0);  // stays unselected on an empty list
  SelectStory(*this, story_, storyRoots_, kStoryMask, learned_);
  // Started last, because a refresh reads storyRoots_ and compares its titles with the list filled
  // above.
  WatchStoryFolders();
}

bool TForm1::DisplayIsGoodEnough() const {
  // Both bounds are strict: 16 bits per pixel or a width of 640 is refused, 24 bits at 800 wide
  // passes.
  return screen_.BitsPerPixel() > 16 && screen_.Width() > 640;
}

void TForm1::OutlookBtn1Click() {
  services_.openWebAddress(Settings::kMakerWebAddress);
}

void TForm1::BitBtn1Click() {
  // exec() returns only once the viewer has closed, so a refresh held back meanwhile can be
  // released next.
  if (viewer_) viewer_->exec();
  ViewerClosed();
}

void TForm1::ComboBox1Change() {
  SelectStory(*this, story_, storyRoots_, kStoryMask, learned_);
}

void TForm1::Button2Click() {
  // The library shows Windows-1252 texts; the path on disk is UTF-8.
  const std::string exePath = Windows1252FromUtf8(services_.executablePath());
  services_.aboutBox(kProductName, Settings::kVersion, Settings::kYears, Settings::kHelpFile,
                     exePath.c_str());
}

void TForm1::Button4Click() {
  Application::SetHelpFile(Settings::kHelpFile);
  ShowWindowHelp();
}

void TForm1::ShowWindowHelp() {
  services_.showHelp(Settings::kHelpFile, Settings::kHelpContext);
}
