// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/speech/SpeechVoice.h"

// A voice that makes no sound: each utterance is finished at once, with a word at every
// character that starts a run of letters and digits (any non-ASCII character counts as a
// letter), kSamplesPerWord samples apart (the first at sample 0), as a synthesiser reports
// them.
class FakeVoice : public SpeechVoice {
 public:
  static constexpr int kRate = 22050;
  static constexpr int64_t kSamplesPerWord = 1000;

  std::shared_ptr<SpeechStream> Speak(const std::string& utf8Text) override {
    texts.push_back(utf8Text);
    auto stream = std::make_shared<SpeechStream>();
    int position = 0;  // in code points, 1-based once counted
    bool blank = true;
    int64_t sample = 0;
    for (const unsigned char byte : utf8Text) {
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
      ++position;
      const bool isBlank = byte < 0x80 && !std::isalnum(byte);
      if (blank && !isBlank) {
        stream->AddWord({position, 1, sample});
        sample += kSamplesPerWord;
      }
      blank = isBlank;
    }
    stream->Finish();
    return stream;
  }
  int SampleRate() const override { return kRate; }

  std::vector<std::string> texts;
};
