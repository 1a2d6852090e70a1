// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ui/main/Principal.h"

StoryFolder::StoryFolder() {
  EXPECT_TRUE(dir_.isValid());
}

std::string StoryFolder::Path() const {
  return dir_.path().toStdString() + "/";
}

std::string StoryFolder::PathOf(const QString& relative) const {
  return dir_.filePath(relative).toStdString();
}

void StoryFolder::WriteStory(const QString& relative, const std::vector<std::string>& lines) const {
  QByteArray bytes;
  // The bytes are copied unchanged, so a caller wanting accents must give them already in
  // Windows-1252.
  for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + "\r\n";
  WriteBytes(relative, bytes);
}

void StoryFolder::WriteBytes(const QString& relative, const QByteArray& bytes) const {
  const QString path = dir_.filePath(relative);
  // Missing parent folders are made first, so a relative path such as "conte/a.KRN" works in a new
  // folder.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray StoryFolder::WriteCover(const QString& relative, const QImage& picture) const {
  const QString path = dir_.filePath(relative);
  QDir().mkpath(QFileInfo(path).path());
  // EXPECT is used here because the ASSERT macros return without a value and fit only void
  // functions.
  EXPECT_TRUE(picture.save(path, "BMP")) << path.toStdString();
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

void StoryFolder::MakeUnreadable(const QString& relative) const {
  // mkfifo fails when the name is taken, so a story already written there must be removed first.
  ASSERT_EQ(::mkfifo(PathOf(relative).c_str(), 0644), 0);
}

void StoryFolder::Remove(const QString& relative) const {
  ASSERT_TRUE(QFile::remove(dir_.filePath(relative)));
}

QImage PatternPicture(int width, int height, int seed) {
  QImage picture(width, height, QImage::Format_RGB32);
  // With seed 1, pixel (0, 0) is (1, 7, 0) and its right neighbour is (4, 7, 1). Each step adds 3
  // to red or green modulo 256, so adjacent pixels always differ.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.setPixel(x, y, qRgb((x * 3 + seed) % 256, (y * 3 + seed * 7) % 256, (x + y) % 256));
  return picture;
}

// The log is captured by reference and must outlive the window, while the folder and the device
// count are copied into the lambdas.
TForm1Services RecordingServices(ServiceLog& log, const std::string& programFolder,
                                 int soundDevices, std::shared_ptr<UserSettings> settings) {
  TForm1Services services;
  services.settings = settings ? std::move(settings) : std::make_shared<MemorySettings>();
  services.waveOutDeviceCount = [soundDevices] { return soundDevices; };
  services.programFolder = [programFolder] { return programFolder; };
  // The program folder alone: the tests never read the user's own story folder.
  services.storyRoots = [](const std::string& folder) { return std::vector<std::string>{folder}; };
  services.executablePath = [] { return std::string("/opt/korinda/korinda"); };
  services.refuseDisplay = [&log](const QString& message) { log.refusals.push_back(message); };
  services.openWebAddress = [&log](const std::string& address) {
    log.webAddresses.push_back(address);
  };
  services.aboutBox = [&log](const char* product, const char* version, const char* years,
                             const char* helpFile, const char* exePath) {
    // The C strings are copied into std::string here, so the log stays valid after the caller's
    // buffers are gone.
    log.aboutCalls.push_back({product, version, years, helpFile, exePath});
  };
  services.showHelp = [&log](const std::string& file, int context) {
    log.helpCalls.emplace_back(file, context);
  };
  return services;
}

void ChooseTitle(TForm1& form, int index) {
  form.ComboBox1->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so it is
  // emitted by hand. The index moves first, so a handler reading the list sees the new entry.
  emit form.ComboBox1->activated(index);
}

std::vector<QString> ListedTitles(const TForm1& form) {
  std::vector<QString> titles;
  for (int i = 0; i < form.ComboBox1->count(); ++i) titles.push_back(form.ComboBox1->itemText(i));
  return titles;
}
