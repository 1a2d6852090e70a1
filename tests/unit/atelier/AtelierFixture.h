// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "atelier/StoryDraft.h"
#include "platform/Picture.h"
#include "story/StoryReaders.h"
#include "tests/support/CraftedSounds.h"
#include "tests/support/TempDir.h"

// Pictures, sounds and folders for the story maker's tests.
namespace atelier_test {

// A picture whose left half is red and right half blue, so that a crop or a stretch shows.
inline QImage HalfAndHalf(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  return image;
}

inline QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A short PCM WAV file: 16-bit mono at 22 050 Hz, `samples` samples of a quiet square wave.
inline QByteArray Wav(uint32_t samples = 2205) {
  return crafted::MonoWave(22050, int(samples),
                           [](int64_t i) { return int16_t(i / 50 % 2 ? 1000 : -1000); });
}

// What LoadStorySummary hands the main window, kept; the cover loaded as the player does.
class KeptSummary : public StorySummarySink {
 public:
  std::vector<std::string> description;
  QImage cover;
  void ClearDescription() override { description.clear(); }
  void AppendDescriptionLine(const std::string& line) override { description.push_back(line); }
  void LoadCover(const std::string& path) override { cover = LoadWindowsBitmap(path); }
};

// A picture of random pixels: one that no compression makes small.
inline QImage Noise(int width, int height, uint32_t seed = 1) {
  QImage image(width, height, QImage::Format_RGB32);
  uint32_t x = seed;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      x = x * 1664525u + 1013904223u;
      image.setPixel(col, row, 0xFF000000u | (x >> 8));
    }
  return image;
}

// A temporary folder, removed with everything in it at the end of the test.
class Folder {
 public:
  // Without the '/' at its end.
  std::string Path() const { return dir_.Path().substr(0, dir_.Path().size() - 1); }
  std::string Write(const std::string& name, const QByteArray& bytes) const {
    const std::string path = Path() + "/" + name;
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }
  // The names in the folder, hidden ones included, sorted.
  std::vector<std::string> Names(const std::string& sub = {}) const {
    std::vector<std::string> names;
    const QDir dir(QString::fromStdString(sub.empty() ? Path() : Path() + "/" + sub));
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
      names.push_back(name.toStdString());
    return names;
  }

 private:
  TempDir dir_{"korinda-atelier"};
};

inline QByteArray FileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A page with a picture given as bytes, and its three lines.
inline atelier::DraftPage Page(const QImage& picture, const std::string& l1 = "Une ligne",
                               const std::string& l2 = "", const std::string& l3 = "") {
  atelier::DraftPage page;
  page.picture.data = Encoded(picture, "PNG");
  page.lines = {l1, l2, l3};
  return page;
}

}  // namespace atelier_test
