// SPDX-License-Identifier: GPL-3.0-or-later
// Story packs against story folders: a catalogue pass over 200 stories, each in a folder of
// its own or in a .zip of its own (made by `zip -r` from those folders); and a page turn's
// reading (the page record, then the 800 x 600 page picture) from a pack and from disk.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "platform/Picture.h"
#include "story/CurrentStory.h"
#include "story/Dirscan.h"
#include "story/StoryReaders.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit Windows bitmap of one colour with a few stripes, as a page or a cover.
std::string Bitmap(int width, int height) {
  const int row = (width * 3 + 3) / 4 * 4;
  const uint32_t pixels = uint32_t(row * height), size = 54 + pixels;
  std::string b = "BM";
  const auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
  };
  const auto put16 = [&b](uint32_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
  };
  put32(size), put32(0), put32(54), put32(40), put32(width), put32(height), put16(1), put16(24);
  put32(0), put32(pixels), put32(2835), put32(2835), put32(0), put32(0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < row; ++x) b += char(x < width * 3 ? ((x / 3 + y) / 40 % 2 ? 200 : 60) : 0);
  return b;
}

// One story of `pages` pages in `folder`; page pictures only when `pictures`.
void WriteStory(const fs::path& folder, int index, int pages, bool pictures) {
  bench::WriteFile(folder / "conte.KRN", bench::StoryText(index, pages));
  bench::WriteFile(folder / "couverture.bmp", Bitmap(80, 80));
  if (!pictures) return;
  for (int p = 1; p <= pages; ++p)
    bench::WriteFile(folder / "images" / ("page" + std::to_string(p) + ".bmp"), Bitmap(800, 600));
}

void Zip(const fs::path& from, const std::string& folder, const fs::path& pack) {
  const std::string command =
      "cd '" + from.string() + "' && zip -q -r '" + pack.string() + "' '" + folder + "'";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "zip failed: %s\n", command.c_str());
    std::exit(1);
  }
}

// What CollectTitles does with each story file, without a window.
size_t CataloguePass(const std::string& root) {
  size_t titles = 0;
  FindFiles(
      root, "*.KRN",
      [&titles](const std::string& folder, const TSearchRec& rec) {
        ReadStoryTitles(folder + rec.Name, [&titles](const std::string&) { ++titles; });
        return true;
      },
      EntryDetail::Kind);
  return titles;
}

// What a page turn reads: the page's record, then its picture.
void ReadPage(const std::string& folder, int page) {
  CurrentStory story;
  story.StoryFile = folder + "conte.KRN";
  story.StoryFolder = folder;
  ReadPageRecord(page, story);
  const QImage image = LoadPictureFile(story.StoryFolder + story.PictureFile);
  if (image.width() != 800) std::exit(1);
}

}  // namespace

int main() {
  const fs::path root =
      fs::temp_directory_path() / ("korinda-bench-packs-" + std::to_string(getpid()));
  const fs::path folders = root / "folders", packs = root / "packs", pages = root / "pages";
  for (int i = 0; i < 200; ++i) {
    const std::string name = "histoire" + std::to_string(1000 + i);
    WriteStory(folders / name, i, 30, false);
    fs::create_directories(packs);
    Zip(folders, name, packs / (name + ".zip"));
  }
  WriteStory(pages / "disque", 0, 10, true);
  Zip(pages, "disque", pages / "paquet.zip");

  const int runs = 11;
  std::vector<double> fromPacks, fromFolders;
  for (int r = 0; r < runs; ++r) {
    double start = bench::NowMicros();
    if (CataloguePass(packs.string() + "/") != 200) return 1;
    fromPacks.push_back(bench::NowMicros() - start);
    start = bench::NowMicros();
    if (CataloguePass(folders.string() + "/") != 200) return 1;
    fromFolders.push_back(bench::NowMicros() - start);
  }
  bench::RowOfRuns("catalogue pass, 200 packs", fromPacks, "200 story folders", fromFolders, 1000,
                   "ms");

  std::vector<double> packTurns, diskTurns;
  const std::string inPack = (pages / "paquet.zip").string() + "/disque/";
  const std::string onDisk = (pages / "disque").string() + "/";
  for (int r = 0; r < runs; ++r)
    for (int page = 1; page <= 10; ++page) {
      double start = bench::NowMicros();
      ReadPage(inPack, page);
      packTurns.push_back(bench::NowMicros() - start);
      start = bench::NowMicros();
      ReadPage(onDisk, page);
      diskTurns.push_back(bench::NowMicros() - start);
    }
  bench::RowOfRuns("page read, 800x600 BMP, pack", packTurns, "the same page on disk", diskTurns,
                   1000, "ms");
  fs::remove_all(root);
  return 0;
}
