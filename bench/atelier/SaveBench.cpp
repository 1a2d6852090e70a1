// SPDX-License-Identifier: GPL-3.0-or-later
// The story maker saving a story as a pack: a 12-page story (photo-like 800 x 600 PNG
// pictures, three lines a page, a 5 s Ogg Vorbis narration a page, recorded as the maker
// records them) saved with SaveAsPack into an empty folder, against `zip -r -q` of the same
// story's files already written into a folder (WriteStory, once), run as a subprocess. Each
// save run is paired with a zip run, their order alternating; the figures are CPU time (the
// save's threads, the zip process) and wall time, medians with the spread of the runs.
//
//   korinda_bench_atelier_save [--phases] [RUNS]  the rows (7 runs unless told); with
//                                                 --phases, a save's steps timed apart
//   korinda_bench_atelier_save --make-pictures DIR COUNT
//                                                 COUNT photo-like pictures DIR/page1.png...
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "atelier/AtomicFile.h"
#include "atelier/PackSave.h"
#include "atelier/StoryDraft.h"
#include "atelier/StoryWriter.h"
#include "atelier/voice/OggVorbis.h"
#include "atelier/voice/Take.h"
#include "bench/common/BenchSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 12;
constexpr double kNarrationSeconds = 5.0;
constexpr int kVoiceRate = 48000;

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "korinda_bench_atelier_save: %s\n", what.c_str());
  std::exit(1);
}

double WallMicros() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// A picture as a camera or a scanned drawing gives it: smooth light across the frame, a few
// soft shapes, and grain in every pixel, so that it compresses as a photograph does.
QImage PhotoLike(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> grain(-12, 12);
  std::uniform_real_distribution<double> place(0.0, 1.0);
  QImage image(width, height, QImage::Format_RGB32);
  struct Blob {
    double x, y, r;
    int red, green, blue;
  };
  std::vector<Blob> blobs;
  for (int i = 0; i < 5; ++i)
    blobs.push_back({place(random) * width, place(random) * height,
                     (0.1 + 0.25 * place(random)) * width, int(place(random) * 120) - 60,
                     int(place(random) * 120) - 60, int(place(random) * 120) - 60});
  const double hue = place(random);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      double red = 90 + 100 * hue + 60.0 * y / height;
      double green = 120 + 50.0 * x / width;
      double blue = 200 - 110 * hue - 40.0 * y / height;
      for (const Blob& b : blobs) {
        const double dx = x - b.x, dy = y - b.y;
        const double weight = std::exp(-(dx * dx + dy * dy) / (b.r * b.r));
        red += weight * b.red, green += weight * b.green, blue += weight * b.blue;
      }
      const auto channel = [&](double v) { return std::clamp(int(v) + grain(random), 0, 255); };
      line[x] = qRgb(channel(red), channel(green), channel(blue));
    }
  }
  return image;
}

void MakePictures(const fs::path& folder, int count) {
  fs::create_directories(folder);
  for (int p = 1; p <= count; ++p) {
    const fs::path file = folder / ("page" + std::to_string(p) + ".png");
    if (!PhotoLike(atelier::kPageWidth, atelier::kPageHeight, unsigned(p))
             .save(QString::fromStdString(file.string()), "PNG"))
      Die("cannot write " + file.string());
  }
}

// A voice-like take: a sung vowel at 150 to 220 Hz with its harmonics, in syllables of a
// quarter of a second, breath noise under it.
atelier::Take VoiceLike(double seconds, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> breath(0.0, 300.0);
  atelier::Take take;
  take.rate = kVoiceRate;
  const int frames = int(seconds * kVoiceRate);
  take.samples.resize(size_t(frames));
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kVoiceRate;
    const double pitch = 185 + 35 * std::sin(2 * M_PI * 0.7 * t + seed);
    phase += 2 * M_PI * pitch / kVoiceRate;
    const double syllable = std::max(0.0, std::sin(2 * M_PI * 2.0 * t));
    double v = 0;
    for (int h = 1; h <= 6; ++h) v += std::sin(h * phase) / h;
    take.samples[size_t(i)] =
        int16_t(std::clamp(7000 * syllable * v + breath(random), -32767.0, 32767.0));
  }
  return take;
}

