// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "story/LineTimes.h"
#include "story/ReadAlong.h"
#include "ui/viewer/ViewerAutoTurn.h"

class SpeechStream;
class SpeechVoice;

// What is heard, shown on the page's lines. On a page without narration, the voice reads the
// page's three lines aloud as one text and the word being heard is marked on its line; while
// a recorded narration whose page says when each line ends (`lignes=`) plays, the line being
// heard is marked. The mark follows the sound's own play position, looked at every kPollMs by
// one timer (the automatic turn's kind, which tests fire by hand); it goes when the sound
// ends or stops.
class TReadAlong : public QObject {
 public:
  static constexpr int kPollMs = 30;
  // How long Speak waits for the voice's first sound before playing it.
  static constexpr std::chrono::milliseconds kFirstSoundWait{40};

  // What the read-along asks of the viewer.
  struct Viewer {
    // Plays the voice's sound as the page's narration (the narration player's PlayVoice).
    std::function<void(std::shared_ptr<SpeechStream>, int sampleRate)> playVoice;
    // Whether the sound last started (voice or narration) still plays.
    std::function<bool()> playing;
    // How many samples of the voice have been heard.
    std::function<int64_t()> voiceSamples;
    // How far the narration has played, in seconds; negative when it cannot be told.
    std::function<double()> narrationSeconds;
    // Marks characters [first, end) of line `line` (0 to 2) as written, or (line < 0) clears
    // every mark.
    std::function<void(int line, size_t first, size_t end)> mark;
  };

  TReadAlong(Viewer viewer, QObject* parent);
  ~TReadAlong() override;

  // The voice, made on first use by `voice` (which may give null: the page stays silent).
  // Without one, nothing is ever spoken.
  void SetVoice(std::function<SpeechVoice*()> voice);
  bool HasVoice() const { return static_cast<bool>(voiceSource_); }
  void UseTimer(std::unique_ptr<TurnTimer> timer);

  // Whether a page of these three lines (Windows-1252 bytes) has something to say.
  static bool HasText(const std::string& line1, const std::string& line2, const std::string& line3);
  // Reads the three lines aloud from their start, in place of any reading under way. False,
  // with nothing played, when there is no voice, it cannot speak, or the lines say nothing.
  bool Speak(const std::string& line1, const std::string& line2, const std::string& line3);
  // The recorded narration just started: follows its lines when `reservedLine` holds valid
  // line end times.
  void FollowNarration(const std::string& reservedLine);
  // Whether the voice, rather than a narration, is what was last started and still plays.
  bool Speaking() const;
  // The sound has ended or was stopped: the mark goes, nothing is followed any more.
  void Stop();

 private:
  void Follow();
  void MarkWord();
  void MarkLine();
  void Mark(std::optional<WordSpan> span);

  Viewer viewer_;
  std::unique_ptr<TurnTimer> timer_;
  std::function<SpeechVoice*()> voiceSource_;
  SpeechVoice* voice_ = nullptr;
  bool voiceMade_ = false;
  // The reading under way, or the narration's lines.
  std::optional<SpokenPage> page_;
  std::shared_ptr<SpeechStream> stream_;
  std::optional<LineTimes> lineTimes_;
  std::optional<WordSpan> marked_;
};
