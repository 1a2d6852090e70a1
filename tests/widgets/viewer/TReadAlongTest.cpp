// SPDX-License-Identifier: GPL-3.0-or-later
// The read-along on its own, over a viewer made of plain values, a voice whose words come as
// the test makes them, and a hand timer.
#include <memory>
#include <optional>
#include <string>

#include "HandTimer.h"
#include "platform/speech/SpeechVoice.h"
#include "ui/viewer/ViewerReadAlong.h"

namespace {

// A voice whose utterances the test makes, word by word, as the synthesiser would.
class MadeByHand : public SpeechVoice {
 public:
  std::shared_ptr<SpeechStream> Speak(const std::string&) override {
    stream = std::make_shared<SpeechStream>();
    return stream;
  }
  int SampleRate() const override { return 22050; }
  std::shared_ptr<SpeechStream> stream;
};

class ReadAlongAlone : public ::testing::Test {
 protected:
  ReadAlongAlone() {
    TReadAlong::Viewer viewer;
    viewer.playVoice = [this](std::shared_ptr<SpeechStream>, int) { playing = true; };
    viewer.playing = [this] { return playing; };
    viewer.voiceSamples = [this] { return samples; };
    viewer.narrationSeconds = [] { return -1.0; };
    viewer.mark = [this](int line, size_t first, size_t end) {
      ++marks;
      marked = line < 0 ? std::nullopt : std::optional<WordSpan>({line, first, end});
    };
    readAlong = std::make_unique<TReadAlong>(std::move(viewer), nullptr);
    auto owned = std::make_unique<HandTimer>();
    timer = owned.get();
    readAlong->UseTimer(std::move(owned));
    readAlong->SetVoice([this] { return &voice; });
  }

  void Hear(int64_t played) {
    samples = played;
    timer->Fire();
  }

  MadeByHand voice;
  bool playing = false;
  int64_t samples = 0;
  std::optional<WordSpan> marked;
  int marks = 0;
  std::unique_ptr<TReadAlong> readAlong;
  HandTimer* timer = nullptr;
};

// The voice is heard while its words are still being made: a word is marked only once the
// synthesiser has said where it starts and the sound has reached it.
TEST_F(ReadAlongAlone, AWordIsMarkedOnlyOnceMadeAndReached) {
  ASSERT_TRUE(readAlong->Speak("L'\xE9l\xE9phant dort", "", ""));
  EXPECT_FALSE(marked);
  Hear(4000);
  EXPECT_FALSE(marked) << "no word made yet";
  voice.stream->AddWord({1, 1, 0});  // "L'", as the synthesiser reports an elision
  Hear(4000);
  EXPECT_EQ(marked, (WordSpan{0, 0, 10})) << "the whole of L'éléphant";
  const int marksBefore = marks;
  voice.stream->AddWord({3, 7, 1000});  // "éléphant": the same word on the line
  Hear(4100);
  EXPECT_EQ(marked, (WordSpan{0, 0, 10}));
  EXPECT_EQ(marks, marksBefore) << "the same word is not marked again";
  voice.stream->AddWord({12, 4, 6000});  // "dort", not reached yet
  Hear(5999);
  EXPECT_EQ(marked, (WordSpan{0, 0, 10}));
  Hear(6000);
  EXPECT_EQ(marked, (WordSpan{0, 11, 15}));
  EXPECT_TRUE(readAlong->Speaking());
  playing = false;  // the sound is over
  timer->Fire();
  EXPECT_FALSE(marked);
  EXPECT_FALSE(readAlong->Speaking());
  EXPECT_FALSE(timer->pending);
}

TEST_F(ReadAlongAlone, TheVoiceIsMadeOnceAndOnlyWhenAPageHasSomethingToSay) {
  int made = 0;
  readAlong->SetVoice([&] {
    ++made;
    return &voice;
  });
  EXPECT_FALSE(readAlong->Speak(" ", "", "&"));
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(playing);
  EXPECT_TRUE(readAlong->Speak("un", "", ""));
  EXPECT_TRUE(readAlong->Speak("deux", "", ""));
  EXPECT_EQ(made, 1);
}

}  // namespace