atelier::StoryDraft MakeDraft(const fs::path& pictures) {
  atelier::StoryDraft draft;
  draft.title = "Le voyage de Z\xe9lie et du petit renard";
  draft.description = {bench::Sentences()[0], bench::Sentences()[1]};
  const auto& s = bench::Sentences();
  for (int p = 0; p < kPages; ++p) {
    atelier::DraftPage page;
    page.picture.file = (pictures / ("page" + std::to_string(p + 1) + ".png")).string();
    for (int l = 0; l < atelier::kLinesPerPage; ++l)
      page.lines[size_t(l)] = s[(p + 4 * l) % s.size()];
    std::string error;
    if (!atelier::EncodeOggVorbis(VoiceLike(kNarrationSeconds, unsigned(p)), page.narration.data,
                                  error))
      Die("cannot encode a narration: " + error);
    page.narration.extension = "ogg";
    page.lineEnds = {1.6, 3.3, 4.9};
    draft.pages.push_back(std::move(page));
  }
  return draft;
}

// The written story's files in `folder`, as a story folder holds them.
void WriteFolder(const atelier::StoryDraft& draft, const fs::path& folder) {
  atelier::WrittenStory story;
  std::string error;
  if (!atelier::WriteStory(draft, story, error)) Die("cannot write the story: " + error);
  for (const atelier::StoryFile& file : story.files)
    bench::WriteFile(folder / file.name, file.data.toStdString());
}

struct Cost {
  double cpu = 0;   // microseconds of CPU time, user and system
  double wall = 0;  // microseconds
};

// `zip -r -q PACK FOLDER` run in `from`, as a subprocess: its own CPU time, and the wall time
// from its start to its end.
Cost Zip(const fs::path& from, const std::string& folder, const fs::path& pack) {
  fs::remove(pack);
  const std::string packText = pack.string();
  std::vector<char*> argv = {const_cast<char*>("zip"),          const_cast<char*>("-r"),
                             const_cast<char*>("-q"),           const_cast<char*>(packText.c_str()),
                             const_cast<char*>(folder.c_str()), nullptr};
  const fs::path here = fs::current_path();
  fs::current_path(from);
  const double start = WallMicros();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "zip", nullptr, nullptr, argv.data(), environ);
  fs::current_path(here);
  if (spawned != 0) Die("cannot start zip");
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Die("zip failed");
  Cost cost;
  cost.wall = WallMicros() - start;
  cost.cpu = usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_sec * 1e6 +
             usage.ru_stime.tv_usec;
  return cost;
}

Cost Save(const atelier::StoryDraft& draft, const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  atelier::SaveOptions options;
  options.folder = folder.string();
  const double cpu = bench::NowMicros(), wall = WallMicros();
  const atelier::SaveResult result = atelier::SaveAsPack(draft, options);
  Cost cost{bench::NowMicros() - cpu, WallMicros() - wall};
  if (result.status != atelier::SaveStatus::Saved) Die("save failed: " + result.error);
  return cost;
}

// bench::RowOfRuns, followed by the load average at the start and at the end of the runs.
void RowWithLoad(const std::string& figure, const std::vector<double>& values,
                 const std::string& baselineName, const std::vector<double>& baselines,
                 double loadBefore) {
  std::vector<double> v = values, b = baselines;
  const double value = bench::Median(v) / 1000, baseline = bench::Median(b) / 1000;
  double low = 0, high = 0;
  for (size_t i = 0; i < values.size() && i < baselines.size(); ++i) {
    const double ratio = baselines[i] > 0 ? values[i] / baselines[i] : 0;
    if (i == 0 || ratio < low) low = ratio;
    if (i == 0 || ratio > high) high = ratio;
  }
  std::printf("%-34s %10.3f ms   %-26s %10.3f ms   %6.2f   %.2f-%.2f   load %.1f-%.1f\n",
              figure.c_str(), value, baselineName.c_str(), baseline,
              baseline > 0 ? value / baseline : 0.0, low, high, loadBefore, LoadAverage());
  std::fflush(stdout);
}

