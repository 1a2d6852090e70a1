// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/files/FileContents.h"
#include "platform/files/FilePaths.h"
#include "story/CurrentStory.h"
#include "story/Dirscan.h"
#include "story/StoryReaders.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

std::string Bitmap(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes.toStdString();
}

const std::string kWav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(20, '\1');

// A story file (Windows-1252, CR LF) naming its cover, page 1's picture and its narration.
std::string StoryFile(const std::string& title, const std::string& cover,
                      const std::string& picture, const std::string& sound) {
  std::string text;
  for (const std::string& line :
       {std::string("[TITLE]"), title, std::string("[PICTURE]"), cover, std::string("[PAGECOUNT]"),
        std::string("1"), std::string("[ITEM_1]"), picture, sound, std::string("0"),
        std::string("Un"), std::string("Deux"), std::string("Trois")})
    text += line + "\r\n";
  return text;
}

// The files of one story as an archiver stores them, under `folder` (its stored bytes,
// ending in its separator), names as stored and as the story file writes them.
std::vector<ZipEntry> Story(const std::string& folder, const std::string& title,
                            const std::string& coverStored, const std::string& coverWritten,
                            const std::string& pageStored, uint16_t flags = 0,
                            bool deflate = true) {
  const char sep = folder.empty() ? '/' : folder.back();
  return {
      {folder + "conte.KRN", StoryFile(title, coverWritten, "images\\page1.bmp", "sons\\page1.wav"),
       0, deflate, flags},
      {folder + coverStored, Bitmap(80, 80, qRgb(250, 250, 0)), 0, deflate, flags},
      {folder + "images" + sep + pageStored, Bitmap(40, 30, qRgb(30, 150, 170)), 0, deflate, flags},
      {folder + "sons" + sep + "page1.wav", kWav, 0, deflate, flags},
  };
}

struct PackCase {
  const char* label;
  std::vector<ZipEntry> entries;
  std::vector<std::string> titles;
};
void PrintTo(const PackCase& c, std::ostream* os) {
  *os << c.label;
}

std::vector<ZipEntry> Join(std::vector<ZipEntry> a, const std::vector<ZipEntry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same entries with a Unicode Path field giving each name in UTF-8 (`utf8` of its
// code-page bytes).
std::vector<ZipEntry> WithUnicodePath(std::vector<ZipEntry> entries, const std::string& stored,
                                      const std::string& utf8) {
  for (ZipEntry& e : entries) {
    const std::string name = e.name;
    std::string unicode = name;
    for (size_t at; (at = unicode.find(stored)) != std::string::npos;)
      unicode.replace(at, stored.size(), utf8);
    e.extra = UnicodePathField(name, unicode);
  }
  return entries;
}

class PackedStory : public testing::TestWithParam<PackCase> {};

// Each story of the pack is listed with its titles, and its summary, cover, page picture and
// narration are read from the pack.
TEST_P(PackedStory, PlaysAsItsUnpackedFolderWould) {
  const PackCase& c = GetParam();
  TempDir dir;
  dir.Write("Histoires/contes.zip", ZipArchive(c.entries));
  std::vector<std::string> titles, files;
  FindFiles(dir.Path() + "Histoires/", "*.KRN",
            [&](const std::string& folder, const TSearchRec& rec) {
              files.push_back(folder + rec.Name);
              ReadStoryTitles(folder + rec.Name,
                              [&](const std::string& title) { titles.push_back(title); });
              return true;
            });
  EXPECT_EQ(titles, c.titles);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    CurrentStory story;
    story.StoryFile = file;
    story.StoryFolder = file.substr(0, file.rfind('/') + 1);
    struct Sink : StorySummarySink {
      void ClearDescription() override {}
      void AppendDescriptionLine(const std::string&) override {}
      void LoadCover(const std::string& path) override { cover = LoadWindowsBitmap(path); }
      QImage cover;
    } sink;
    LoadStorySummary(file, sink, story);
    EXPECT_EQ(sink.cover.size(), QSize(80, 80));
    EXPECT_EQ(story.PageCount, 1);
    ReadPageRecord(1, story);
    const QImage page = LoadPictureFile(story.StoryFolder + story.PictureFile);
    EXPECT_EQ(page.pixel(20, 15), qRgb(30, 150, 170));
    const std::string sound = ResolveStoryPath(story.StoryFolder + story.SoundFile);
    EXPECT_TRUE(StoryFileExists(sound)) << sound;
    std::string bytes, error;
    EXPECT_EQ(ReadWholeFile(sound, 1000, bytes, error), FileRead::Done) << error;
    EXPECT_EQ(bytes, kWav);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedStory,
    testing::Values(
        // `zip -r` on Linux, deflated, and `zip -0`, stored.
        PackCase{"deflated",
                 Story("conte/", "Le renard", "couverture.bmp", "couverture.bmp", "page1.bmp"),
                 {"Le renard"}},
        PackCase{
            "stored",
            Story("conte/", "Le renard", "couverture.bmp", "couverture.bmp", "page1.bmp", 0, false),
            {"Le renard"}},
        // Windows' compressed folder: code page 850 without the UTF-8 flag (B7 is À, 90 is
        // É), '\' between folders, names in another letter case.
        PackCase{"windows_cp850",
                 Story("\xB7 la mer\\", "Mer", "Couverture \x90t\x90.bmp",
                       "COUVERTURE \xC9T\xC9.BMP", "PAGE1.BMP"),
                 {"Mer"}},
        // 7-Zip and macOS: UTF-8 names with the flag, or without it (NFD from a Mac).
        PackCase{"utf8_flag",
                 Story("No\xC3\xABl/", "No\xEBl", "\xC3\xA9t\xC3\xA9.bmp", "\xC9t\xE9.bmp",
                       "page1.bmp", kUtf8Flag),
                 {"No\xEBl"}},
        PackCase{"raw_utf8_nfd",
                 Story("Noe\xCC\x88l/", "No\xEBl", "E\xCC\x81te\xCC\x81.bmp", "\xC9T\xC9.BMP",
                       "page1.bmp"),
                 {"No\xEBl"}},
        // Info-ZIP's Unicode Path field gives the UTF-8 name of a code-page name.
        PackCase{"unicode_path_field",
                 WithUnicodePath(Story("\x82t\x82/", "Ete", "couverture.bmp", "couverture.bmp",
                                       "page1.bmp"),
                                 "\x82t\x82", "\xC3\xA9t\xC3\xA9"),
                 {"Ete"}},
        // Two stories in one pack, one in a sub-folder: the archive's order.
        PackCase{"two_stories",
                 Join(Story("b/sous/", "Deuxieme", "c.bmp", "c.bmp", "page1.bmp"),
                      Story("a/", "Premiere", "c.bmp", "c.bmp", "page1.bmp")),
                 {"Deuxieme", "Premiere"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
