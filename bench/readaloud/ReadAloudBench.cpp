// SPDX-License-Identifier: GPL-3.0-or-later
// A page without narration read aloud in the real viewer: from the Space key to the first
// audio callback that hands the voice's samples to the sound device (SDL's dummy driver
// unless SDL_AUDIODRIVER says otherwise), next to the French voice making the page's first
// sentence alone, from Speak to its first sample made. The voice is loaded before the steady
// state is measured; its first use (the synthesiser loaded by the first Space) is measured
// in fresh processes of this program, beside a fresh process loading the voice and making the
// first sentence.
// The figures are wall times: the voice is made on its own thread and handed to the device on
// SDL's, so the process's CPU time would not say when the first sample leaves.
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "platform/Application.h"
#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "platform/speech/EspeakVoice.h"
#include "story/CurrentStory.h"
#include "story/ReadAlong.h"
#include "story/StoryReaders.h"
#include "ui/viewer/Viewer.h"

namespace {

constexpr int kWarmUp = 3, kRuns = 21, kFirstUseRuns = 5;

double WallMicros() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// The one-minute load average of the machine.
double Load() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// Handles the application's events until `done`, looking every 50 µs; returns the time it was
// first seen true. Gives up after 20 s, which only a broken voice or device takes.
double WaitFor(const std::function<bool()>& done) {
  const double limit = WallMicros() + 20e6;
  for (;;) {
    if (done()) return WallMicros();
    if (WallMicros() > limit) {
      std::fprintf(stderr, "korinda_bench_readaloud: no sound after 20 s\n");
      std::exit(1);
    }
    QCoreApplication::processEvents();
    if (done()) return WallMicros();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// The page read aloud: three lines of a picture book and its picture, no narration file.
struct Page {
  QTemporaryDir dir;
  CurrentStory story;
  std::string firstSentence;  // UTF-8, as the voice is given it

  Page() {
    const std::string folder = dir.path().toStdString() + "/";
    bench::WriteFile(folder + "histoire.krn", bench::StoryText(0, 3));
    QDir().mkpath(dir.filePath("images"));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(QColor(90, 160, 220));
    for (int p = 1; p <= 3; ++p)
      picture.save(dir.filePath("images/page" + QString::number(p) + ".bmp"));
    story.StoryFolder = folder;
    story.StoryFile = folder + "histoire.krn";
    story.PageCount = 3;
    story.PageNumber = 1;
    story.SoundDevicePresent = true;
    CurrentStory page = story;
    ReadPageRecord(1, page);
    firstSentence = SpokenPage(page.Line1Text, "", "").Text();
  }
};

// The real viewer showing the page, the voice its source.
struct Viewer {
  TMediaPlayer player;
  FixedScreen screen{32, 1024, 768};
  TForm2 form;

  explicit Viewer(CurrentStory& story) : form(story, player, screen) {
    form.SetVoice([]() -> SpeechVoice* { return &FrenchVoice(); });
    form.show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }

  // Space, then the first callback of the device that takes the voice's samples; the voice is
  // stopped afterwards and the device closed, as it is once a page has been read.
  double SpaceToFirstSample() {
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    const double start = WallMicros();
    QApplication::sendEvent(&form, &space);
    const double first =
        WaitFor([this] { return player.IsPlaying() && player.PlayedSamples() > 0; });
    player.Stop();
    WaitFor([] { return !AudioDeviceOpen(); });
    return first - start;
  }
};

// The voice alone making `sentence`, from the call to its first sample made.
double VoiceAlone(const std::string& sentence) {
  const double start = WallMicros();
  std::shared_ptr<SpeechStream> stream = FrenchVoice().Speak(sentence);
  if (!stream) std::exit(1);  // the voice said why
  const double first = WaitFor([&stream] { return stream->SamplesMade() > 0; });
  stream->Cancel();
  return first - start;
}

// Lets the voice's worker give up the utterance cancelled last (it stops at its next chunk of
// sound), so that the next measure does not wait for it.
void Settle() {
  const double until = WallMicros() + 200e3;
  WaitFor([until] { return WallMicros() >= until; });
}

// Runs this program again in `mode` and returns the figure it prints, in µs.
double FirstUseRun(const char* mode) {
  char self[4096] = "";
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) self[length] = '\0';
  const std::string command = "'" + std::string(self) + "' " + mode;
  FILE* child = popen(command.c_str(), "r");
  double micros = -1;
  if (!child || std::fscanf(child, "%lf", &micros) != 1) micros = -1;
  if (child) pclose(child);
  if (micros < 0) {
    std::fprintf(stderr, "korinda_bench_readaloud: %s failed\n", mode);
    std::exit(1);
  }
  return micros;
}

// bench::RowOfRuns, the load average at the start and at the end of the runs after it.
void Row(const std::string& figure, const std::vector<double>& values, const std::string& baseline,
         const std::vector<double>& baselines, double loadBefore) {
  std::fflush(stdout);
  const double value = bench::Median(values) / 1000, floor = bench::Median(baselines) / 1000;
  double low = 0, high = 0;
  for (size_t i = 0; i < values.size() && i < baselines.size(); ++i) {
    const double ratio = baselines[i] > 0 ? values[i] / baselines[i] : 0;
    if (i == 0 || ratio < low) low = ratio;
    if (i == 0 || ratio > high) high = ratio;
  }
  std::printf("%-34s %10.3f ms   %-26s %10.3f ms   %6.2f   %.2f-%.2f   load %.1f-%.1f\n",
              figure.c_str(), value, baseline.c_str(), floor, floor > 0 ? value / floor : 0.0, low,
              high, loadBefore, Load());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  const std::string mode = argc > 1 ? argv[1] : "";
  QApplication app(argc, argv);
  // An error would wait in a message box: it ends the run instead.
  Application::SetErrorReporter([](const QString& message) {
    std::fprintf(stderr, "korinda_bench_readaloud: %s\n", message.toLocal8Bit().constData());
    std::exit(1);
  });
  Page page;

  // The first use, in a process of its own: the figure alone on the standard output.
  if (mode == "--first-space") {
    Viewer viewer(page.story);
    std::printf("%.1f\n", viewer.SpaceToFirstSample());
    return 0;
  }
  if (mode == "--first-voice") {
    std::printf("%.1f\n", VoiceAlone(page.firstSentence));
    return 0;
  }

  double load = Load();
  std::vector<double> spaces, alone;
  {
    Viewer viewer(page.story);
    for (int i = 0; i < kWarmUp + kRuns; ++i) {
      const double space = viewer.SpaceToFirstSample();
      Settle();
      const double voice = VoiceAlone(page.firstSentence);
      Settle();
      if (i < kWarmUp) continue;
      spaces.push_back(space);
      alone.push_back(voice);
    }
  }
  Row("Space to first sample on device", spaces, "voice: first sentence", alone, load);

  load = Load();
  std::vector<double> firstSpaces, firstVoices;
  for (int i = 0; i < kFirstUseRuns; ++i) {
    firstSpaces.push_back(FirstUseRun("--first-space"));
    firstVoices.push_back(FirstUseRun("--first-voice"));
  }
  Row("first Space (voice loaded then)", firstSpaces, "voice loaded + sentence", firstVoices, load);
  return 0;
}
