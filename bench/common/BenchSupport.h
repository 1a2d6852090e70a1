// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks share: medians, the table row, and a generated story library with
// realistic French text (Windows-1252, CR LF line ends), as the stories people write.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The machine is shared by several busy users, so wall time mostly measures their load: the
// figures are the CPU time this process used (user and system), which nothing here spends
// waiting.
inline double NowMicros() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Median over `runs` runs of `run`, in microseconds.
inline double MedianMicros(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = NowMicros();
    run();
    times.push_back(NowMicros() - start);
  }
  return Median(times);
}

inline void Header() {
  std::printf("%-34s %13s   %-26s %13s   %6s\n", "figure", "value", "baseline", "value", "ratio");
}

inline void Row(const std::string& figure, double value, const std::string& baselineName,
                double baseline, const char* unit) {
  std::printf("%-34s %10.3f %-2s   %-26s %10.3f %-2s   %6.2f\n", figure.c_str(), value, unit,
              baselineName.c_str(), baseline, unit, baseline > 0 ? value / baseline : 0.0);
  std::fflush(stdout);
}

// A row from paired runs (value and baseline of the same run, in microseconds, shown divided
// by `scale`): the medians, the ratio of the medians, and the spread of the runs' own ratios
// (lowest-highest).
inline void RowOfRuns(const std::string& figure, const std::vector<double>& values,
                      const std::string& baselineName, const std::vector<double>& baselines,
                      double scale, const char* unit) {
  const double value = Median(values) / scale, baseline = Median(baselines) / scale;
  double low = 0, high = 0;
  for (size_t i = 0; i < values.size() && i < baselines.size(); ++i) {
    const double ratio = baselines[i] > 0 ? values[i] / baselines[i] : 0;
    if (i == 0 || ratio < low) low = ratio;
    if (i == 0 || ratio > high) high = ratio;
  }
  std::printf("%-34s %10.3f %-2s   %-26s %10.3f %-2s   %6.2f   %.2f-%.2f\n", figure.c_str(), value,
              unit, baselineName.c_str(), baseline, unit, baseline > 0 ? value / baseline : 0.0,
              low, high);
  std::fflush(stdout);
}

// Sentences of the kind a story page carries, in Windows-1252 (\xe9 is e acute, and so on).
inline const std::vector<std::string>& Sentences() {
  static const std::vector<std::string> lines = {
      "Il \xe9tait une fois un petit renard qui vivait au bord de la for\xeat.",
      "Chaque matin, il regardait le soleil se lever derri\xe8re la colline.",
      "\xab Bonjour ! \xbb dit la m\xe9sange en se posant sur une branche.",
      "Le h\xe9risson pr\xe9parait son nid de feuilles s\xe8"
      "ches pour l'hiver.",
      "La rivi\xe8re chantait doucement entre les pierres couvertes de mousse.",
      "Soudain, un grand vent fit tomber toutes les pommes du verger.",
      "Le petit bateau glissait sur l'eau, \xe0 la recherche de son \xeele.",
      "Minou grimpa tout en haut du toit pour toucher la lune.",
      "Les \xe9toiles s'allum\xe8rent une \xe0 une dans le ciel d'\xe9t\xe9.",
      "\xab O\xf9 vas-tu si vite ? \xbb demanda la tortue au li\xe8vre press\xe9.",
      "Ils rentr\xe8rent \xe0 la maison, fatigu\xe9s mais tr\xe8s heureux.",
      "Et depuis ce jour, ils sont les meilleurs amis du monde.",
  };
  return lines;
}

inline std::string StoryTitle(int index) {
  return "Histoire n\xb0 " + std::to_string(index + 1) + " : " +
         Sentences()[index % Sentences().size()].substr(0, 40);
}

// A story file: title, description, cover, page count, then `pages` records of six lines;
// each page's picture is named by `pictureFormat`, its "%d" replaced by the page number.
inline std::string StoryText(int index, int pages,
                             const std::string& pictureFormat = "page%d.bmp") {
  const auto& s = Sentences();
  std::string text;
  const auto line = [&text](const std::string& l) { text += l + "\r\n"; };
  line("[TITLE]");
  line(StoryTitle(index));
  line("[COMMENT]");
  line(s[(index + 3) % s.size()]);
  line(s[(index + 5) % s.size()]);
  line("");
  line("[PICTURE]");
  line("couverture.bmp");
  line("[PAGECOUNT]");
  line(std::to_string(pages));
  line("");
  for (int p = 1; p <= pages; ++p) {
    std::string picture = pictureFormat;
    picture.replace(picture.find("%d"), 2, std::to_string(p));
    line("[ITEM_" + std::to_string(p) + "]");
    line("images\\" + picture);
    line("sons\\page" + std::to_string(p) + ".ogg");
    line("0");
    line(s[(index + p) % s.size()]);
    line(s[(index + p + 4) % s.size()]);
    line(s[(index + p + 8) % s.size()]);
    line("");
  }
  return text;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// `n` (0 to 99) in two digits, "07". Names are built as strings, not printed into fixed
// buffers: the compiler cannot always tell that a buffer is large enough and warns.
inline std::string TwoDigits(int n) {
  return std::string(n < 10 ? "0" : "") + std::to_string(n);
}

// 2,000 story files of 30 pages in 200 folders, three levels deep: 5 collections of 3
// series of 12 folders; eleven files in each folder of the last level, four in each
// collection folder. Returns their paths.
inline std::vector<std::string> WriteLibrary(const std::filesystem::path& root) {
  std::vector<std::string> files;
  int index = 0;
  const auto write = [&](const std::filesystem::path& folder, int count) {
    for (int f = 0; f < count; ++f, ++index) {
      const std::string name = "conte" + TwoDigits(f) + ".KRN";
      WriteFile(folder / name, StoryText(index, 30));
      files.push_back((folder / name).string());
    }
  };
  for (int a = 0; a < 5; ++a) {
    const std::filesystem::path collection = root / ("collection" + std::to_string(a));
    write(collection, 4);
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 12; ++c) {
        write(collection / ("serie" + std::to_string(b)) / ("histoires" + TwoDigits(c)), 11);
      }
  }
  return files;
}

}  // namespace bench
