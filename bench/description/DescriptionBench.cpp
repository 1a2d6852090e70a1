// SPDX-License-Identifier: GPL-3.0-or-later
// A long description shown in the real main window: a story whose "[COMMENT]" has no empty
// line swallows the rest of the file, every line of it going to the memo. The summary of
// such a story is read into the window and the memo painted, for 5,000, 10,000 and 50,000
// lines (or the counts given as arguments), next to the memo given the same text at once:
// first before the window is shown (the selection at start-up), then in the shown window
// (a title chosen in the list). The time a line at the largest count against the smallest
// shows whether each line costs the same.
#include <QApplication>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "platform/Screen.h"
#include "story/StoryReaders.h"
#include "ui/main/Principal.h"

namespace {

constexpr int kRuns = 3;

// The lines of a description of `count` lines, as the story file holds them.
std::vector<std::string> DescriptionLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back(bench::Sentences()[i % bench::Sentences().size()]);
  return lines;
}

std::string StoryWithDescription(const std::vector<std::string>& lines) {
  std::string text = "[TITLE]\r\nUne tr\xe8s longue histoire\r\n[COMMENT]\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TForm1Services QuietServices(const std::string& programFolder) {
  TForm1Services services;
  services.waveOutDeviceCount = [] { return 0; };
  services.programFolder = [programFolder] { return programFolder; };
  return services;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {5000, 10000, 50000};

  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  const std::string path = folder + "longue.KRN";
  CurrentStory story;
  FixedScreen screen(32, 1024, 768);
  TForm1 form(story, screen, QuietServices(folder));

  // First as at start-up, before the window is shown; then as after a choice in the list.
  for (const bool shown : {false, true}) {
    if (shown) form.show();
    for (int i = 0; i < 10; ++i) app.processEvents();
    const std::string when = shown ? ", window shown" : ", start-up";
    std::vector<double> perLine;
    for (const int count : counts) {
      const std::vector<std::string> lines = DescriptionLines(count);
      bench::WriteFile(path, StoryWithDescription(lines));
      const double read = bench::MedianMicros(kRuns, [&] {
        LoadStorySummary(path, form, story);
        app.processEvents();
        form.Memo1->repaint();
      });

      std::string joined;
      for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
      const QString text = QStringDecoder("windows-1252").decode(joined);
      const double atOnce = bench::MedianMicros(kRuns, [&] {
        form.Memo1->clear();
        form.Memo1->setPlainText(text);
        app.processEvents();
        form.Memo1->repaint();
      });
      bench::Row("description, " + std::to_string(count / 1000) + "k lines" + when, read / 1000,
                 "memo given it at once", atOnce / 1000, "ms");
      perLine.push_back(read / count);
    }
    if (perLine.size() > 1)
      bench::Row("  time a line, last/first" + when, perLine.back() / perLine.front(),
                 "every line the same", 1.0, "x");
  }
  return 0;
}
