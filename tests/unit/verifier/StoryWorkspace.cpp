// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoryWorkspace.h"

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// Builds the folder in which the checker tests run. The constructor fills it at once with small
// pictures and a sound generated in memory, so tests only add stories, either as bytes through
// Write or as copies from the fixtures folder through AddFixture. The media names are those the
// stories refer to, and changing a size or format here changes what the checker reports.
std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(200, 220, 255));
  return image;
}

// Lowest byte first, as WAV wants: 8000 is 0x1F40, so four bytes give 40 1F 00 00.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A tenth of a second of silence, 8-bit mono at 8000 Hz.
std::string Wave() {
  const uint32_t samples = 800;
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the
  // data header and 800 samples make 836.
  PutLe(wav, 36 + samples, 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);
  PutLe(wav, 1, 2);
  PutLe(wav, 8000, 4);
  PutLe(wav, 8000, 4);
  PutLe(wav, 1, 2);
  PutLe(wav, 8, 2);
  wav += "data";
  PutLe(wav, samples, 4);
  return wav + std::string(samples, '\x80');
}

}  // namespace

StoryWorkspace::StoryWorkspace() {
  WriteMedia();
}

void StoryWorkspace::Write(const std::string& relative, const std::string& bytes) const {
  folder_.Write(relative, bytes);
}

void StoryWorkspace::AddFixture(const std::string& name, const std::string& as) const {
  // An empty `as` keeps the fixture's name. copy_file throws if the target exists, so the same
  // name cannot be added twice.
  const std::filesystem::path target = path_ + (as.empty() ? name : as);
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(std::string(KORINDA_TEST_DIR) + "/fixtures/" + name, target);
}

// What the fixtures name: good files, and one broken file per way a file can be wrong.
void StoryWorkspace::WriteMedia() const {
  const std::string cover = Encoded(Picture(80, 80), "BMP");
  Write("cover.bmp", cover);
  Write("cover-big.bmp", Encoded(Picture(120, 90), "BMP"));
  // PNG bytes under a .bmp name, so the extension and the content disagree.
  Write("cover-png.bmp", Encoded(Picture(80, 80), "PNG"));
  Write("truncated.bmp", cover.substr(0, cover.size() / 2));
  Write("page.png", Encoded(Picture(800, 600), "PNG"));
  Write("images/page.png", Encoded(Picture(800, 600), "PNG"));
  Write("small.png", Encoded(Picture(640, 480), "PNG"));
  Write("page.tif", "II*\0 not a picture Korinda reads");
  Write("broken.png", "\x89PNG\r\n\x1a\n broken");
  Write("page.wav", Wave());
  Write("broken.wav", "RIFF and nothing a sound could be made of");
}
