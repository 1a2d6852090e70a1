// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech/SpeechStream.h"

namespace {

std::vector<int16_t> Ramp(int16_t first, size_t count) {
  std::vector<int16_t> samples(count);
  std::iota(samples.begin(), samples.end(), first);
  return samples;
}

// What a listener reads as the sound is made: what is there, in order, and no more.
TEST(SpeechStream, ReadsWhatIsMadeInOrderAndNoMore) {
  SpeechStream stream;
  int16_t out[100];
  EXPECT_EQ(stream.Read(out, 100), 0u);
  const std::vector<int16_t> first = Ramp(0, 60), second = Ramp(60, 60);
  stream.Append(first.data(), first.size());
  EXPECT_EQ(stream.Read(out, 100), 60u);
  EXPECT_EQ(std::vector<int16_t>(out, out + 60), first);
  EXPECT_FALSE(stream.Exhausted()) << "not finished: more may come";
  stream.Append(second.data(), second.size());
  EXPECT_EQ(stream.Read(out, 25), 25u);
  EXPECT_EQ(std::vector<int16_t>(out, out + 25), Ramp(60, 25));
  stream.Finish();
  EXPECT_TRUE(stream.Finished());
  EXPECT_FALSE(stream.Exhausted()) << "35 samples are still to be read";
  EXPECT_EQ(stream.Read(out, 100), 35u);
  EXPECT_EQ(std::vector<int16_t>(out, out + 35), Ramp(85, 35));
  EXPECT_TRUE(stream.Exhausted());
  EXPECT_EQ(stream.SamplesMade(), 120);
  EXPECT_EQ(stream.SamplesRead(), 120);
  stream.Append(first.data(), first.size());
  EXPECT_EQ(stream.SamplesMade(), 120) << "nothing is made after the end";
}

// A maker and a listener on two threads, the listener reading in pieces of other sizes than
// the maker's chunks: every sample comes out once, in order.
TEST(SpeechStream, AMakerAndAListenerOnTwoThreadsPassEverySampleOnce) {
  SpeechStream stream;
  constexpr int kChunks = 2000, kChunk = 331;
  std::thread maker([&stream] {
    for (int i = 0; i < kChunks; ++i) {
      const std::vector<int16_t> chunk = Ramp(int16_t(i * kChunk), kChunk);
      stream.Append(chunk.data(), chunk.size());
    }
    stream.Finish();
  });
  std::vector<int16_t> heard;
  int16_t piece[512];
  while (!stream.Exhausted()) {
    const size_t got = stream.Read(piece, sizeof piece / sizeof *piece);
    heard.insert(heard.end(), piece, piece + got);
    if (got == 0) std::this_thread::yield();
  }
  maker.join();
  ASSERT_EQ(heard.size(), size_t(kChunks * kChunk));
  for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], int16_t(i)) << "sample " << i;
}

TEST(SpeechStream, CancelledItGivesNothingMoreAndTakesNothingMore) {
  SpeechStream stream;
  const std::vector<int16_t> chunk = Ramp(1, 50);
  stream.Append(chunk.data(), chunk.size());
  stream.AddWord({1, 2, 0});
  stream.Cancel();
  int16_t out[50];
  EXPECT_EQ(stream.Read(out, 50), 0u);
  EXPECT_TRUE(stream.Cancelled());
  EXPECT_TRUE(stream.Exhausted());
  EXPECT_FALSE(stream.Finished());
  stream.Append(chunk.data(), chunk.size());
  stream.AddWord({4, 5, 50});
  EXPECT_EQ(stream.Read(out, 50), 0u);
  EXPECT_EQ(stream.Words().size(), 1u);
}

TEST(SpeechStream, WordsComeInTheOrderSpokenUntilTheEnd) {
  SpeechStream stream;
  stream.AddWord({1, 2, 0});
  stream.AddWord({4, 5, 2635});
  stream.Finish();
  stream.AddWord({10, 4, 8578});
  const std::vector<SpokenWord> words = stream.Words();
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].textPosition, 1);
  EXPECT_EQ(words[1].textPosition, 4);
  EXPECT_EQ(words[1].length, 5);
  EXPECT_EQ(words[1].sample, 2635);
}

// Waiting for the first sound: what the maker does next ends the wait, at once, whether the
// listener is already waiting or not yet; only samples make it a sound to hear. A wake that
// never came would hold the test for an hour.
struct FirstSoundCase {
  std::string name;
  std::function<void(SpeechStream&)> maker;
  bool sound;
};

class FirstSound : public testing::TestWithParam<FirstSoundCase> {};

TEST_P(FirstSound, EndsTheWaitWithWhatTheMakerDid) {
  for (const bool makerFirst : {true, false}) {
    SpeechStream stream;
    if (makerFirst) GetParam().maker(stream);
    std::thread maker([&stream, makerFirst] {
      if (makerFirst) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      GetParam().maker(stream);
    });
    EXPECT_EQ(stream.WaitForSound(std::chrono::hours(1)), GetParam().sound)
        << (makerFirst ? "made before the wait" : "made during the wait");
    maker.join();
  }
}

const std::vector<int16_t> kChunk = Ramp(1, 80);

INSTANTIATE_TEST_SUITE_P(
    SpeechStream, FirstSound,
    testing::Values(FirstSoundCase{"FirstChunk",
                                   [](SpeechStream& s) { s.Append(kChunk.data(), kChunk.size()); },
                                   true},
                    FirstSoundCase{"FinishedSilent", [](SpeechStream& s) { s.Finish(); }, false},
                    FirstSoundCase{"CancelledAfterSound",
                                   [](SpeechStream& s) {
                                     s.Append(kChunk.data(), kChunk.size());
                                     s.Cancel();
                                   },
                                   false},
                    FirstSoundCase{"Cancelled", [](SpeechStream& s) { s.Cancel(); }, false}),
    [](const testing::TestParamInfo<FirstSoundCase>& info) { return info.param.name; });

// Nothing made, nothing ended: the wait gives up at its limit. An empty chunk is no sound.
TEST(SpeechStream, WaitingForTheFirstSoundGivesUpAtItsLimit) {
  SpeechStream stream;
  stream.Append(kChunk.data(), 0);
  EXPECT_FALSE(stream.WaitForSound(std::chrono::milliseconds(1)));
  EXPECT_FALSE(stream.Finished());
}

}  // namespace
