// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/speech/SpeechVoice.h"

// The French voice of the espeak-ng synthesiser. The library keeps global state and is not
// thread-safe: one worker thread of this voice loads it, starts it and makes every utterance,
// one at a time; nothing else calls it. Hence one voice for the process, FrenchVoice().
class EspeakVoice final : public SpeechVoice {
 public:
  ~EspeakVoice() override;
  EspeakVoice(const EspeakVoice&) = delete;
  EspeakVoice& operator=(const EspeakVoice&) = delete;

  std::shared_ptr<SpeechStream> Speak(const std::string& utf8Text) override;
  // 0 when the voice cannot speak.
  int SampleRate() const override;
  // Why the voice cannot speak, in French; empty when it can.
  const std::string& Problem() const;

 private:
  friend EspeakVoice& FrenchVoice();
  // Starts the worker and returns once it has loaded the library and chosen the French voice,
  // or found why it cannot.
  EspeakVoice();

  struct Worker;
  std::unique_ptr<Worker> worker_;
};

// The program's French voice, made on the first call (the synthesiser is loaded then, not at
// the program's start). When it cannot be made, the reason is written once to the standard
// error, and its Speak returns null: the program stays silent.
EspeakVoice& FrenchVoice();
