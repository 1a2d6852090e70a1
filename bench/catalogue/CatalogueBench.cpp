// SPDX-License-Identifier: GPL-3.0-or-later
// The two catalogue passes over a library of 2,000 story files, next to reading every one of
// those files once with plain read() calls into a 64 KiB buffer.
//
//   korinda_bench_catalogue [--runs N]          the table rows
//   korinda_bench_catalogue --make-library DIR  only writes the library into DIR
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "story/Catalogue.h"

namespace {

// The main window as the catalogue sees it, with its pending messages really handled.
class BenchHost : public CatalogueHost {
 public:
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  void AppendTitle(const std::string& title) override { titles.push_back(title); }
  std::string CurrentTitle() override { return current; }
  void ClearDescription() override { description.clear(); }
  void AppendDescriptionLine(const std::string& line) override { description.push_back(line); }
  void LoadCover(const std::string& path) override { cover = path; }

  std::vector<std::string> titles, description;
  std::string current, cover;
};

// What any program must do at the least: every byte of every file read once.
size_t ReadAll(const std::vector<std::string>& files) {
  static char buffer[64 * 1024];
  size_t total = 0;
  for (const std::string& path : files) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) total += static_cast<size_t>(n);
    close(fd);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 7;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--make-library") == 0) {
      bench::WriteLibrary(argv[i + 1]);
      return 0;
    }
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }

  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  const std::vector<std::string> files = bench::WriteLibrary(root);
  const std::string mask = "*.KRN";

  // One warm-up of each so that the file cache holds the library.
  ReadAll(files);
  std::vector<double> baseline, collect, select;
  BenchHost host;
  CurrentStory story;
  for (int i = 0; i <= runs; ++i) {
    double start = bench::NowMicros();
    ReadAll(files);
    const double read = bench::NowMicros() - start;

    host.titles.clear();
    start = bench::NowMicros();
    CollectTitles(host, root, mask);
    const double collected = bench::NowMicros() - start;

    host.current = host.titles.at(host.titles.size() / 2);
    start = bench::NowMicros();
    SelectStory(host, story, root, mask);
    const double selected = bench::NowMicros() - start;
    if (i == 0) continue;  // warm-up
    baseline.push_back(read);
    collect.push_back(collected);
    select.push_back(selected);
  }
  if (host.titles.size() != files.size() || story.PageCount != 30) {
    std::fprintf(stderr, "catalogue: %zu titles, page count %d: the passes went wrong\n",
                 host.titles.size(), story.PageCount);
    return 1;
  }
  bench::RowOfRuns("catalogue CollectTitles, 2000 files", collect, "read() of every file", baseline,
                   1000, "ms");
  bench::RowOfRuns("catalogue SelectStory, 2000 files", select, "read() of every file", baseline,
                   1000, "ms");
  return 0;
}
