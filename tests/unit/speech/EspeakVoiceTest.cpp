// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech/EspeakVoice.h"

namespace {

// Whether a shared library whose file name holds `name` is mapped into this process.
bool Loaded(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return text.find(name) != std::string::npos;
}

// Waits (a minute at most, so that a fault fails rather than hangs) until `done` holds.
template <typename Condition>
bool WaitFor(Condition done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Everything `stream` makes, read as it comes.
std::vector<int16_t> ReadAll(SpeechStream& stream) {
  std::vector<int16_t> sound;
  int16_t piece[4096];
  WaitFor([&] {
    const size_t got = stream.Read(piece, 4096);
    sound.insert(sound.end(), piece, piece + got);
    return stream.Exhausted();
  });
  return sound;
}

// The first test of the file: nothing has used the voice before it.
TEST(FrenchVoice, TheSynthesiserIsLoadedByTheVoiceFirstNeeded) {
  EXPECT_FALSE(Loaded("libespeak-ng"));
  EspeakVoice& voice = FrenchVoice();
  EXPECT_TRUE(Loaded("libespeak-ng"));
  EXPECT_EQ(voice.Problem(), "");
  EXPECT_EQ(&FrenchVoice(), &voice);
}

// The real synthesiser: sound, and each word where the text has it (in characters: "rêve"
// counts its "ê" once), in the order spoken.
TEST(FrenchVoice, SpeaksAFrenchSentenceWithEachWordWhereItIsHeard) {
  EspeakVoice& voice = FrenchVoice();
  ASSERT_EQ(voice.Problem(), "");
  EXPECT_GT(voice.SampleRate(), 8000);
  const std::shared_ptr<SpeechStream> stream =
      voice.Speak("Le petit chat dort. Il rêve d'une souris.");
  ASSERT_TRUE(stream);
  const std::vector<int16_t> sound = ReadAll(*stream);
  ASSERT_TRUE(stream->Finished());
  EXPECT_FALSE(stream->Cancelled());
  // More than a second of speech, and loud.
  EXPECT_GT(int64_t(sound.size()), voice.SampleRate());
  int loudest = 0;
  for (int16_t sample : sound) loudest = std::max(loudest, std::abs(int(sample)));
  EXPECT_GT(loudest, 3000);

  // Le petit chat dort. Il rêve d'une souris.
  // 1  4     10   15    21 24   29     35
  const std::vector<int> wordStarts = {1, 4, 10, 15, 21, 24, 29, 35};
  const std::vector<SpokenWord> words = stream->Words();
  std::vector<int> positions;
  for (const SpokenWord& word : words) positions.push_back(word.textPosition);
  EXPECT_EQ(positions, wordStarts);
  for (size_t i = 1; i < words.size(); ++i) EXPECT_GT(words[i].sample, words[i - 1].sample);
  ASSERT_FALSE(words.empty());
  EXPECT_GE(words.front().sample, 0);
  EXPECT_LT(words.back().sample, int64_t(sound.size()));
}

// A long text comes out in chunks: the first words can be heard while the rest is made.
// Speaking again gives the first utterance up and makes the second.
TEST(FrenchVoice, SoundComesBeforeTheWholeTextIsMadeAndANewTextReplacesIt) {
  std::string story;
  for (int i = 0; i < 400; ++i)
    story += "Le petit chat dort au soleil, il rêve d'une souris grise. ";
  EspeakVoice& voice = FrenchVoice();
  const std::shared_ptr<SpeechStream> longStream = voice.Speak(story);
  ASSERT_TRUE(longStream);
  ASSERT_TRUE(WaitFor([&] { return longStream->SamplesMade() > 0 || longStream->Finished(); }));
  EXPECT_FALSE(longStream->Finished()) << "the sound came only once all of it was made";
  EXPECT_FALSE(longStream->Words().empty());

  const std::shared_ptr<SpeechStream> next = voice.Speak("Bonne nuit.");
  EXPECT_TRUE(longStream->Cancelled());
  ASSERT_TRUE(next);
  EXPECT_FALSE(ReadAll(*next).empty());
  EXPECT_TRUE(next->Finished());
  EXPECT_EQ(next->Words().size(), 2u);
}

}  // namespace
