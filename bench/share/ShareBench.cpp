// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's start-up and a title change over a library of stories that lie one to a
// folder, as on a class's shared folder, next to their floors: reading the files strictly
// needed, one after the other, through the same file system. Wall time: on a share the time
// goes into waiting for the server, which CPU time would not show.
//
//   korinda_bench_share --make-library DIR [COUNT]   writes COUNT (300) stories into DIR
//   korinda_bench_share LIBRARY LABEL [--runs N] [--cpu]   the table rows for LIBRARY
//
// --cpu measures the CPU time of the process instead, as the other benchmarks do: on a local
// disk nothing waits, and on this shared machine wall time mostly measures the others' load.
// With KORINDA_BENCH_CALLS naming the file where the test file system keeps its count of
// calls, each row is followed by the calls one run of it made.
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "platform/files/ReadOnlyFile.h"
#include "story/Catalogue.h"
#include "story/StoryIndex.h"

namespace {

double WallMicros() {
  return std::chrono::duration<double, std::micro>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Reads the whole file; the bytes read.
size_t ReadWhole(const std::string& path) {
  static char buffer[64 * 1024];
  ReadOnlyFile file;
  std::string error;
  if (!file.Open(path, error)) return 0;
  size_t total = 0;
  long n;
  while ((n = file.Read(buffer, sizeof buffer, error)) > 0) total += static_cast<size_t>(n);
  return total;
}

// The main window as the catalogue sees it; the cover is read as the window reads it.
class BenchHost : public CatalogueHost {
 public:
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  void AppendTitle(const std::string& title) override { titles.push_back(title); }
  std::string CurrentTitle() override { return current; }
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string& path) override { coverBytes = ReadWhole(path); }

  std::vector<std::string> titles;
  std::string current;
  size_t coverBytes = 0;
};

// An 80 x 80 Windows bitmap of 24 bits per pixel.
std::string Cover(int seed) {
  const int width = 80, height = 80, row = width * 3, size = 54 + row * height;
  std::string bmp(static_cast<size_t>(size), '\0');
  const auto put32 = [&bmp](int at, int value) {
    for (int i = 0; i < 4; ++i) bmp[static_cast<size_t>(at + i)] = char((value >> (8 * i)) & 255);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  bmp[26] = 1;
  bmp[28] = 24;
  put32(34, row * height);
  for (int i = 54; i < size; ++i) bmp[static_cast<size_t>(i)] = char((i * 7 + seed) & 255);
  return bmp;
}

void MakeLibrary(const std::string& root, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string folder = root + "/histoire" + std::to_string(1000 + i) + "/";
    bench::WriteFile(folder + "histoire.KRN", bench::StoryText(i, 30));
    bench::WriteFile(folder + "couverture.bmp", Cover(i));
  }
}

long Calls() {
  const char* stats = std::getenv("KORINDA_BENCH_CALLS");
  if (!stats) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the count is kept every 20 ms
  std::ifstream in(stats);
  long calls = -1;
  in >> calls;
  return calls;
}

struct Figure {
  std::string name;
  std::function<void()> run;
  std::string floorName;
  std::function<void()> floor;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "--make-library") == 0) {
    MakeLibrary(argv[2], argc >= 4 ? std::atoi(argv[3]) : 300);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s LIBRARY LABEL [--runs N]\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> roots{std::string(argv[1]) + "/"};
  const std::string label = argv[2];
  int runs = 5;
  bool cpu = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--cpu") == 0) cpu = true;
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
  }
  const auto now = cpu ? bench::NowMicros : WallMicros;
  const std::string mask = "*.KRN";

  // The story files and the last title's file with its cover, for the floors.
  std::vector<std::string> files;
  FindFiles(roots[0], mask, [&files](const std::string& folder, const TSearchRec& rec) {
    files.push_back(folder + rec.Name);
    return true;
  });
  if (files.empty()) {
    std::fprintf(stderr, "share: no story in %s\n", roots[0].c_str());
    return 1;
  }
  const std::string last = files.back();
  const std::string lastCover = last.substr(0, last.rfind('/') + 1) + "couverture.bmp";

  BenchHost host;
  CurrentStory story;
  StoryIndex learned;
  const auto startBefore = [&] {
    host.titles.clear();
    CollectTitles(host, roots, mask);
    host.current = host.titles.front();
    SelectStory(host, story, roots, mask);
  };
  const auto startNow = [&] {
    host.titles.clear();
    CollectTitles(host, roots, mask, learned);
    host.current = host.titles.front();
    SelectStory(host, story, roots, mask, learned);
  };
  const auto catAll = [&] {
    for (const std::string& file : files) ReadWhole(file);
  };
  const auto readOne = [&] {
    ReadWhole(last);
    ReadWhole(lastCover);
  };
  startNow();  // warms the caches and fills `learned`
  const std::string lastTitle = host.titles.back();
  const std::vector<Figure> figures = {
      {label + " start-up, before", startBefore, "cat of every story file", catAll},
      {label + " start-up", startNow, "cat of every story file", catAll},
      {label + " first pass",
       [&] {
         host.titles.clear();
         CollectTitles(host, roots, mask, learned);
       },
       "cat of every story file", catAll},
      {label + " title change, before",
       [&] {
         host.current = lastTitle;
         SelectStory(host, story, roots, mask);
       },
       "the story file and its cover", readOne},
      {label + " title change",
       [&] {
         host.current = lastTitle;
         SelectStory(host, story, roots, mask, learned);
       },
       "the story file and its cover", readOne},
  };
  // The last figure leaves `learned` filled: the title change uses what start-up learned.
  for (const Figure& figure : figures) {
    std::vector<double> values, floors;
    for (int i = 0; i < runs; ++i) {
      double start = now();
      figure.floor();
      floors.push_back(now() - start);
      start = now();
      figure.run();
      values.push_back(now() - start);
    }
    bench::RowOfRuns(figure.name, values, figure.floorName, floors, 1000, "ms");
    const long before = Calls();
    if (before >= 0) {
      figure.run();
      const long runCalls = Calls() - before;
      figure.floor();
      std::printf("%-34s %10ld calls %-26s %10ld calls\n", "", runCalls, "",
                  Calls() - before - runCalls);
    }
  }
  if (story.StoryFile != last || host.titles.size() != files.size()) {
    std::fprintf(stderr, "share: the passes went wrong (%s, %zu titles)\n", story.StoryFile.c_str(),
                 host.titles.size());
    return 1;
  }
  return 0;
}
