// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file is read only as far as the picture its header declares can need, whatever
// follows: real pictures with 200 MiB after them still decode as they are, and picture bombs
// cost the player only what their headers declare. Memory is measured in a child of its own,
// so that nothing else the test program did counts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/PicturesAhead.h"
#include "tests/support/CraftedImages.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

constexpr size_t kBombBytes = size_t(200) << 20;
constexpr long kAllowedGrowthMib = 64;
// The exit status of a child that did not get the picture it should: growth in MiB is at
// most 120 (120: as much or more).
constexpr int kWrongPicture = 125;

struct BombCase {
  const char* name;
  const char* format;  // as Qt writes it
  const char* extension;
  bool packed;
  QSize loads;  // the picture its header declares, when it is one; empty when refused
};

void PrintTo(const BombCase& c, std::ostream* os) {
  *os << c.name;
}

long PeakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The exit status of `body` run in a child; 128 + the signal when it was killed.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The four pages' paths, made in `dir`.
std::vector<std::string> WriteBombs(const QTemporaryDir& dir, const BombCase& c) {
  const QByteArray head = crafted::HeadersOnly(c.format, c.loads.isEmpty() ? 800 : c.loads.width(),
                                               c.loads.isEmpty() ? 600 : c.loads.height());
  const std::string folder = dir.path().toStdString() + "/";
  const std::string name = std::string("p.") + c.extension;
  std::string pack;
  if (c.packed) {
    std::string bytes = head.toStdString();
    bytes.resize(kBombBytes, '\0');
    pack = ZipArchive({{name, std::move(bytes), 0, true}});
  }
  std::vector<std::string> paths;
  for (int page = 1; page <= 4; ++page) {
    // A pack or a folder of its own for each page.
    const std::string where = folder + "p" + std::to_string(page) + (c.packed ? ".zip" : "");
    if (c.packed) {
      std::ofstream(where, std::ios::binary) << pack;
    } else {
      std::filesystem::create_directory(where);
      std::ofstream(where + "/" + name, std::ios::binary) << head.toStdString();
      std::filesystem::resize_file(where + "/" + name, kBombBytes);
    }
    paths.push_back(where + "/" + name);
  }
  return paths;
}

// A w x h picture of noise, which no compression makes much smaller.
QImage Noise(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  quint32 state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525 + 1013904223;
      image.setPixel(x, y, state >> 8);
    }
  return image;
}

QByteArray ProgressiveJpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(100);
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  return bytes;
}

// A JPEG whose frame header comes after `count` comments of 65000 bytes, past the start of
// the file that is read first.
QByteArray JpegAfterComments(int count) {
  const QByteArray plain = crafted::Encoded(crafted::Sample(64, 48), "jpeg");
  QByteArray comments;
  for (int k = 0; k < count; ++k)
    comments += QByteArray("\xff\xfe\xfd\xea", 4) + QByteArray(65000, 'c');
  return plain.left(2) + comments + plain.mid(2);
}

struct DeclaredCase {
  const char* name;
  const char* extension;
  std::function<QByteArray()> bytes;
};

void PrintTo(const DeclaredCase& c, std::ostream* os) {
  *os << c.name;
}

class DeclaredSize : public testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredSize, IsReadAsFarAsItNeedsAndDecodesWhole) {
  const DeclaredCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray bytes = c.bytes();
  const QImage expected = QImage::fromData(bytes);
  ASSERT_FALSE(expected.isNull());
  const std::string path = dir.path().toStdString() + "/picture." + c.extension;
  std::ofstream(path, std::ios::binary) << bytes.toStdString();
  std::filesystem::resize_file(path, kBombBytes);
  const int status = InChild([&] {
    const long before = PeakKib();
    try {
      if (LoadPictureFile(path) != expected) return kWrongPicture;
    } catch (const PictureError&) {
      return kWrongPicture;
    }
    return int(std::min<long>((PeakKib() - before) / 1024, 120));
  });
  ASSERT_NE(status, kWrongPicture) << "the picture did not decode as it is";
  ASSERT_LT(status, 128) << "the loading crashed";
  EXPECT_LE(status, kAllowedGrowthMib) << "peak memory grew by " << status << " MiB";
}

const DeclaredCase kDeclared[] = {
    {"Bitmap", "bmp", [] { return crafted::Encoded(crafted::Sample(800, 600), "bmp"); }},
    {"PalettedBitmap", "bmp",
     [] {
       return crafted::Encoded(crafted::Sample(300, 200).convertToFormat(QImage::Format_Indexed8),
                               "bmp");
     }},
    // Some 3 MB of compressed data: what is read grows with the dimensions.
    {"PngOfNoise", "png", [] { return crafted::Encoded(Noise(1000, 1000), "png"); }},
    {"ProgressiveJpegOfNoise", "jpg", [] { return ProgressiveJpeg(Noise(1000, 700)); }},
    {"JpegAfterLongComments", "jpeg", [] { return JpegAfterComments(5); }},
    {"Gif", "gif",
     [] { return QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="); }},
    {"Icon", "ico", [] { return crafted::Encoded(crafted::Sample(32, 32), "ico"); }},
};

INSTANTIATE_TEST_SUITE_P(Pictures, DeclaredSize, testing::ValuesIn(kDeclared),
                         [](const auto& info) { return std::string(info.param.name); });

class PictureBomb : public testing::TestWithParam<BombCase> {};

TEST_P(PictureBomb, IsReadOnlyAsFarAsItsHeaderNeeds) {
  const BombCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<std::string> pages = WriteBombs(dir, c);
  const int status = InChild([&] {
    const long before = PeakKib();
    bool right = true;
    {
      PicturesAhead ahead(int64_t(64) << 20);
      ahead.Want({pages[1], pages[2], pages[3]});
      try {
        right = LoadPictureFile(pages[0]).size() == c.loads;
      } catch (const PictureError&) {
        right = c.loads.isEmpty();
      }
      ahead.WaitIdle();
      right = right && ahead.HeldPaths().size() == (c.loads.isEmpty() ? 0u : 3u);
    }
    if (!right) return kWrongPicture;
    return int(std::min<long>((PeakKib() - before) / 1024, 120));
  });
  ASSERT_NE(status, kWrongPicture) << "the pictures did not load as their headers declare";
  ASSERT_LT(status, 128) << "the loading crashed";
  EXPECT_LE(status, kAllowedGrowthMib) << "peak memory grew by " << status << " MiB";
}

const BombCase kBombs[] = {
    // A bitmap's header gives its file's size: the 640 × 480 black picture is what it shows.
    {"BitmapOnDisk", "bmp", "bmp", false, QSize(640, 480)},
    {"BitmapInAPack", "bmp", "BMP", true, QSize(640, 480)},
    // Compressed data made of zeros is no picture: refused after what 800 × 600 can need.
    {"PngOnDisk", "png", "png", false, QSize()},
    {"PngInAPack", "png", "png", true, QSize()},
    {"JpegInAPack", "jpeg", "jpg", true, QSize()},
};

INSTANTIATE_TEST_SUITE_P(Player, PictureBomb, testing::ValuesIn(kBombs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
