// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's side of the read-along (TReadAlong): the voice and the narration it follows
// play through the viewer's player, and its marks go on the viewer's lines.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/MediaPlayer.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/Viewer.h"
#include "ui/viewer/ViewerReadAlong.h"

// What is heard, marked on the lines: it plays through the narration's player.
void TForm2::CreateReadAlong() {
  TReadAlong::Viewer viewer;
  viewer.playVoice = [this](std::shared_ptr<SpeechStream> stream, int rate) {
    player_.PlayVoice(std::move(stream), rate);
  };
  viewer.playing = [this] { return player_.IsPlaying(); };
  viewer.voiceSamples = [this] { return player_.PlayedSamples(); };
  viewer.narrationSeconds = [this] { return player_.PlayPosition(); };
  viewer.mark = [this](int line, size_t first, size_t end) { MarkLine(line, first, end); };
  readAlong_ = new TReadAlong(std::move(viewer), this);
}

// Story text is decoded one byte to one character, so the line's bytes are the caption's.
void TForm2::MarkLine(int line, size_t first, size_t end) {
  const std::array<TCaptionLabel*, 3> lines{Line1, Line2, Line3};
  for (int i = 0; i < 3; ++i) {
    if (i == line)
      lines[i]->SetMark(qsizetype(first), qsizetype(std::min<size_t>(end, INT32_MAX)));
    else
      lines[i]->ClearMark();
  }
}

void TForm2::SetVoice(std::function<SpeechVoice*()> voice) {
  readAlong_->SetVoice(std::move(voice));
}

TReadAlong& TForm2::ReadAlong() {
  return *readAlong_;
}