// A save's steps apart, each against the same zip run: the story written (pictures decoded,
// fitted and written as bitmaps, the cover made), the pack made in memory, and the pack put
// on the disk (temporary written, synced, renamed, folder synced).
void Phases(const atelier::StoryDraft& draft, const fs::path& work, const std::string& stem,
            int runs) {
  std::vector<double> write, pack, put, zip;
  const double load = LoadAverage();
  for (int i = 0; i < runs; ++i) {
    atelier::WrittenStory story;
    std::string error;
    double start = bench::NowMicros();
    if (!atelier::WriteStory(draft, story, error)) Die(error);
    write.push_back(bench::NowMicros() - start);
    QByteArray bytes;
    start = bench::NowMicros();
    if (!atelier::PackBytes(story, bytes, error)) Die(error);
    pack.push_back(bench::NowMicros() - start);
    const fs::path target = work / "phases.zip";
    fs::remove(target);
    start = bench::NowMicros();
    if (!atelier::ReplaceFile(target.string(), bytes, atelier::FileCalls::System(), error))
      Die(error);
    put.push_back(bench::NowMicros() - start);
    zip.push_back(Zip(work / "written", stem, work / "floor.zip").cpu);
  }
  RowWithLoad("  WriteStory, CPU", write, "zip -r of its files, CPU", zip, load);
  RowWithLoad("  PackBytes, CPU", pack, "zip -r of its files, CPU", zip, load);
  RowWithLoad("  ReplaceFile, CPU", put, "zip -r of its files, CPU", zip, load);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--make-pictures") {
    MakePictures(args[1], std::atoi(args[2].c_str()));
    return 0;
  }
  bool phases = false;
  int runs = 7;
  for (const std::string& arg : args) {
    if (arg == "--phases")
      phases = true;
    else if (std::atoi(arg.c_str()) > 0)
      runs = std::atoi(arg.c_str());
    else
      Die("usage: korinda_bench_atelier_save [--phases] [RUNS] | --make-pictures DIR COUNT");
  }

  char pattern[] = "/tmp/korinda-bench-atelier.XXXXXX";
  if (mkdtemp(pattern) == nullptr) Die("cannot make a work folder");
  const fs::path work = pattern;
  MakePictures(work / "pictures", kPages);
  const atelier::StoryDraft draft = MakeDraft(work / "pictures");
  const std::string stem = atelier::StoryNameStem(draft.title);
  WriteFolder(draft, work / "written" / stem);

  // One of each first, so that the files read are in the page cache for every measured run.
  Save(draft, work / "saved");
  Zip(work / "written", stem, work / "floor.zip");
  std::vector<double> saveCpu, saveWall, zipCpu, zipWall;
  const double load = LoadAverage();
  for (int i = 0; i < runs; ++i) {
    Cost save, zip;
    if (i % 2 == 0) {
      save = Save(draft, work / "saved");
      zip = Zip(work / "written", stem, work / "floor.zip");
    } else {
      zip = Zip(work / "written", stem, work / "floor.zip");
      save = Save(draft, work / "saved");
    }
    saveCpu.push_back(save.cpu), saveWall.push_back(save.wall);
    zipCpu.push_back(zip.cpu), zipWall.push_back(zip.wall);
  }
  RowWithLoad("save 12-page story as pack, CPU", saveCpu, "zip -r of its files, CPU", zipCpu, load);
  RowWithLoad("save 12-page story as pack, wall", saveWall, "zip -r of its files, wall", zipWall,
              load);
  if (phases) Phases(draft, work, stem, runs);
  fs::remove_all(work);
  return 0;
}
