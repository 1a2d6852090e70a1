// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "platform/UserSettings.h"
#include "ui/main/Form1Services.h"

class TForm1;

// A program folder made for one test, with story files and covers written into it.
class StoryFolder {
 public:
  StoryFolder();
  // The folder as the window gets it: ending in '/'.
  std::string Path() const;
  std::string PathOf(const QString& relative) const;
  // Writes the lines as Windows writes them: Windows-1252 bytes, each line ended by CR LF.
  void WriteStory(const QString& relative, const std::vector<std::string>& lines) const;
  void WriteBytes(const QString& relative, const QByteArray& bytes) const;
  // Saves `picture` as a BMP file; returns the bytes written.
  QByteArray WriteCover(const QString& relative, const QImage& picture) const;
  // A named pipe: the story reader refuses it, so it stands for a file that cannot be read.
  void MakeUnreadable(const QString& relative) const;
  void Remove(const QString& relative) const;

 private:
  QTemporaryDir dir_;
};

// An 80 x 80 (or other size) picture in which no two neighbouring pixels are alike.
QImage PatternPicture(int width, int height, int seed);

// Every call the window made to the replaceable services.
struct ServiceLog {
  std::vector<QString> refusals;
  std::vector<std::string> webAddresses;
  std::vector<std::vector<std::string>> aboutCalls;
  std::vector<std::pair<std::string, int>> helpCalls;
};

// Settings kept in memory, with every write counted.
class MemorySettings : public UserSettings {
 public:
  bool LectureContinue() override { return lectureContinue; }
  void SetLectureContinue(bool on) override {
    lectureContinue = on;
    ++writes;
  }
  bool Voice() override { return voice; }
  bool lectureContinue = false;
  bool voice = true;
  int writes = 0;
};

// `settings`, when given, stands for the user's settings; else they are a MemorySettings.
TForm1Services RecordingServices(ServiceLog& log, const std::string& programFolder,
                                 int soundDevices = 1,
                                 std::shared_ptr<UserSettings> settings = nullptr);

// Chooses entry `index` as the user does: the selection moves and the list reports the choice.
void ChooseTitle(TForm1& form, int index);

// The titles listed, as shown.
std::vector<QString> ListedTitles(const TForm1& form);
