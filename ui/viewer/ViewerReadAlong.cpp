// SPDX-License-Identifier: GPL-3.0-or-later
// What is heard, marked on the page's lines: the voice's word, or the narration's line.
#include "ui/viewer/ViewerReadAlong.h"

#include <limits>

#include "platform/speech/SpeechVoice.h"

TReadAlong::TReadAlong(Viewer viewer, QObject* parent)
    : QObject(parent), viewer_(std::move(viewer)), timer_(NewQtTurnTimer()) {}

TReadAlong::~TReadAlong() = default;

void TReadAlong::SetVoice(std::function<SpeechVoice*()> voice) {
  voiceSource_ = std::move(voice);
  voice_ = nullptr;
  voiceMade_ = false;
}

void TReadAlong::UseTimer(std::unique_ptr<TurnTimer> timer) {
  timer_->Stop();
  timer_ = std::move(timer);
}

bool TReadAlong::HasText(const std::string& line1, const std::string& line2,
                         const std::string& line3) {
  return !SpokenPage(line1, line2, line3).Text().empty();
}

bool TReadAlong::Speak(const std::string& line1, const std::string& line2,
                       const std::string& line3) {
  Stop();
  if (!voiceSource_) return false;
  SpokenPage page(line1, line2, line3);
  if (page.Text().empty()) return false;
  // The synthesiser is loaded on the first page it reads, not with the viewer.
  if (!voiceMade_) {
    voice_ = voiceSource_();
    voiceMade_ = true;
  }
  if (!voice_) return false;
  std::shared_ptr<SpeechStream> stream = voice_->Speak(page.Text());
  if (!stream) return false;
  // The sound device, opened by the play when nothing plays, takes its first buffer at once
  // and the next one a buffer's length later (46 ms): the voice's first sound, made within a
  // millisecond or so, is waited for first, so that it is in that first buffer rather than
  // after a buffer of silence. A voice slower than a buffer is played as it comes.
  stream->WaitForSound(kFirstSoundWait);
  viewer_.playVoice(stream, voice_->SampleRate());
  stream_ = std::move(stream);
  page_.emplace(std::move(page));
  Follow();
  return true;
}

void TReadAlong::FollowNarration(const std::string& reservedLine) {
  Stop();
  LineTimes times = ParseLineTimes(reservedLine);
  if (times.form != LineTimes::Form::Valid) return;
  lineTimes_ = std::move(times);
  Follow();
}

bool TReadAlong::Speaking() const {
  return stream_ && viewer_.playing();
}

void TReadAlong::Stop() {
  timer_->Stop();
  stream_.reset();
  page_.reset();
  lineTimes_.reset();
  Mark(std::nullopt);
}

// Marks what is heard now, then looks again in kPollMs, until the sound no longer plays.
void TReadAlong::Follow() {
  if (!viewer_.playing()) {
    Stop();
    return;
  }
  if (stream_)
    MarkWord();
  else if (lineTimes_)
    MarkLine();
  timer_->Start(kPollMs, [this] { Follow(); });
}

// The word heard is the last one that starts at or before the samples played.
void TReadAlong::MarkWord() {
  const int64_t played = viewer_.voiceSamples();
  std::optional<SpokenWord> heard;
  for (const SpokenWord& word : stream_->Words()) {
    if (word.sample > played) break;
    heard = word;
  }
  Mark(heard ? WordAt(*page_, heard->textPosition) : std::nullopt);
}

// A position that cannot be told (negative) marks nothing.
void TReadAlong::MarkLine() {
  const double seconds = viewer_.narrationSeconds();
  const std::optional<int> line = seconds >= 0 ? lineTimes_->LineAt(seconds) : std::optional<int>();
  if (line)
    Mark(WordSpan{*line, 0, std::numeric_limits<size_t>::max()});
  else
    Mark(std::nullopt);
}

void TReadAlong::Mark(std::optional<WordSpan> span) {
  if (span == marked_) return;
  marked_ = span;
  if (span)
    viewer_.mark(span->line, span->first, span->end);
  else
    viewer_.mark(-1, 0, 0);
}
