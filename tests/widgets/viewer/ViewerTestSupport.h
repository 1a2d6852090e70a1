// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "story/CurrentStory.h"
#include "ui/viewer/Viewer.h"

// Records what the viewer asks of the narration player; plays nothing.
class CountingPlayer : public TMediaPlayer {
 public:
  void Open() override;
  void Play() override;
  void Stop() override;
  void PlayVoice(std::shared_ptr<SpeechStream> voice, int sampleRate) override;
  bool IsOpen() const override { return open_; }
  bool IsPlaying() const override { return playing_; }
  int64_t PlayedSamples() const override { return samplesPlayed; }
  double PlayPosition() const override { return playing_ ? seconds : -1; }
  // The narration (or voice) that plays reaches its end.
  void End();

  std::vector<std::string> calls;  // "Open <FileName>", "Play", "Stop", "Voice <rate>"
  bool failOpen = false;
  // What the sound device has played: of the voice, in samples; of the narration, in seconds.
  int64_t samplesPlayed = 0;
  double seconds = 0;
  std::shared_ptr<SpeechStream> voice;
  std::function<void()> onPlay;  // runs inside every Play

 private:
  bool open_ = false;
  bool playing_ = false;
};

// One page of a test story, as its six record lines.
struct PageRecord {
  std::string picture, sound, reserved, line1, line2, line3;
};

// A story folder in a temporary directory: the story file, its pictures and sounds.
class StoryFiles {
 public:
  StoryFiles();
  std::string Folder() const;  // ends in '/'
  std::string Path(const std::string& relative) const { return Folder() + relative; }
  // Writes "histoire.krn" with CR LF line ends: a summary, then the records as [ITEM_1]...
  void WriteStory(const std::vector<PageRecord>& pages);
  void WriteLines(const std::vector<std::string>& lines);
  // An 800 x 600 page of one colour, in the format named by the extension.
  void WritePicture(const std::string& relative, const QColor& color);
  void WriteSound(const std::string& relative);  // a short WAV file
  void WriteBytes(const std::string& relative, const std::string& bytes);
  // The state the catalogue leaves after choosing this story.
  CurrentStory Story(int pageCount) const;

 private:
  QTemporaryDir dir_;
};

// Page colours of the standard story.
inline const QColor kPage1Color(200, 30, 30), kPage2Color(30, 160, 40), kPage3Color(30, 40, 200);

// Three pages with pictures (page1.bmp, page2.png, page3.bmp), sounds (pageN.wav) and texts
// "Il était une fois" (Windows-1252), "ligne 2 page N", "ligne 3 page N".
std::vector<PageRecord> StandardPages();
void WriteStandardFiles(StoryFiles& files);

// A viewer on a 1024 x 768 screen over the standard story, errors recorded.
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the form over `story` (after the test has adjusted it).
  void CreateForm();
  // Shows the viewer and lets its activation run.
  void ShowViewer();
  // Turns with no wait between frames, so that tests stay quick.
  void MakeTransitionsQuick();
  QColor PicPixel(int x, int y) const;
  bool IsShown(const QWidget* control) const { return !control->isHidden(); }
  std::string Sound(int page) const { return files.Path("page" + std::to_string(page) + ".wav"); }
  std::vector<std::string> OpenPlay(int page) const { return {"Open " + Sound(page), "Play"}; }

  StoryFiles files;
  CurrentStory story;
  CountingPlayer player;
  FixedScreen screen{32, 1024, 768};
  std::unique_ptr<TForm2> form;
  QStringList errors;
};

// Runs `action` on every pass of the event loop, including the passes a page turn makes
// between its frames, until it returns true.
class EveryPass {
 public:
  explicit EveryPass(std::function<bool()> action);
  ~EveryPass();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

enum class Input { Mouse, Touch };

// Drags across `page` from `from` to `to` (the widget's pixels), in steps, with the mouse's
// left button or with one finger.
void Drag(QWidget* page, Input input, QPoint from, QPoint to);

// Posts a key press as the window system would deliver it.
void PostKey(QWidget* target, int qtKey, bool autoRepeat = false);
