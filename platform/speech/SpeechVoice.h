// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/speech/SpeechStream.h"

// A synthetic voice: makes the sound of a text, with where each word is heard. Tests fake it.
class SpeechVoice {
 public:
  virtual ~SpeechVoice() = default;
  // Starts making the sound of `utf8Text`, replacing (cancelling) any utterance in progress,
  // and returns at once. The sound comes out in chunks, so that the first words can be heard
  // while the rest is still being made. Null when the voice cannot speak.
  virtual std::shared_ptr<SpeechStream> Speak(const std::string& utf8Text) = 0;
  // The rate of the sound it makes, in samples a second (mono, signed 16-bit).
  virtual int SampleRate() const = 0;
};
